// The calculator's memory between runs as text: a header line naming the
// format, its version and a checksum, then the state now, the undo steps
// before it and the tape, each as the snapshot text's "NAME VALUE" lines.
//
//   kalvo-state 1 crc32 89ABCDEF        (CRC-32 of every byte after this line)
//   [state]                             (the state now, every line)
//   [undo]                              (a step back: the lines that differ
//   ...                                  from the state after it)
//   [tape]                              (the tape's lines, oldest first)
#pragma once

#include "kalvo/Calculator.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

constexpr int kStateFormatVersion = 1;
constexpr std::size_t kKeptUndoSteps = 100;

struct KeptState {
    std::vector<CalcSnapshot> states; // oldest first; the last is the state now
    std::vector<std::string> tape;    // lines of printable ASCII
};

enum class StateProblem {
    None,
    NotMemory,    // no header line of this format
    NewerVersion, // written by a newer Kalvo, in a format this one does not know
    BadChecksum,  // changed or cut short since it was written
    Damaged,      // a line or value no Kalvo writes, or a state no keys lead to
};

// The text of `kept`, which holds at least one state.
std::string FormatStateText(const KeptState& kept);

// `body` (the lines after the header) with the header line that names the
// format and its checksum before it.
std::string WithStateHeader(std::string_view body);

// Reads what FormatStateText writes; on a problem, `kept` is left unchanged.
StateProblem ReadStateText(std::string_view text, KeptState& kept);

// Why a text was not taken, as a message says it: "it was cut short or changed".
const char* DescribeStateProblem(StateProblem problem);
