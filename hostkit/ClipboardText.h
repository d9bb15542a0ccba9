// Copy and paste for the hosts that offer them: what is copied for X, and how
// a pasted text becomes the keys a user would press to type it.
#pragma once

#include "kalvo/CalcState.h"
#include "kalvo/Calculator.h"

#include <string_view>

// The text to copy for field X: the field's text without its padding blanks.
std::string_view CopiedText(std::string_view fieldText);

// A digit or letter per character of an entry, "chs" twice, "exp" and "enter".
constexpr int kMostPastedKeys = kTextSize + 4;

struct PastedKeys {
    int codes[kMostPastedKeys];
    int count;
};

// Reads `text` (blanks around it ignored) as one number in the base of `status`:
// in decimal a sign, digits with at most one point, and an exponent of at most
// three digits after "e" or "E" with its sign; in octal and hexadecimal a sign
// and the base's digits (a to f count as A to F) up to 32 bits. Fills `keys`
// with the codes that type it into a new entry: "enter" first when an entry
// is open, then the characters, "chs" after the mantissa or the exponent it
// negates. False, with nothing to press, for any other text, for a number the
// entry cannot hold, and while ALT or a prefix waits (a key would then mean
// something else). A function of its arguments alone; a host passes
// CurrentEntryStatus().
bool ReadPastedNumber(std::string_view text, const EntryStatus& status, PastedKeys& keys);
