// The calculator as the hosts beyond the Win32 one keep it: every key press
// and host command goes through Press, which records it for undo.
#pragma once

#include "HostCommands.h"
#include "UndoHistory.h"

class KeptCalculator {
  public:
    // Starts the calculator (StartCalculator) with nothing to undo.
    void Start(HostWindow window);

    // An engine code runs as PressCommand runs it and becomes a step of the
    // undo history when it changed the state; ID_UNDO and ID_REDO step
    // through the history. Reports whether `code` was a command of either.
    bool Press(HostWindow window, int code);

    const UndoHistory& History() const { return history; }

  private:
    UndoHistory history;
};
