// What a host calls: the engine's two entry points, and what it may read of
// the state.
#pragma once

#include "kalvo/CalcState.h"
#include "kalvo/Host.h"

// Resets CalcState for a new run and posts ID_DEG "deg". Call once, while the
// window is being created and before any command; it writes no field. The host
// then posts ID_ENTER "enter".
void InitCalculator(HostWindow window);

// Runs the command `code` and reports whether it was one of the 70 commands.
// Any other code changes nothing and returns false, also when it arrives in the
// middle of another command (a field's change notification).
bool DispatchCommand(HostWindow window, int code);

// For a host that reads its fields only at moments of its own (a transcript
// printed after the keys, a frame drawn after each event) instead of at every
// write. From this call to the end of the program, RefreshDisplay formats and
// writes nothing but marks the stack and base fields due; ShowDisplay brings
// them up to date, writing each only when what it shows has changed. Texts the
// commands write straight into a field (prompts, "DATA ERROR", the ALT and
// angle indicators) are written at once as before. Call before InitCalculator.
void DeferDisplay();

// Writes what RefreshDisplay left due, if anything. Call before reading the
// fields; without DeferDisplay it does nothing.
void ShowDisplay(HostWindow window);

enum class NumberBase { Decimal, Octal, Hexadecimal };

// What the next keys mean, for a host that turns outside text into keys.
struct EntryStatus {
    bool entryOpen;  // a number is being typed into X
    bool keyAwaited; // ALT or a prefix (fix, eng, sto, rcl) is waiting: the next key completes it
    NumberBase base; // the base new digits are typed in
};

// The status now; reads the state, changes nothing.
EntryStatus CurrentEntryStatus();

// The whole state, to read and never to write, for a program that prints or
// checks it. The reference stays valid; what it holds changes with each command.
const CalcState& CurrentState();
