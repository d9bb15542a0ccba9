#include "KeptCalculator.h"

#include "PostedCommands.h"

void KeptCalculator::Start(HostWindow window) {
    StartCalculator(window);
    ShowDisplay(window); // a snapshot holds the fields
    history.Reset();
    tape.Clear();
    ++changes;
}

bool KeptCalculator::Press(HostWindow window, int code) {
    switch (code) {
    case ID_UNDO:
        if (history.Undo(window)) {
            tape.Undo(history.States()[history.Now()]);
            ++changes;
        }
        return true;
    case ID_REDO:
        if (history.Redo(window)) {
            tape.Redo(history.States()[history.Now()]);
            ++changes;
        }
        return true;
    case ID_START_AFRESH:
        Start(window);
        RestoreSnapshot(window, TakeSnapshot()); // also the fields that start-up leaves alone
        return true;
    default:
        break;
    }
    const bool handled = PressCommand(window, code);
    ShowDisplay(window);
    const CalcSnapshot after = TakeSnapshot();
    if (history.Record(after)) {
        const EntryStatus status = CurrentEntryStatus();
        tape.Record(code, after, !status.entryOpen && !status.keyAwaited);
        ++changes;
    }
    return handled;
}

KeptState KeptCalculator::Memory() const {
    const std::deque<CalcSnapshot>& states = history.States();
    const std::size_t now = history.Now();
    const std::size_t first = now > kKeptUndoSteps ? now - kKeptUndoSteps : 0;
    KeptState kept;
    kept.states.assign(states.begin() + first, states.begin() + now + 1);
    kept.tape = tape.Text();
    return kept;
}

void KeptCalculator::Recall(HostWindow window, const KeptState& kept) {
    RestoreSnapshot(window, kept.states.back());
    history.Adopt({kept.states.begin(), kept.states.end()}, kept.states.size() - 1);
    if (!tape.ReadText(kept.tape)) tape.StartFrom(kept.states.back());
    ++changes;
}
