// The transcript: the text form of what the calculator shows and does, as
// kalvo-cli prints it and every host's driver prints it for the key scripts.
#pragma once

#include "KeyTokens.h"
#include "kalvo/Host.h"

#include <array>
#include <string>
#include <string_view>

struct CalcState;

// The texts of the fields, ID_FIELD_X to ID_FIELD_BASE, as last written ("" until then).
class FieldTexts {
  public:
    // Keeps `text` for `field`; other identifiers are ignored.
    void Set(int field, std::string_view text);
    const std::string& Get(int field) const;

  private:
    std::array<std::string, kFieldCount> texts;
};

// Output lines, each ending in "\n".
std::string FormatFields(const FieldTexts& fields); // ALT, ANGLE, BASE, T, Z, Y, X
std::string FormatTraceKey(const KeyPress& press);  // "> TEXT"
std::string FormatTraceKey(std::string_view text);
std::string FormatBeep(unsigned frequency, unsigned milliseconds);
std::string FormatWarning(std::string_view text);
std::string FormatAbout();
std::string FormatClose();
// "PROGRAM: bad key 'TOKEN' at position N", the token as ShownText shows it.
std::string FormatBadKey(std::string_view program, const ParsedKeys& parsed);
// The same without the program and the line's end, for a token of `length`
// bytes of which `head` holds the first (all of it when it is short).
std::string FormatBadToken(std::string_view head, std::size_t length, std::size_t position);

// Text from the input as a message may show it on a terminal: printable ASCII
// and well-formed UTF-8 as they are, a backslash doubled, every other byte as
// \xHH, also those of invisible and bidirectional format characters (U+FEFF,
// U+202E); of more than kLongestShownText bytes only the first are shown,
// followed by "...". `length` is the whole text's, of which `head` is the start.
constexpr std::size_t kLongestShownText = 40;
std::string ShownText(std::string_view head, std::size_t length);
// The engine state, one "NAME VALUE" line each; numbers as bit pattern and %.17g.
std::string FormatState(const CalcState& state);
