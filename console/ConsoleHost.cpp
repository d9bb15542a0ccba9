#include "ConsoleHost.h"

#include "PostedCommands.h"

#include <cstring>

namespace {

ConsoleWindow& Console(HostWindow window) {
    return *static_cast<ConsoleWindow*>(window);
}

} // namespace

std::string StartConsole(ConsoleWindow& window) {
    if (!window.undoable) {
        StartCalculator(&window);
        return "";
    }
    window.kept.Start(&window);
    return window.memory ? window.memory->Recall(&window, window.kept) : "";
}

void PressKey(ConsoleWindow& window, int code) {
    if (window.closed) return;
    if (window.undoable)
        window.kept.Press(&window, code);
    else
        PressCommand(&window, code);
}

FieldTexts FieldsOf(const ConsoleWindow& window) {
    FieldTexts texts;
    for (int field = ID_FIELD_X; field <= ID_FIELD_BASE; ++field)
        texts.Set(field, window.fields[field - ID_FIELD_X]);
    return texts;
}

void HostSetFieldText(HostWindow window, int field, const char* text) {
    if (field < ID_FIELD_X || field > ID_FIELD_BASE) return;
    char* kept = Console(window).fields[field - ID_FIELD_X];
    // The engine's texts hold at most 31 characters.
    if (std::strcmp(kept, text) == 0) return;
    const std::size_t length = std::strlen(text);
    std::memcpy(kept, text, length < kTextSize ? length : kTextSize - 1);
    kept[length < kTextSize ? length : kTextSize - 1] = '\0';
}

void HostShowWarning(HostWindow window, const char* text) {
    Console(window).print(FormatWarning(text));
}

void HostBeep(HostWindow window, unsigned frequency, unsigned milliseconds) {
    Console(window).print(FormatBeep(frequency, milliseconds));
}

// The About box is closed again at once.
void HostOpenAbout(HostWindow window) {
    Console(window).print(FormatAbout());
}

void HostCloseWindow(HostWindow window) {
    ConsoleWindow& console = Console(window);
    console.print(FormatClose());
    console.closed = true;
    MarkWindowClosed();
}
