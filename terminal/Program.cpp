#include "Program.h"

#include "PostedCommands.h"
#include "Screen.h"
#include "Terminal.h"
#include "TerminalHost.h"
#include "Transcript.h"

#include <langinfo.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// TERM as a message shows it.
std::string TermName() {
    const char* name = std::getenv("TERM");
    const std::string_view text = name != nullptr ? name : "";
    return ShownText(text, text.size());
}

} // namespace

int RunProgram(void (*started)()) {
    std::setlocale(LC_ALL, "");
    TerminalWindow window;
    window.utf8 = std::string_view(nl_langinfo(CODESET)) == "UTF-8";
    switch (OpenTerminal()) {
    case TerminalOpening::Opened:
        break;
    case TerminalOpening::NotATerminal:
        std::fputs("kalvo-term: standard input and output must be a terminal\n", stderr);
        return 1;
    case TerminalOpening::UnknownType:
        std::fprintf(stderr, "kalvo-term: unknown terminal type '%s' (TERM)\n", TermName().c_str());
        return 1;
    case TerminalOpening::NoCursorAddressing:
        std::fprintf(stderr, "kalvo-term: the terminal '%s' cannot place the cursor\n",
                     TermName().c_str());
        return 1;
    }
    window.colour = StartColours();
    if (!window.utf8) window.message = "No UTF-8 locale: the divide key shows as /";
    StartCalculator(&window);
    if (started != nullptr) started();
    RunKeypad(window);
    CloseTerminal();
    EndAsSignalled();
    return 0;
}
