// kalvo-term: the calculator's keypad drawn in the terminal, worked with the
// keyboard, the mouse and a command line of kalvo-cli's key tokens. Its memory
// lives in the state file; --fresh starts afresh instead of reading it.
#include "CalcState.h"
#include "Screen.h"
#include "StateFile.h"
#include "Terminal.h"
#include "TerminalHost.h"

#include <langinfo.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

// For the tests alone: a state that no key produces, no number base at all,
// so that the next key that shows the stack raises the warning box.
constexpr const char* kTestNoBase = "KALVO_TERM_TEST_NO_BASE";

} // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    const bool fresh = argc > 1 && std::string_view(argv[1]) == "--fresh";
    TerminalWindow window;
    window.utf8 = std::string_view(nl_langinfo(CODESET)) == "UTF-8";
    if (!OpenTerminal()) {
        std::fputs("kalvo-term: standard input and output must be a terminal\n", stderr);
        return 1;
    }
    window.colour = StartColours();
    if (!window.utf8) window.message = "No UTF-8 locale: the divide key shows as /";
    window.kept.Start(&window);
    ContinuousMemory memory(DefaultStateFile(), StateFolder::Make, fresh);
    window.memory = &memory;
    if (const std::string said = memory.Recall(&window, window.kept); !said.empty())
        window.message = said;
    if (std::getenv(kTestNoBase) != nullptr) calc.decMode = calc.octMode = calc.hexMode = false;
    RunKeypad(window);
    const std::string said = memory.Keep(window.kept);
    CloseTerminal();
    if (!said.empty()) std::fprintf(stderr, "kalvo-term: %s\n", said.c_str());
    EndAsSignalled();
    return 0;
}
