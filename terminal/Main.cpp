// kalvo-term: the calculator's keypad drawn in the terminal, worked with the
// keyboard, the mouse and a command line of kalvo-cli's key tokens.
#include "Program.h"

int main() {
    return RunProgram(nullptr);
}
