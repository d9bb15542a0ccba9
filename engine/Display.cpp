#include "AddUnitAt.h"
#include "Operations.h"
#ifdef KALVO_COMPACT_DIGITS
#include "kalvo/ExactDecimal.h"
#endif
#include "kalvo/Calculator.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr int kSignificantDigits = 17;
constexpr int kFieldWidth = 20;         // the format pads to this many characters
constexpr int kMaxText = kTextSize - 1; // what a stack text can hold
constexpr int kPrecisionAt = 5;         // positions within displayFormat
constexpr int kConversionAt = 7;

// |value| as d[0].d[1]...d[16] x 10^exponent.
struct Digits {
    char d[kSignificantDigits];
    int exponent;
};

#ifdef KALVO_COMPACT_DIGITS
// The 17 significant digits of |value| (finite, non-zero), rounded half up on
// the exact decimal value: only the 18th exact digit decides. The WebAssembly
// page takes this instead of to_chars's 120 kB of tables.
Digits SeventeenDigits(double value) {
    const ExactDigits exact = LeadingExactDigits(value);
    Digits digits{};
    std::memcpy(digits.d, exact.d, kSignificantDigits);
    digits.exponent = exact.exponent;
    if (exact.d[kSignificantDigits] >= '5') AddUnitAt(digits, kSignificantDigits - 1);
    return digits;
}
#else
// The 17 significant digits of |value| (finite, non-zero), rounded half up on
// the exact decimal value. to_chars rounds correctly at any precision, so the
// 18th digit decides unless the digits from it on read 5000...: then the exact
// value may lie just below the half, and more digits are asked for, up to the
// exact expansion (767 significant digits at most).
Digits SeventeenDigits(double value) {
    constexpr int kPrecisions[] = {kSignificantDigits, 40, 766};
    char text[800];
    Digits digits{};
    for (const int precision : kPrecisions) {
        const auto result = std::to_chars(text, text + sizeof text, std::fabs(value),
                                          std::chars_format::scientific, precision);
        // text is "d.ddd...de[+-]xx"; significant digit k is at k, or k + 1 past the point.
        auto digitAt = [&](int k) { return text[k == 0 ? 0 : k + 1]; };
        bool tie = digitAt(kSignificantDigits) == '5';
        for (int k = kSignificantDigits + 1; tie && k <= precision; ++k)
            tie = digitAt(k) == '0';
        if (tie && precision != kPrecisions[2]) continue;

        for (int k = 0; k < kSignificantDigits; ++k)
            digits.d[k] = digitAt(k);
        const char* exponentText = text + precision + 3;
        if (*exponentText == '+') ++exponentText;
        std::from_chars(exponentText, result.ptr, digits.exponent);
        if (digitAt(kSignificantDigits) >= '5') AddUnitAt(digits, kSignificantDigits - 1);
        break;
    }
    return digits;
}
#endif

// The magnitude of a whole number below 2^53 as an integer; false for other
// values. Its decimal digits are exact and at most 16, so the 17-digit
// reduction leaves them as they are: formatting straight from the integer gives
// the text that SeventeenDigits would.
bool ReadWhole(double value, std::uint64_t& whole) {
    constexpr double kExactWholeLimit = 9007199254740992.0; // 2^53
    const double magnitude = std::fabs(value);
    if (!(magnitude < kExactWholeLimit)) return false;
    whole = static_cast<std::uint64_t>(magnitude);
    return static_cast<double>(whole) == magnitude;
}

bool WholeDigits(double value, Digits& digits) {
    std::uint64_t whole;
    if (!ReadWhole(value, whole)) return false;
    const char* end = std::to_chars(digits.d, digits.d + kSignificantDigits, whole).ptr;
    const int count = static_cast<int>(end - digits.d);
    std::memset(digits.d + count, '0', kSignificantDigits - count);
    digits.exponent = count - 1;
    return true;
}

// A whole number's fixed-point text: its digits, then the point and
// `precision` zeros, as no rounding reaches its digits. False for other values
// or a text longer than `maxFixed`.
bool FormatWholeFixed(double value, int precision, int maxFixed, char (&text)[kTextSize]) {
    std::uint64_t whole;
    if (!ReadWhole(value, whole)) return false;
    const bool negative = value < 0;
    int count = 1;
    for (std::uint64_t rest = whole / 10; rest != 0; rest /= 10)
        ++count;
    if (negative + count + (precision > 0 ? precision + 1 : 0) > maxFixed) return false;
    // Written in place, a character at a time: these texts are short.
    char* out = text;
    if (negative) *out++ = '-';
    out += count;
    for (char* digit = out; digit != out - count; whole /= 10)
        *--digit = static_cast<char>('0' + whole % 10);
    if (precision > 0) *out++ = '.';
    for (int place = 0; place < precision; ++place)
        *out++ = '0';
    while (out < text + kFieldWidth)
        *out++ = ' ';
    *out = '\0';
    return true;
}

// Keeps the first `keep` digits, rounding half away from zero on the next one.
void RoundToDigits(Digits& digits, int keep) {
    if (keep >= kSignificantDigits) return;
    const bool up = keep >= 0 && digits.d[keep] >= '5';
    for (int k = keep < 0 ? 0 : keep; k < kSignificantDigits; ++k)
        digits.d[k] = '0';
    if (up) AddUnitAt(digits, keep - 1);
}

char DigitAt(const Digits& digits, int k) {
    return k >= 0 && k < kSignificantDigits ? digits.d[k] : '0';
}

// Appends to a stack text. The texts chosen always fit; the bound only keeps
// a mistake from running past the buffer.
struct Writer {
    char* out;
    int length = 0;
    void Put(char c) {
        if (length < kMaxText) out[length++] = c;
    }
    void Put(const char* s) {
        while (*s)
            Put(*s++);
    }
    // Pads to the field width and terminates.
    void Finish() {
        while (length < kFieldWidth)
            Put(' ');
        out[length] = '\0';
    }
};

// Length of the fixed-point text, before padding.
int FixedLength(const Digits& digits, int precision, bool negative) {
    const int integerDigits = digits.exponent >= 0 ? digits.exponent + 1 : 1;
    return negative + integerDigits + (precision > 0 ? precision + 1 : 0);
}

void WriteFixed(Writer& w, const Digits& digits, int precision) {
    if (digits.exponent < 0) w.Put('0');
    for (int k = 0; k <= digits.exponent; ++k)
        w.Put(DigitAt(digits, k));
    if (precision > 0) w.Put('.');
    for (int place = 1; place <= precision; ++place)
        w.Put(DigitAt(digits, digits.exponent + place));
}

void WriteExponent(Writer& w, Digits digits, int precision) {
    RoundToDigits(digits, precision + 1);
    w.Put(digits.d[0]);
    if (precision > 0) w.Put('.');
    for (int k = 1; k <= precision; ++k)
        w.Put(digits.d[k]);
    w.Put('e');
    w.Put(digits.exponent < 0 ? '-' : '+');
    const int magnitude = std::abs(digits.exponent);
    w.Put(static_cast<char>('0' + magnitude / 100));
    w.Put(static_cast<char>('0' + magnitude / 10 % 10));
    w.Put(static_cast<char>('0' + magnitude % 10));
}

// Formats `value` with displayFormat into `text`. A fixed-point text longer
// than `maxFixed` characters is written in exponent form instead.
void FormatDecimal(double value, int maxFixed, char (&text)[kTextSize]) {
    if (calc.displayFormat[kConversionAt] == 'f' &&
        FormatWholeFixed(value, calc.displayFormat[kPrecisionAt] - '0', maxFixed, text))
        return;
    Writer w{text};
    if (std::isnan(value)) {
        w.Put("nan");
    } else if (std::isinf(value)) {
        w.Put(value < 0 ? "-inf" : "inf");
    } else {
        const int precision = calc.displayFormat[kPrecisionAt] - '0';
        const bool negative = value < 0; // a zero shows no sign
        Digits digits{};
        if (!WholeDigits(value, digits)) digits = SeventeenDigits(value);
        Digits fixed = digits;
        RoundToDigits(fixed, fixed.exponent + 1 + precision);
        if (negative) w.Put('-');
        if (calc.displayFormat[kConversionAt] == 'f' &&
            FixedLength(fixed, precision, negative) <= maxFixed) {
            WriteFixed(w, fixed, precision);
        } else {
            WriteExponent(w, digits, precision);
        }
    }
    w.Finish();
}

// The low 32 bits of `value` truncated to a 64-bit integer; values that do not
// fit, infinities and NaNs give the integer -2^63, whose low bits are 0.
std::uint32_t IntegerView(double value) {
    constexpr double kTwoTo63 = 9223372036854775808.0;
    const std::int64_t whole =
        std::fabs(value) < kTwoTo63 ? static_cast<std::int64_t>(value) : INT64_MIN;
    return static_cast<std::uint32_t>(whole);
}

void FormatInteger(double value, unsigned base, char (&text)[kTextSize]) {
    char digits[kTextSize];
    int count = 0;
    std::uint32_t rest = IntegerView(value);
    do {
        digits[count++] = "0123456789ABCDEF"[rest % base];
        rest /= base;
    } while (rest != 0);
    for (int k = 0; k < count; ++k)
        text[k] = digits[count - 1 - k];
    text[count] = '\0';
}

// Formats one upper level unless its text already shows `value` in the view;
// true when it did. Equal values show the same text: only zeros compare equal
// with other bits, and a zero shows no sign.
bool ShowLevel(double value, char (&text)[kTextSize], double& shown, bool sameView) {
    if (sameView && value == shown) return false;
    shown = value;
    if (calc.decMode) {
        FormatDecimal(value, kMaxText, text);
    } else {
        FormatInteger(value, calc.octMode ? 8 : 16, text);
    }
    return true;
}

// The base indicator's text; null when no base is set.
const char* BaseIndicator() {
    return calc.octMode ? "OCT" : calc.hexMode ? "HEX" : calc.decMode ? "DEC" : nullptr;
}

// Sets `base`, one of the three base flags, and clears the other two.
void ChooseBase(HostWindow window, bool& base) {
    calc.decMode = calc.octMode = calc.hexMode = false;
    base = true;
    calc.liftOnEntry = true;
    RefreshDisplay(window);
}

// "fix" and "eng": read an open entry without ending it, prompt, and wait.
void AwaitFormatDigit(HostWindow window, const char* prompt, bool& pending) {
    ReadEntry(window);
    ShowInFieldX(window, prompt);
    pending = true;
}

// Whether the upper levels' texts are in the current view; makes it so.
bool KeepView() {
    const char* view = calc.decMode ? calc.displayFormat : calc.octMode ? "o" : "X";
    if (std::strcmp(calc.shownView, view) == 0) return true;
    std::strcpy(calc.shownView, view);
    return false;
}

} // namespace

void ShowField(HostWindow window, int field, const char* text) {
    char* kept = calc.fieldText[field - ID_FIELD_X];
    const std::size_t length = std::strlen(text);
    const std::size_t copied = length < kTextSize ? length : kTextSize - 1;
    std::memcpy(kept, text, copied);
    std::memset(kept + copied, 0, kTextSize - copied);
    HostSetFieldText(window, field, text);
}

void WriteDisplay(HostWindow window) {
    if (calc.octMode) {
        ShowField(window, ID_FIELD_BASE, "OCT");
    } else if (calc.hexMode) {
        ShowField(window, ID_FIELD_BASE, "HEX");
    } else if (calc.decMode) {
        ShowField(window, ID_FIELD_BASE, "DEC");
    } else {
        HostShowWarning(window, kWarningText);
    }

    const bool sameView = (calc.decMode || calc.octMode || calc.hexMode) && KeepView();
    if (calc.decMode) {
        if (!calc.entering) FormatDecimal(calc.x, kFieldWidth, calc.xText);
        ShowLevel(calc.y, calc.yText, calc.shownY, sameView);
        ShowLevel(calc.z, calc.zText, calc.shownZ, sameView);
        ShowLevel(calc.t, calc.tText, calc.shownT, sameView);
        ShowField(window, ID_FIELD_X, calc.xText);
        ShowField(window, ID_FIELD_Y, calc.yText);
        ShowField(window, ID_FIELD_Z, calc.zText);
        ShowField(window, ID_FIELD_T, calc.tText);
    } else if (calc.octMode || calc.hexMode) {
        if (!calc.entering) FormatInteger(calc.x, calc.octMode ? 8 : 16, calc.xText);
        ShowField(window, ID_FIELD_X, calc.xText);
        ShowLevel(calc.y, calc.yText, calc.shownY, sameView);
        ShowField(window, ID_FIELD_Y, calc.yText);
        ShowLevel(calc.z, calc.zText, calc.shownZ, sameView);
        ShowField(window, ID_FIELD_Z, calc.zText);
        ShowLevel(calc.t, calc.tText, calc.shownT, sameView);
        ShowField(window, ID_FIELD_T, calc.tText);
    }
}

void MarkDisplayDue(HostWindow window) {
    if (!BaseIndicator()) return HostShowWarning(window, kWarningText);
    calc.displayDue = true;
    calc.dueEntry = calc.entering;
    calc.dueX = calc.x;
    if (calc.entering) calc.xShown = false; // xText holds the entry now
}

void ResetStackTexts() {
    FormatDecimal(0, kFieldWidth, calc.xText);
    std::memcpy(calc.yText, calc.xText, kTextSize);
    std::memcpy(calc.zText, calc.xText, kTextSize);
    std::memcpy(calc.tText, calc.xText, kTextSize);
    calc.shownView[0] = '\0';
    calc.displayDue = calc.xShown = false;
    calc.shownBase = nullptr;
}

void DeferDisplay() {
    calc.displayOnDemand = true;
}

void ShowDisplay(HostWindow window) {
    if (!calc.displayDue) return;
    calc.displayDue = false;
    const char* base = BaseIndicator();
    if (!base) return;
    if (base != calc.shownBase) ShowField(window, ID_FIELD_BASE, base);
    calc.shownBase = base;

    const bool sameView = KeepView();
    if (calc.dueEntry) {
        ShowField(window, ID_FIELD_X, calc.xText);
        calc.xShown = false;
    } else if (!calc.xShown || !sameView || calc.dueX != calc.shownX) {
        if (calc.decMode) {
            FormatDecimal(calc.dueX, kFieldWidth, calc.xText);
        } else {
            FormatInteger(calc.dueX, calc.octMode ? 8 : 16, calc.xText);
        }
        ShowField(window, ID_FIELD_X, calc.xText);
        calc.xShown = true;
        calc.shownX = calc.dueX;
    }
    if (ShowLevel(calc.y, calc.yText, calc.shownY, sameView))
        ShowField(window, ID_FIELD_Y, calc.yText);
    if (ShowLevel(calc.z, calc.zText, calc.shownZ, sameView))
        ShowField(window, ID_FIELD_Z, calc.zText);
    if (ShowLevel(calc.t, calc.tText, calc.shownT, sameView))
        ShowField(window, ID_FIELD_T, calc.tText);
}

void ShowInFieldX(HostWindow window, const char* text) {
    ShowDisplay(window);
    ShowField(window, ID_FIELD_X, text);
    calc.xShown = false;
}

void DecimalBase(HostWindow window) {
    ChooseBase(window, calc.decMode);
}
void OctalBase(HostWindow window) {
    ChooseBase(window, calc.octMode);
}
void HexBase(HostWindow window) {
    ChooseBase(window, calc.hexMode);
}

void FixFormat(HostWindow window) {
    AwaitFormatDigit(window, "FIX _", calc.fixPending);
}
void EngFormat(HostWindow window) {
    AwaitFormatDigit(window, "ENG _", calc.engPending);
}

void ApplyFormatDigit(char c) {
    if (calc.fixPending) std::memcpy(calc.displayFormat, "%-20. Lf", 9);
    if (calc.engPending) std::memcpy(calc.displayFormat, "%-20. Le", 9);
    calc.displayFormat[kPrecisionAt] = c;
    calc.entering = calc.pointTyped = calc.exponentTyped = false;
    calc.fixPending = calc.engPending = false;
}
