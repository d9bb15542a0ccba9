#include "ConsoleHost.h"

#include "PostedCommands.h"

namespace {

ConsoleWindow& Console(HostWindow window) {
    return *static_cast<ConsoleWindow*>(window);
}

void Print(ConsoleWindow& window, const std::string& text) {
    std::fputs(text.c_str(), window.out);
}

} // namespace

void PressKey(ConsoleWindow& window, const KeyPress& press) {
    if (window.closed) return;
    PressCommand(&window, press.code);
}

void HostSetFieldText(HostWindow window, int field, const char* text) {
    Console(window).fields.Set(field, text);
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
    DropPostedCommands();
}
