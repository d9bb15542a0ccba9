// Undo and redo of key presses: the state after each press that changed it,
// the last kUndoLevels of them, in bounded memory.
#pragma once

#include "kalvo/Calculator.h"

#include <cstddef>
#include <deque>

constexpr std::size_t kUndoLevels = 1000;

class UndoHistory {
  public:
    // Forgets every step: the state now is as far back as undo goes.
    void Reset();

    // Records the state after a press. A press that changed nothing is no
    // step; one that did drops the steps that redo would have put back, and
    // beyond kUndoLevels the oldest step. Reports whether it was a step.
    bool Record(const CalcSnapshot& after);

    // Puts back the state before the last step, or after the step last undone,
    // with every field shown again. With none, sounds the tone of a refused key
    // and changes nothing; reports which.
    bool Undo(HostWindow window);
    bool Redo(HostWindow window);

    // The states, oldest first; Now() is the index of the state now.
    const std::deque<CalcSnapshot>& States() const { return states; }
    std::size_t Now() const { return now; }

    // Takes `kept` (at most kUndoLevels + 1 states, oldest first) as the
    // history, with kept[now] the calculator's state now.
    void Adopt(std::deque<CalcSnapshot> kept, std::size_t now);

  private:
    std::deque<CalcSnapshot> states{TakeSnapshot()};
    std::size_t now = 0;
};
