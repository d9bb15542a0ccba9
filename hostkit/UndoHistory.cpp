#include "UndoHistory.h"

#include <utility>

void UndoHistory::Reset() {
    states.assign(1, TakeSnapshot());
    now = 0;
}

bool UndoHistory::Record(const CalcSnapshot& after) {
    if (after == states[now]) return false;
    states.resize(now + 1);
    states.push_back(after);
    if (states.size() > kUndoLevels + 1) states.pop_front();
    now = states.size() - 1;
    return true;
}

bool UndoHistory::Undo(HostWindow window) {
    if (now == 0) {
        HostBeep(window, kRefusalFrequency, kRefusalMilliseconds);
        return false;
    }
    RestoreSnapshot(window, states[--now]);
    return true;
}

bool UndoHistory::Redo(HostWindow window) {
    if (now + 1 == states.size()) {
        HostBeep(window, kRefusalFrequency, kRefusalMilliseconds);
        return false;
    }
    RestoreSnapshot(window, states[++now]);
    return true;
}

void UndoHistory::Adopt(std::deque<CalcSnapshot> kept, std::size_t keptNow) {
    states = std::move(kept);
    now = keptNow;
}
