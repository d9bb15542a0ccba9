// The 70 commands of the keypad as data: codes, captions and what they type.
// This table links without the engine: programs that only read captions need
// no calculator.
#pragma once

#include "kalvo/CommandCodes.h"

#include <span>

// A command code is a keypad button's identifier, ID_EXIT to ID_LAST_X (its
// primary command), or that identifier plus kShiftOffset (the shifted command
// printed above the button).
constexpr int kFirstPrimaryCode = ID_EXIT;
constexpr int kLastPrimaryCode = ID_LAST_X;
constexpr int kShiftOffset = 100;
constexpr int kButtonCount = kLastPrimaryCode - kFirstPrimaryCode + 1;

constexpr bool IsPrimaryCode(int code) {
    return code >= kFirstPrimaryCode && code <= kLastPrimaryCode;
}

struct Command {
    int code;
    const char* caption; // as printed; "" for the two uncaptioned shifted codes
    char typed;          // the character a digit or letter key types, else 0
};

// The command with this code, or null when the code is no command.
const Command* FindCommand(int code);

// All 70 commands, primary ones first, each group in code order.
std::span<const Command> AllCommands();

// Where the command `code` stands in AllCommands(), for a table kept in the
// same order. Only for command codes.
constexpr int CommandPosition(int code) {
    return IsPrimaryCode(code) ? code - kFirstPrimaryCode
                               : kButtonCount + code - kShiftOffset - kFirstPrimaryCode;
}

// One of the ten digit keys, which complete a waiting prefix.
constexpr bool IsDigitKey(const Command& command) {
    return command.typed >= '0' && command.typed <= '9';
}
