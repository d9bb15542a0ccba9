#include "ClipboardText.h"

#include "kalvo/CommandCodes.h"

#include <cstdint>

namespace {

constexpr std::uint64_t kLargestInteger = 0xFFFFFFFF; // an integer view has 32 bits
constexpr int kExponentDigits = 3;
constexpr int kExponentLength = 5; // "e+000"

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The value of c as a digit of `base`, or -1.
int DigitValue(char c, int base) {
    int value = -1;
    if (c >= '0' && c <= '9') value = c - '0';
    if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
    return value < base ? value : -1;
}

constexpr int kDigitCodes[16] = {ID_0,     ID_1,     ID_2,     ID_3,    ID_4,     ID_5,
                                 ID_6,     ID_7,     ID_8,     ID_9,    ID_HEX_A, ID_HEX_B,
                                 ID_HEX_C, ID_HEX_D, ID_HEX_E, ID_HEX_F};

// Stores a key; false, storing nothing, once `keys` is full (the text is then
// longer than any entry).
[[nodiscard]] bool Press(PastedKeys& keys, int code) {
    if (keys.count >= kMostPastedKeys) return false;
    keys.codes[keys.count++] = code;
    return true;
}

// Takes a leading sign off `text`; true when it was "-".
bool TakeSign(std::string_view& text) {
    if (text.empty() || (text[0] != '-' && text[0] != '+')) return false;
    const bool negative = text[0] == '-';
    text.remove_prefix(1);
    return negative;
}

// An octal or hexadecimal integer.
bool ReadInteger(std::string_view text, int base, PastedKeys& keys) {
    const bool negative = TakeSign(text);
    if (text.empty() || text.size() + negative > kTextSize - 1) return false;
    std::uint64_t value = 0;
    for (char c : text) {
        const int digit = DigitValue(c, base);
        if (digit < 0) return false;
        value = value * base + digit;
        if (value > kLargestInteger || !Press(keys, kDigitCodes[digit])) return false;
    }
    return !negative || Press(keys, ID_CHS);
}

bool ReadDecimal(std::string_view text, PastedKeys& keys) {
    const bool negative = TakeSign(text);
    int length = negative;
    int digits = 0;
    bool point = false;
    while (!text.empty() && text[0] != 'e' && text[0] != 'E') {
        const char c = text[0];
        if (++length > kTextSize - 1) return false;
        if (c == '.' && !point) {
            point = true;
            if (!Press(keys, ID_POINT)) return false;
        } else if (DigitValue(c, 10) >= 0) {
            ++digits;
            if (!Press(keys, kDigitCodes[c - '0'])) return false;
        } else {
            return false;
        }
        text.remove_prefix(1);
    }
    if (digits == 0 || (negative && !Press(keys, ID_CHS))) return false;
    if (text.empty()) return true;

    // "exp" opens the exponent only while the text leaves room for "e+000".
    text.remove_prefix(1);
    if (length + kExponentLength > kTextSize - 1) return false;
    const bool negativeExponent = TakeSign(text);
    if (text.empty()) return false;
    while (text.size() > 1 && text[0] == '0')
        text.remove_prefix(1);
    if (text.size() > kExponentDigits) return false;
    if (!Press(keys, ID_EXP)) return false;
    for (char c : text)
        if (DigitValue(c, 10) < 0 || !Press(keys, kDigitCodes[c - '0'])) return false;
    return !negativeExponent || Press(keys, ID_CHS);
}

} // namespace

std::string_view CopiedText(std::string_view fieldText) {
    return Trimmed(fieldText);
}

bool ReadPastedNumber(std::string_view text, const EntryStatus& status, PastedKeys& keys) {
    keys.count = 0;
    if (status.keyAwaited) return false;
    const std::string_view number = Trimmed(text);
    const bool read = (!status.entryOpen || Press(keys, ID_ENTER)) &&
                      (status.base == NumberBase::Octal         ? ReadInteger(number, 8, keys)
                       : status.base == NumberBase::Hexadecimal ? ReadInteger(number, 16, keys)
                                                                : ReadDecimal(number, keys));
    if (!read) keys.count = 0;
    return read;
}
