#include "ConsoleHost.h"

#include "Calculator.h"

namespace {

constexpr int kEnterCode = 1016;

ConsoleWindow& Console(HostWindow window) {
    return *static_cast<ConsoleWindow*>(window);
}

void Print(ConsoleWindow& window, const std::string& text) {
    std::fputs(text.c_str(), window.out);
}

void RunPosted(ConsoleWindow& window) {
    while (!window.posted.empty() && !window.closed) {
        int code = window.posted.front();
        window.posted.pop_front();
        DispatchCommand(&window, code);
    }
}

} // namespace

void StartCalculator(ConsoleWindow& window) {
    InitCalculator(&window);
    HostPostCommand(&window, kEnterCode);
    RunPosted(window);
}

void PressKey(ConsoleWindow& window, const KeyPress& press) {
    if (window.closed) return;
    DispatchCommand(&window, press.code);
    RunPosted(window);
}

void HostSetFieldText(HostWindow window, int field, const char* text) {
    Console(window).fields.Set(field, text);
}

void HostPostCommand(HostWindow window, int code) {
    Console(window).posted.push_back(code);
}

void HostShowWarning(HostWindow window, const char* text) {
    Print(Console(window), FormatWarning(text));
}

void HostBeep(HostWindow window, unsigned frequency, unsigned milliseconds) {
    Print(Console(window), FormatBeep(frequency, milliseconds));
}

// The About box is closed again at once.
void HostOpenAbout(HostWindow window) {
    Print(Console(window), FormatAbout());
}

// A closed window takes no more messages: what it had posted is dropped.
void HostCloseWindow(HostWindow window) {
    ConsoleWindow& console = Console(window);
    Print(console, FormatClose());
    console.closed = true;
    console.posted.clear();
}
