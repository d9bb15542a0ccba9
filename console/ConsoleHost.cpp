#include "ConsoleHost.h"

#include "PostedCommands.h"
#include "kalvo/Calculator.h"

#include <cstring>

namespace {

ConsoleWindow& Console(HostWindow window) {
    return *static_cast<ConsoleWindow*>(window);
}

} // namespace

std::string StartConsole(ConsoleWindow& window) {
    // The fields are read only to be printed, and by the undo history, which
    // brings them up to date first.
    DeferDisplay();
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

FieldTexts FieldsOf(ConsoleWindow& window) {
    ShowDisplay(&window);
    FieldTexts texts;
    for (int field = ID_FIELD_X; field <= ID_FIELD_BASE; ++field)
        texts.Set(field, window.fields[field - ID_FIELD_X]);
    return texts;
}

// The engine writes a field only when its text may have changed (DeferDisplay).
void HostSetFieldText(HostWindow window, int field, const char* text) {
    if (field < ID_FIELD_X || field > ID_FIELD_BASE) return;
    char* kept = Console(window).fields[field - ID_FIELD_X];
    // The engine's texts hold at most 31 characters.
    int length = 0;
    for (; length < kTextSize - 1 && text[length] != '\0'; ++length)
        kept[length] = text[length];
    kept[length] = '\0';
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
