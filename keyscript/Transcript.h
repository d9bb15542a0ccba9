// The transcript: the text form of what the calculator shows and does, as
// kalvo-cli prints it and every host's driver prints it for the key scripts.
#pragma once

#include "KeyTokens.h"

#include <array>
#include <string>
#include <string_view>

struct CalcState;

// The texts of the seven fields 1201 to 1207, as last written ("" until then).
class FieldTexts {
  public:
    // Keeps `text` for `field`; identifiers outside 1201 to 1207 are ignored.
    void Set(int field, std::string_view text);
    const std::string& Get(int field) const;

  private:
    std::array<std::string, 7> texts;
};

// Output lines, each ending in "\n".
std::string FormatFields(const FieldTexts& fields); // ALT, ANGLE, BASE, T, Z, Y, X
std::string FormatTraceKey(const KeyPress& press);  // "> TEXT"
std::string FormatBeep(unsigned frequency, unsigned milliseconds);
std::string FormatWarning(std::string_view text);
std::string FormatAbout();
std::string FormatClose();
std::string FormatBadKey(std::string_view program, const ParsedKeys& parsed);
// The engine state, one "NAME VALUE" line each; numbers as bit pattern and %.17g.
std::string FormatState(const CalcState& state);
