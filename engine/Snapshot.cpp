#include "Operations.h"
#include "ReadDouble.h"
#ifdef KALVO_COMPACT_DIGITS
#include "AddUnitAt.h"
#include "kalvo/ExactDecimal.h"
#endif
#include "kalvo/Calculator.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace {

enum class Kind { Number, Text, Flag, Code };

// One part of CalcState: its name in the text form, its kind and where it lies.
struct Item {
    std::string_view name;
    Kind kind;
    std::size_t offset;
};

constexpr std::size_t RegisterAt(int index) {
    return offsetof(CalcState, reg) + index * sizeof(double);
}
constexpr std::size_t FieldAt(int index) {
    return offsetof(CalcState, fieldText) + index * kTextSize;
}

// Every part of the state, the console's --state lines first.
constexpr Item kItems[] = {
    {"x", Kind::Number, offsetof(CalcState, x)},
    {"y", Kind::Number, offsetof(CalcState, y)},
    {"z", Kind::Number, offsetof(CalcState, z)},
    {"t", Kind::Number, offsetof(CalcState, t)},
    {"lastX", Kind::Number, offsetof(CalcState, lastX)},
    {"reg0", Kind::Number, RegisterAt(0)},
    {"reg1", Kind::Number, RegisterAt(1)},
    {"reg2", Kind::Number, RegisterAt(2)},
    {"reg3", Kind::Number, RegisterAt(3)},
    {"reg4", Kind::Number, RegisterAt(4)},
    {"reg5", Kind::Number, RegisterAt(5)},
    {"reg6", Kind::Number, RegisterAt(6)},
    {"reg7", Kind::Number, RegisterAt(7)},
    {"reg8", Kind::Number, RegisterAt(8)},
    {"reg9", Kind::Number, RegisterAt(9)},
    {"angleFactor", Kind::Number, offsetof(CalcState, angleFactor)},
    {"displayFormat", Kind::Text, offsetof(CalcState, displayFormat)},
    {"xText", Kind::Text, offsetof(CalcState, xText)},
    {"altArmed", Kind::Flag, offsetof(CalcState, altArmed)},
    {"entering", Kind::Flag, offsetof(CalcState, entering)},
    {"pointTyped", Kind::Flag, offsetof(CalcState, pointTyped)},
    {"exponentTyped", Kind::Flag, offsetof(CalcState, exponentTyped)},
    {"decMode", Kind::Flag, offsetof(CalcState, decMode)},
    {"octMode", Kind::Flag, offsetof(CalcState, octMode)},
    {"hexMode", Kind::Flag, offsetof(CalcState, hexMode)},
    {"fixPending", Kind::Flag, offsetof(CalcState, fixPending)},
    {"engPending", Kind::Flag, offsetof(CalcState, engPending)},
    {"regPending", Kind::Flag, offsetof(CalcState, regPending)},
    {"liftOnEntry", Kind::Flag, offsetof(CalcState, liftOnEntry)},
    {"regOp", Kind::Code, offsetof(CalcState, regOp)},
    {"yText", Kind::Text, offsetof(CalcState, yText)},
    {"zText", Kind::Text, offsetof(CalcState, zText)},
    {"tText", Kind::Text, offsetof(CalcState, tText)},
    {"shownY", Kind::Number, offsetof(CalcState, shownY)},
    {"shownZ", Kind::Number, offsetof(CalcState, shownZ)},
    {"shownT", Kind::Number, offsetof(CalcState, shownT)},
    {"shownView", Kind::Text, offsetof(CalcState, shownView)},
    {"fieldX", Kind::Text, FieldAt(0)},
    {"fieldY", Kind::Text, FieldAt(1)},
    {"fieldZ", Kind::Text, FieldAt(2)},
    {"fieldT", Kind::Text, FieldAt(3)},
    {"fieldAlt", Kind::Text, FieldAt(4)},
    {"fieldAngle", Kind::Text, FieldAt(5)},
    {"fieldBase", Kind::Text, FieldAt(6)},
};

template <typename T> T& At(CalcState& state, const Item& item) {
    return *reinterpret_cast<T*>(reinterpret_cast<char*>(&state) + item.offset);
}
template <typename T> const T& At(const CalcState& state, const Item& item) {
    return *reinterpret_cast<const T*>(reinterpret_cast<const char*>(&state) + item.offset);
}
using Text = char[kTextSize];

std::uint64_t Bits(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

bool SameItem(const CalcState& a, const CalcState& b, const Item& item) {
    switch (item.kind) {
    case Kind::Number:
        return Bits(At<double>(a, item)) == Bits(At<double>(b, item));
    case Kind::Text:
        return std::strcmp(At<Text>(a, item), At<Text>(b, item)) == 0;
    case Kind::Flag:
        return At<bool>(a, item) == At<bool>(b, item);
    case Kind::Code:
        return At<int>(a, item) == At<int>(b, item);
    }
    return false;
}

#ifdef KALVO_COMPACT_DIGITS
// printf's %.17g in the C locale, from the exact decimal value rounded to
// nearest, ties to even, without to_chars's tables.
void AppendGeneral17(std::string& line, double value) {
    constexpr int kDigits = 17;
    if (std::signbit(value)) line += '-';
    if (std::isnan(value) || std::isinf(value) || value == 0) {
        line += std::isnan(value) ? "nan" : std::isinf(value) ? "inf" : "0";
        return;
    }
    ExactDigits exact = LeadingExactDigits(value);
    const char next = exact.d[kDigits];
    const bool odd = (exact.d[kDigits - 1] - '0') % 2 != 0;
    if (next > '5' || (next == '5' && (exact.beyond || odd))) AddUnitAt(exact, kDigits - 1);
    int last = kDigits - 1; // the last digit written, trailing zeros dropped
    const bool scientific = exact.exponent < -4 || exact.exponent >= kDigits;
    const int whole = scientific ? 0 : exact.exponent; // digits before the point, less one
    while (last > whole && exact.d[last] == '0')
        --last;
    if (!scientific && exact.exponent < 0) {
        line += "0.";
        line.append(-exact.exponent - 1, '0');
        line.append(exact.d, last + 1);
        return;
    }
    line.append(exact.d, whole + 1);
    if (last > whole) {
        line += '.';
        line.append(exact.d + whole + 1, last - whole);
    }
    if (!scientific) return;
    line += exact.exponent < 0 ? "e-" : "e+";
    const int magnitude = exact.exponent < 0 ? -exact.exponent : exact.exponent;
    if (magnitude < 10) line += '0';
    line += std::to_string(magnitude);
}
#else
// printf's %.17g in the C locale.
void AppendGeneral17(std::string& line, double value) {
    char digits[40];
    const auto result =
        std::to_chars(std::begin(digits), std::end(digits), value, std::chars_format::general, 17);
    line.append(digits, result.ptr);
}
#endif

void AppendNumber(std::string& line, double value) {
    char hex[16];
    std::uint64_t bits = Bits(value);
    for (int i = 15; i >= 0; --i, bits >>= 4)
        hex[i] = "0123456789ABCDEF"[bits & 0xF];
    line += "0x";
    line.append(hex, sizeof hex);
    line += ' ';
    AppendGeneral17(line, value);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// "0x" and 16 hex digits, a blank, and the same number in decimal.
bool ReadNumber(std::string_view text, double& value) {
    constexpr std::size_t kHexEnd = 18;
    if (text.size() <= kHexEnd + 1 || !text.starts_with("0x") || text[kHexEnd] != ' ') return false;
    std::uint64_t bits = 0;
    for (std::size_t i = 2; i < kHexEnd; ++i) {
        const int digit = HexDigit(text[i]);
        if (digit < 0) return false;
        bits = bits << 4 | static_cast<unsigned>(digit);
    }
    const char* first = text.data() + kHexEnd + 1;
    const char* last = text.data() + text.size();
    double decimal = 0;
    const auto [end, error] = ReadDouble(first, last, decimal);
    if (error != std::errc() || end != last) return false;
    value = std::bit_cast<double>(bits);
    return std::isnan(value) ? std::isnan(decimal) : Bits(decimal) == bits;
}

// A text of the calculator's: printable ASCII without the quote, that fits.
bool ReadText(std::string_view text, Text& out) {
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') return false;
    const std::string_view inner = text.substr(1, text.size() - 2);
    if (inner.size() >= kTextSize) return false;
    for (const char c : inner)
        if (c < ' ' || c > '~' || c == '"') return false;
    std::memset(out, 0, kTextSize);
    std::memcpy(out, inner.data(), inner.size());
    return true;
}

bool ReadItem(std::string_view value, CalcState& state, const Item& item) {
    switch (item.kind) {
    case Kind::Number:
        return ReadNumber(value, At<double>(state, item));
    case Kind::Text:
        return ReadText(value, At<Text>(state, item));
    case Kind::Flag:
        if (value != "0" && value != "1") return false;
        At<bool>(state, item) = value == "1";
        return true;
    case Kind::Code: {
        if (value.empty() || value[0] < '0' || value[0] > '9') return false;
        const auto [end, error] =
            std::from_chars(value.data(), value.data() + value.size(), At<int>(state, item));
        return error == std::errc() && end == value.data() + value.size();
    }
    }
    return false;
}

bool IsDisplayFormat(std::string_view format) {
    return format.size() == 8 && format.starts_with("%-20.") && format[5] >= '0' &&
           format[5] <= '9' && (format.ends_with("Lf") || format.ends_with("Le"));
}

// What typing gives: an optional minus, digits (the hexadecimal ones among
// them) with at most one point, and with the exponent open "e", a sign and
// three digits.
bool IsTypedEntry(const CalcState& state) {
    std::string_view entry = state.xText;
    if (state.exponentTyped) {
        constexpr std::size_t kExponentLength = 5; // "e+000"
        if (entry.size() < kExponentLength) return false;
        const std::string_view exponent = entry.substr(entry.size() - kExponentLength);
        if (exponent[0] != 'e' || (exponent[1] != '+' && exponent[1] != '-')) return false;
        for (const char c : exponent.substr(2))
            if (c < '0' || c > '9') return false;
        entry.remove_suffix(kExponentLength);
    }
    if (entry.starts_with('-')) entry.remove_prefix(1);
    int points = 0;
    for (const char c : entry) {
        if (c == '.')
            ++points;
        else if (HexDigit(c) < 0 || (c >= 'a' && c <= 'f'))
            return false;
    }
    return points == (state.pointTyped ? 1 : 0);
}

bool IsPossible(const CalcState& state) {
    if (state.decMode + state.octMode + state.hexMode != 1) return false;
    const double factor = state.angleFactor;
    if (factor != kDegFactor && factor != kRadFactor && factor != kGradFactor) return false;
    if (!IsDisplayFormat(state.displayFormat)) return false;
    const std::string_view view = state.shownView;
    if (!view.empty() && view != "o" && view != "X" && !IsDisplayFormat(view)) return false;
    if (state.fixPending + state.engPending + state.regPending > 1) return false;
    if (state.regOp != 0 && state.regOp != ID_STO && state.regOp != ID_RCL) return false;
    if (state.regPending && state.regOp == 0) return false;
    if (!state.entering) return !state.pointTyped && !state.exponentTyped;
    return IsTypedEntry(state);
}

} // namespace

bool operator==(const CalcSnapshot& a, const CalcSnapshot& b) {
    for (const Item& item : kItems)
        if (!SameItem(a.state, b.state, item)) return false;
    return true;
}

const char* CalcSnapshot::FieldText(int field) const {
    if (field < ID_FIELD_X || field > ID_FIELD_BASE) return "";
    return state.fieldText[field - ID_FIELD_X];
}

CalcSnapshot TakeSnapshot() {
    CalcSnapshot snapshot;
    snapshot.state = calc;
    return snapshot;
}

void RestoreSnapshot(HostWindow window, const CalcSnapshot& snapshot) {
    const bool onDemand = calc.displayOnDemand; // the host's way of showing, not the state's
    calc = snapshot.state;
    calc.displayOnDemand = onDemand;
    for (int i = 0; i < static_cast<int>(std::size(calc.fieldText)); ++i)
        HostSetFieldText(window, ID_FIELD_X + i, calc.fieldText[i]);
}

std::string SnapshotText(const CalcSnapshot& snapshot) {
    std::string text;
    for (const Item& item : kItems) {
        text += item.name;
        text += ' ';
        switch (item.kind) {
        case Kind::Number:
            AppendNumber(text, At<double>(snapshot.state, item));
            break;
        case Kind::Text:
            text += '"';
            text += At<Text>(snapshot.state, item);
            text += '"';
            break;
        case Kind::Flag:
            text += At<bool>(snapshot.state, item) ? '1' : '0';
            break;
        case Kind::Code:
            text += std::to_string(At<int>(snapshot.state, item));
            break;
        }
        text += '\n';
    }
    return text;
}

bool ReadSnapshotText(std::string_view text, CalcSnapshot& snapshot) {
    CalcState state{};
    bool seen[std::size(kItems)] = {};
    std::size_t count = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) return false;
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        const std::size_t blank = line.find(' ');
        if (blank == std::string_view::npos) return false;
        const std::string_view name = line.substr(0, blank);
        std::size_t index = 0;
        while (index < std::size(kItems) && kItems[index].name != name)
            ++index;
        if (index == std::size(kItems) || seen[index]) return false;
        if (!ReadItem(line.substr(blank + 1), state, kItems[index])) return false;
        seen[index] = true;
        ++count;
    }
    if (count != std::size(kItems) || !IsPossible(state)) return false;
    snapshot.state = state;
    return true;
}
