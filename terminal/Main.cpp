// kalvo-term: the calculator's keypad drawn in the terminal, worked with the
// keyboard, the mouse and a command line of kalvo-cli's key tokens. Its memory
// lives in the state file; --fresh starts afresh instead of reading it.
#include "CommandLine.h"
#include "Program.h"

#include <string>
#include <vector>

namespace {

constexpr const char* kUsage =
    "usage: kalvo-term [OPTION]\n"
    "Draws the Kalvo calculator's keypad in the terminal, worked with the keys,\n"
    "the mouse and a command line of kalvo-cli's key tokens (\":\").\n"
    "\n"
    "  --fresh     start afresh: the memory of earlier runs is not read (and is\n"
    "              replaced)\n"
    "  -h, --help  print this help and exit\n"
    "  --version   print the version and exit\n"
    "\n"
    "Exit status: 0 after \"exit\", Ctrl+C or Ctrl+D; 1 standard input or output\n"
    "is not a terminal, or TERM one it cannot draw on; 2 a bad option.\n";

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const bool fresh = std::erase(arguments, "--fresh") > 0;
    int status = 0;
    if (!ReadPlainCommandLine("kalvo-term", kUsage, arguments, status)) return status;
    return RunProgram(fresh, nullptr);
}
