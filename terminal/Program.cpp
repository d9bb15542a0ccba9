#include "Program.h"

#include "Screen.h"
#include "StateFile.h"
#include "Terminal.h"
#include "TerminalHost.h"

#include <langinfo.h>

#include <clocale>
#include <cstdio>
#include <string>
#include <string_view>

int RunProgram(bool fresh, void (*started)()) {
    std::setlocale(LC_ALL, "");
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
    if (started != nullptr) started();
    RunKeypad(window);
    const std::string said = memory.Keep(window.kept);
    CloseTerminal();
    if (!said.empty()) std::fprintf(stderr, "kalvo-term: %s\n", said.c_str());
    EndAsSignalled();
    return 0;
}
