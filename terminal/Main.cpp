// kalvo-term: the calculator's keypad drawn in the terminal, worked with the
// keyboard, the mouse and a command line of kalvo-cli's key tokens.
#include "CommandLine.h"
#include "Program.h"

namespace {

constexpr const char* kUsage =
    "usage: kalvo-term [OPTION]\n"
    "Draws the Kalvo calculator's keypad in the terminal, worked with the keys,\n"
    "the mouse and a command line of kalvo-cli's key tokens (\":\").\n"
    "\n"
    "  -h, --help  print this help and exit\n"
    "  --version   print the version and exit\n"
    "\n"
    "Exit status: 0 after \"exit\", Ctrl+C or Ctrl+D; 1 standard input or output\n"
    "is not a terminal, or TERM one it cannot draw on; 2 a bad option.\n";

} // namespace

int main(int argc, char** argv) {
    int status = 0;
    if (!ReadPlainCommandLine("kalvo-term", kUsage, {argv + 1, argv + argc}, status)) return status;
    return RunProgram(nullptr);
}
