// kalvo-term: the calculator's keypad drawn in the terminal, worked with the
// keyboard, the mouse and a command line of kalvo-cli's key tokens.
#include "CalcState.h"
#include "CommandLine.h"
#include "PostedCommands.h"
#include "Screen.h"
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

constexpr const char* kUsage =
    "usage: kalvo-term [OPTION]\n"
    "Draws the Kalvo calculator's keypad in the terminal, worked with the keys,\n"
    "the mouse and a command line of kalvo-cli's key tokens (\":\").\n"
    "\n"
    "  -h, --help  print this help and exit\n"
    "  --version   print the version and exit\n"
    "\n"
    "Exit status: 0 after \"exit\", Ctrl+C or Ctrl+D; 1 standard input or output\n"
    "is not a terminal; 2 a bad option.\n";

} // namespace

int main(int argc, char** argv) {
    int status = 0;
    if (!ReadPlainCommandLine("kalvo-term", kUsage, {argv + 1, argv + argc}, status)) return status;
    std::setlocale(LC_ALL, "");
    TerminalWindow window;
    window.utf8 = std::string_view(nl_langinfo(CODESET)) == "UTF-8";
    if (!OpenTerminal()) {
        std::fputs("kalvo-term: standard input and output must be a terminal\n", stderr);
        return 1;
    }
    window.colour = StartColours();
    if (!window.utf8) window.message = "No UTF-8 locale: the divide key shows as /";
    StartCalculator(&window);
    if (std::getenv(kTestNoBase) != nullptr) calc.decMode = calc.octMode = calc.hexMode = false;
    RunKeypad(window);
    CloseTerminal();
    EndAsSignalled();
    return 0;
}
