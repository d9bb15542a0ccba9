#include "Transcript.h"

#include "CalcState.h"
#include "CommandCodes.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <iterator>

namespace {

constexpr int kFirstField = ID_FIELD_X;
constexpr int kLastField = ID_FIELD_BASE;

std::string Quoted(std::string_view name, std::string_view text) {
    std::string line(name);
    line += " \"";
    line += text;
    line += "\"\n";
    return line;
}

std::string NumberLine(std::string_view name, double value) {
    char hex[17];
    std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    for (int i = 15; i >= 0; --i, bits >>= 4)
        hex[i] = "0123456789ABCDEF"[bits & 0xF];
    hex[16] = '\0';
    // Fixed-precision general form is printf's %.17g in the C locale.
    char digits[40];
    auto result =
        std::to_chars(std::begin(digits), std::end(digits), value, std::chars_format::general, 17);
    std::string line(name);
    line += " 0x";
    line += hex;
    line += ' ';
    line.append(digits, result.ptr);
    line += '\n';
    return line;
}

std::string FlagLine(std::string_view name, bool value) {
    std::string line(name);
    line += value ? " 1\n" : " 0\n";
    return line;
}

} // namespace

void FieldTexts::Set(int field, std::string_view text) {
    if (field >= kFirstField && field <= kLastField) texts[field - kFirstField] = text;
}

const std::string& FieldTexts::Get(int field) const {
    static const std::string kNone;
    if (field < kFirstField || field > kLastField) return kNone;
    return texts[field - kFirstField];
}

std::string FormatFields(const FieldTexts& fields) {
    struct Row {
        std::string_view name;
        int field;
    };
    static constexpr Row kRows[] = {
        {"ALT", ID_FIELD_ALT}, {"ANGLE", ID_FIELD_ANGLE}, {"BASE", ID_FIELD_BASE},
        {"T", ID_FIELD_T},     {"Z", ID_FIELD_Z},         {"Y", ID_FIELD_Y},
        {"X", ID_FIELD_X},
    };
    std::string block;
    for (const Row& row : kRows)
        block += Quoted(row.name, fields.Get(row.field));
    return block;
}

std::string FormatTraceKey(const KeyPress& press) {
    return "> " + press.text + "\n";
}

std::string FormatBeep(unsigned frequency, unsigned milliseconds) {
    return "beep " + std::to_string(frequency) + " " + std::to_string(milliseconds) + "\n";
}

std::string FormatWarning(std::string_view text) {
    return Quoted("warning", text);
}

std::string FormatAbout() {
    return "about\n";
}

std::string FormatClose() {
    return "close\n";
}

std::string FormatBadKey(std::string_view program, const ParsedKeys& parsed) {
    std::string message(program);
    message += ": bad key '";
    message += parsed.badToken;
    message += "' at position ";
    message += std::to_string(parsed.badPosition);
    message += '\n';
    return message;
}

std::string FormatState(const CalcState& state) {
    std::string lines;
    lines += NumberLine("x", state.x);
    lines += NumberLine("y", state.y);
    lines += NumberLine("z", state.z);
    lines += NumberLine("t", state.t);
    lines += NumberLine("lastX", state.lastX);
    for (int i = 0; i < kRegisterCount; ++i)
        lines += NumberLine("reg" + std::to_string(i), state.reg[i]);
    lines += NumberLine("angleFactor", state.angleFactor);
    lines += Quoted("displayFormat", state.displayFormat);
    lines += Quoted("xText", state.xText);
    lines += FlagLine("altArmed", state.altArmed);
    lines += FlagLine("entering", state.entering);
    lines += FlagLine("pointTyped", state.pointTyped);
    lines += FlagLine("exponentTyped", state.exponentTyped);
    lines += FlagLine("decMode", state.decMode);
    lines += FlagLine("octMode", state.octMode);
    lines += FlagLine("hexMode", state.hexMode);
    lines += FlagLine("fixPending", state.fixPending);
    lines += FlagLine("engPending", state.engPending);
    lines += FlagLine("regPending", state.regPending);
    lines += FlagLine("liftOnEntry", state.liftOnEntry);
    lines += "regOp " + std::to_string(state.regOp) + "\n";
    return lines;
}
