#include "Transcript.h"

#include "kalvo/CalcState.h"
#include "kalvo/CommandCodes.h"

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

// Of a shortened text, this many bytes are shown before the "...".
constexpr std::size_t kShortenedText = kLongestShownText - 8;

// Format characters that show nothing or change the direction of the text
// around them (byte order mark, zero-width, bidirectional controls, tags):
// shown as they are, they would hide or reorder a message's text.
struct CodeRange {
    char32_t first, last;
};
constexpr CodeRange kInvisibleFormats[] = {
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},
    {0x070F, 0x070F},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},
    {0x2028, 0x202E},   {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},
    {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x1343F},
    {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
};

bool IsInvisibleFormat(char32_t code) {
    for (const CodeRange& range : kInvisibleFormats)
        if (code >= range.first && code <= range.last) return true;
    return false;
}

// The length of the well-formed UTF-8 sequence of two to four bytes at `at`
// that a terminal shows as one visible character (no C1 control, no
// surrogate, no invisible format character), or 1.
std::size_t Utf8SequenceAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t size = lead >= 0xF0 && lead <= 0xF4   ? 4
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xC2 && lead <= 0xDF ? 2
                                                            : 1;
    if (size == 1 || at + size > text.size()) return 1;
    char32_t code = lead & (0x7F >> size);
    for (std::size_t k = 1; k < size; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) return 1;
        code = code << 6 | (next & 0x3F);
    }
    constexpr char32_t kSmallest[] = {0, 0, 0xA0, 0x800, 0x10000}; // 0x80-0x9F: C1 controls
    if (code < kSmallest[size] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) ||
        IsInvisibleFormat(code))
        return 1;
    return size;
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
    return FormatTraceKey(press.text);
}

std::string FormatTraceKey(std::string_view text) {
    std::string line = "> ";
    line += text;
    line += '\n';
    return line;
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
    message += ": ";
    message += FormatBadToken(parsed.badToken, parsed.badToken.size(), parsed.badPosition);
    message += '\n';
    return message;
}

std::string FormatBadToken(std::string_view head, std::size_t length, std::size_t position) {
    std::string message = "bad key '";
    message += ShownText(head, length);
    message += "' at position ";
    message += std::to_string(position);
    return message;
}

std::string ShownText(std::string_view head, std::size_t length) {
    const std::size_t shown = length > kLongestShownText ? kShortenedText : length;
    std::string text;
    std::size_t at = 0;
    while (at < head.size() && at < shown) {
        const auto c = static_cast<unsigned char>(head[at]);
        const std::size_t sequence = Utf8SequenceAt(head, at);
        if (sequence > 1) {
            if (at + sequence > shown) break; // no character cut in two
            text.append(head, at, sequence);
            at += sequence;
            continue;
        }
        if (c == '\\') {
            text += "\\\\";
        } else if (c >= 0x20 && c < 0x7F) {
            text += static_cast<char>(c);
        } else {
            text += "\\x";
            text += "0123456789abcdef"[c >> 4];
            text += "0123456789abcdef"[c & 0xF];
        }
        ++at;
    }
    if (length > kLongestShownText) text += "...";
    return text;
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
