// kalvo-term: the calculator's keypad drawn in the terminal, worked with the
// keyboard, the mouse and a command line of kalvo-cli's key tokens. Its memory
// lives in the state file; --fresh starts afresh instead of reading it.
#include "Program.h"

#include <string_view>

int main(int argc, char** argv) {
    return RunProgram(argc > 1 && std::string_view(argv[1]) == "--fresh", nullptr);
}
