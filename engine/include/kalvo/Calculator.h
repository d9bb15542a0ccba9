// What a host calls: the engine's two entry points, what it may read of the
// state, and snapshots of the state.
#pragma once

#include "kalvo/CalcState.h"
#include "kalvo/Host.h"

#include <string>
#include <string_view>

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

// A copy of the calculator's whole state between two key presses: the stack,
// the registers, the modes, an open entry, a waiting prefix, and what the
// seven fields show. Opaque to hosts; copied and compared as a value.
class CalcSnapshot {
  public:
    // Bit for bit: a NaN equals the same NaN, +0 differs from -0.
    friend bool operator==(const CalcSnapshot& a, const CalcSnapshot& b);

    // The text the field ID_FIELD_X to ID_FIELD_BASE showed; "" for other ids.
    const char* FieldText(int field) const;

  private:
    CalcState state{};
    friend CalcSnapshot TakeSnapshot();
    friend void RestoreSnapshot(HostWindow window, const CalcSnapshot& snapshot);
    friend std::string SnapshotText(const CalcSnapshot& snapshot);
    friend bool ReadSnapshotText(std::string_view text, CalcSnapshot& snapshot);
};

// The state as it is now. Call between two commands, with nothing posted, and
// with the display deferred after ShowDisplay.
CalcSnapshot TakeSnapshot();

// Makes `snapshot` the state and writes every one of the seven fields with the
// text it showed then; the display stays deferred or not, as it was. Call
// between two commands, with nothing posted.
void RestoreSnapshot(HostWindow window, const CalcSnapshot& snapshot);

// The snapshot as lines "NAME VALUE", each ending in "\n", in a fixed order: a
// number as "0x" and its 16 hexadecimal bit digits, a blank and its %.17g; a
// text in double quotes; a flag as 0 or 1; a command code in decimal.
std::string SnapshotText(const CalcSnapshot& snapshot);

// Reads what SnapshotText writes: every name once, in any order, and nothing
// else. False, with `snapshot` unchanged, for anything else, for a number whose
// two forms disagree, and for a state no keys can lead to (no number base or
// two, an unknown angle mode or display format, an entry that typing cannot
// give, a prefix without its command).
bool ReadSnapshotText(std::string_view text, CalcSnapshot& snapshot);
