// The calculator as the hosts beyond the Win32 one keep it: every key press
// and host command goes through Press, which records it for undo.
#pragma once

#include "HostCommands.h"
#include "StateText.h"
#include "Tape.h"
#include "UndoHistory.h"

class KeptCalculator {
  public:
    // Starts the calculator (StartCalculator) with nothing to undo.
    void Start(HostWindow window);

    // An engine code runs as PressCommand runs it and becomes a step of the
    // undo history when it changed the state; ID_UNDO and ID_REDO step
    // through the history; ID_START_AFRESH starts again with every field as
    // at the start (ALT empty) and nothing to undo. Reports whether `code` was
    // a command of either.
    bool Press(HostWindow window, int code);

    const UndoHistory& History() const { return history; }
    const Tape& HistoryTape() const { return tape; }

    // What continuous memory keeps: the state now, the kKeptUndoSteps steps
    // before it, and the tape.
    KeptState Memory() const;
    // Makes the last of `kept.states` the state now, every field shown again,
    // and the others the steps that undo goes back through; the tape as it
    // was, or one that starts from the state now.
    void Recall(HostWindow window, const KeptState& kept);

    // Whether the state or its history changed since MarkKept.
    bool Unkept() const { return changes != keptChanges; }
    void MarkKept() { keptChanges = changes; }

  private:
    UndoHistory history;
    Tape tape;
    unsigned long changes = 0;
    unsigned long keptChanges = 0;
};
