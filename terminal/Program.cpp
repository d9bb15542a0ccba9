#include "Program.h"

#include "PostedCommands.h"
#include "Screen.h"
#include "Terminal.h"
#include "TerminalHost.h"

#include <langinfo.h>

#include <clocale>
#include <cstdio>
#include <string_view>

int RunProgram(void (*started)()) {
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
    if (started != nullptr) started();
    RunKeypad(window);
    CloseTerminal();
    EndAsSignalled();
    return 0;
}
