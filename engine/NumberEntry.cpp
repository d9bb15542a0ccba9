#include "Operations.h"
#include "ReadDouble.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr int kMaxEntry = kTextSize - 1;
constexpr int kExponentDigits = 3;
constexpr char kExponentText[] = "e+000";
constexpr int kMaxBeforeExponent = kMaxEntry - (sizeof kExponentText - 1);

// Counted here rather than by strlen: the entry is short, and a digit typed
// costs little more than this count.
int EntryLength() {
    int length = 0;
    while (length < kMaxEntry && calc.xText[length] != '\0')
        ++length;
    return length;
}

bool IsDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

void StartNewEntry() {
    if (calc.liftOnEntry) {
        LiftStack();
        calc.liftOnEntry = false;
    }
    calc.xText[0] = '\0';
}

bool AcceptsChar(char c) {
    if (calc.octMode) return c >= '0' && c <= '7';
    if (calc.decMode) return IsDecimalDigit(c);
    return true;
}

// Reads the longest decimal number at the start of `text`: sign, digits with
// at most one point, and an exponent only after a digit. False when the text
// starts with no number.
bool ReadDecimal(const char* text, double& value) {
    const char* p = text;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    const char* start = p;
    int digits = 0;
    // The digits before any point as an integer, read as they are counted: a
    // whole number of up to 15 digits converts exactly, as from_chars would.
    constexpr int kExactDigits = 15;
    std::uint64_t whole = 0;
    for (; IsDecimalDigit(*p); ++p) {
        whole = whole * 10 + static_cast<std::uint64_t>(*p - '0');
        ++digits;
    }
    if (*p == '.')
        for (++p; IsDecimalDigit(*p); ++p)
            ++digits;
    if (digits == 0) return false;

    const char* end = p;
    bool negativeExponent = false;
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        negativeExponent = *q == '-';
        if (*q == '-' || *q == '+') ++q;
        if (IsDecimalDigit(*q)) {
            while (IsDecimalDigit(*q))
                ++q;
            end = q;
        }
    }
    if (end == p && p - start == digits && digits <= kExactDigits) { // no point, no exponent
        value = negative ? -static_cast<double>(whole) : static_cast<double>(whole);
        return true;
    }
    double magnitude = 0;
    // Out of range can only mean beyond the largest double or below the
    // smallest: the mantissa text is too short for anything else.
    if (ReadDouble(start, end, magnitude).ec == std::errc::result_out_of_range)
        magnitude = negativeExponent ? 0.0 : HUGE_VAL;
    value = negative ? -magnitude : magnitude;
    return true;
}

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Reads a signed integer in `base`, modulo 2^32, as a 32-bit two's-complement value.
bool ReadInteger(const char* text, int base, double& value) {
    const char* p = text;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    std::uint32_t bits = 0;
    int digits = 0;
    for (int d; (d = DigitValue(*p)) >= 0 && d < base; ++p, ++digits)
        bits = bits * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(d);
    if (digits == 0) return false;
    if (negative) bits = 0u - bits;
    value = static_cast<std::int32_t>(bits);
    return true;
}

} // namespace

void LiftStack() {
    calc.t = calc.z;
    calc.z = calc.y;
    calc.y = calc.x;
}

void ReadEntry(HostWindow window) {
    if (!calc.entering) return;
    double value = 0;
    bool read = false;
    if (calc.octMode) {
        read = ReadInteger(calc.xText, 8, value);
    } else if (calc.hexMode) {
        read = ReadInteger(calc.xText, 16, value);
    } else if (calc.decMode) {
        read = ReadDecimal(calc.xText, value);
    } else {
        HostShowWarning(window, kWarningText);
    }
    if (read) calc.x = value;
}

void CommitEntry(HostWindow window) {
    ReadEntry(window);
    DiscardEntry();
}

void DiscardEntry() {
    calc.entering = calc.pointTyped = calc.exponentTyped = false;
}

void AppendEntryChar(HostWindow window, char c) {
    if (!AcceptsChar(c)) return;
    if (!calc.entering) StartNewEntry();
    calc.entering = true;
    const int length = EntryLength();
    if (calc.exponentTyped) {
        char* exponent = calc.xText + length - kExponentDigits;
        exponent[0] = exponent[1];
        exponent[1] = exponent[2];
        exponent[2] = c;
    } else if (length < kMaxEntry) {
        calc.xText[length] = c;
        calc.xText[length + 1] = '\0';
    }
    if (calc.fixPending || calc.engPending) ApplyFormatDigit(c);
    if (calc.regPending) ApplyRegisterDigit(window, c);
    RefreshDisplay(window);
}

void Enter(HostWindow window) {
    CommitEntry(window);
    LiftStack();
    RefreshDisplay(window);
}

void ChangeSign(HostWindow window) {
    const int length = EntryLength();
    if (calc.entering && calc.exponentTyped) {
        char& sign = calc.xText[length - kExponentDigits - 1];
        sign = sign == '+' ? '-' : '+';
    } else if (calc.entering) {
        if (calc.xText[0] == '-') {
            std::memmove(calc.xText, calc.xText + 1, length);
        } else if (length < kMaxEntry) {
            std::memmove(calc.xText + 1, calc.xText, length + 1);
            calc.xText[0] = '-';
        }
    } else {
        calc.x = -calc.x;
    }
    RefreshDisplay(window);
}

void OpenExponent(HostWindow window) {
    if (!calc.decMode) {
        HostBeep(window, kRefusalFrequency, kRefusalMilliseconds);
        return;
    }
    if (!calc.entering) {
        std::memcpy(calc.xText, "1", 2);
    } else if (EntryLength() > kMaxBeforeExponent) {
        return;
    }
    calc.entering = calc.exponentTyped = true;
    std::strcat(calc.xText, kExponentText);
    RefreshDisplay(window);
}

void Backspace(HostWindow window) {
    const int length = EntryLength();
    if (!calc.entering) {
        calc.x = 0;
    } else if (calc.exponentTyped) {
        char* exponent = calc.xText + length - kExponentDigits;
        exponent[2] = exponent[1];
        exponent[1] = exponent[0];
        exponent[0] = '0';
    } else if (length <= 1) {
        calc.x = 0;
        DiscardEntry();
    } else {
        if (calc.xText[length - 1] == '.') calc.pointTyped = false;
        calc.xText[length - 1] = '\0';
    }
    RefreshDisplay(window);
}

void DecimalPoint(HostWindow window) {
    if (calc.octMode || calc.hexMode) return;
    if (!calc.pointTyped) {
        if (calc.entering && EntryLength() >= kMaxEntry) return;
        if (!calc.entering) StartNewEntry();
        calc.entering = true;
        std::strcat(calc.xText, ".");
        calc.pointTyped = true;
    }
    RefreshDisplay(window);
}
