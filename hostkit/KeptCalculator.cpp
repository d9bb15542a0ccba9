#include "KeptCalculator.h"

#include "PostedCommands.h"

void KeptCalculator::Start(HostWindow window) {
    StartCalculator(window);
    history.Reset();
}

bool KeptCalculator::Press(HostWindow window, int code) {
    switch (code) {
    case ID_UNDO:
        history.Undo(window);
        return true;
    case ID_REDO:
        history.Redo(window);
        return true;
    default:
        break;
    }
    const bool handled = PressCommand(window, code);
    history.Record(TakeSnapshot());
    return handled;
}
