#include "KeyScript.h"

#include "CalcState.h"
#include "Commands.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace {

constexpr int kFirstField = 1201;
constexpr int kLastField = 1207;
constexpr int kLargestRawCode = 65535;

// Tokens that stand for a caption a terminal cannot type easily.
struct CaptionAlias {
    std::string_view token;
    std::string_view caption;
};
constexpr CaptionAlias kCaptionAliases[] = {
    {"/", "\xC3\xB7"}, // the divide key, U+00F7 in UTF-8
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

struct CaptionToken {
    std::string token; // the caption with its blanks left out
    const Command* command;
    bool operator<(const CaptionToken& other) const { return token < other.token; }
};

// Every caption as a token, with the aliases, sorted for lookup.
const std::vector<CaptionToken>& CaptionTokens() {
    static const std::vector<CaptionToken> tokens = [] {
        std::vector<CaptionToken> list;
        for (const Command& command : AllCommands()) {
            std::string token;
            for (const char* c = command.caption; *c != '\0'; ++c)
                if (*c != ' ') token += *c;
            if (!token.empty()) list.push_back({std::move(token), &command});
        }
        for (const CaptionAlias& alias : kCaptionAliases)
            for (const Command& command : AllCommands())
                if (alias.caption == command.caption)
                    list.push_back({std::string(alias.token), &command});
        std::sort(list.begin(), list.end());
        return list;
    }();
    return tokens;
}

// The commands whose caption is one character (the digits, ".", the letters,
// "+" and the like), by that character: most keys typed.
const std::array<const Command*, 128>& OneCharacterCaptions() {
    static const std::array<const Command*, 128> captions = [] {
        std::array<const Command*, 128> byCharacter{};
        for (const CaptionToken& entry : CaptionTokens())
            if (entry.token.size() == 1 && static_cast<unsigned char>(entry.token[0]) < 128)
                byCharacter[static_cast<unsigned char>(entry.token[0])] = entry.command;
        return byCharacter;
    }();
    return captions;
}

const Command* FindCaption(std::string_view token) {
    if (token.size() == 1) {
        const auto c = static_cast<unsigned char>(token[0]);
        return c < 128 ? OneCharacterCaptions()[c] : nullptr;
    }
    const std::vector<CaptionToken>& tokens = CaptionTokens();
    const auto found = std::lower_bound(
        tokens.begin(), tokens.end(), token,
        [](const CaptionToken& entry, std::string_view key) { return entry.token < key; });
    return found != tokens.end() && found->token == token ? found->command : nullptr;
}

std::optional<int> ReadRawCode(std::string_view token) {
    if (token.size() < 2 || token[0] != '@') return std::nullopt;
    const char* first = token.data() + 1;
    const char* last = token.data() + token.size();
    if (*first < '0' || *first > '9') // from_chars would take a sign
        return std::nullopt;
    int code = 0;
    auto [end, error] = std::from_chars(first, last, code);
    if (error != std::errc() || end != last || code > kLargestRawCode) return std::nullopt;
    return code;
}

bool IsDigitRunChar(char c) {
    return (c >= '0' && c <= '9') || c == '.' || (c >= 'A' && c <= 'F');
}

// Appends the key of each character of a digit run; false when it is none.
bool ReadDigitRun(std::string_view token, std::vector<KeyPress>& presses) {
    if (!std::all_of(token.begin(), token.end(), IsDigitRunChar)) return false;
    // Each of these characters is the caption of its key.
    for (const char& c : token)
        presses.push_back(*FindKeyToken(std::string_view(&c, 1)));
    return true;
}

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

std::vector<std::string> SplitTokens(std::string_view text, bool comments) {
    std::vector<std::string> tokens;
    std::size_t at = 0;
    while (at < text.size()) {
        if (IsBlank(text[at])) {
            ++at;
        } else if (comments && text[at] == '#') {
            while (at < text.size() && text[at] != '\n')
                ++at;
        } else {
            std::size_t start = at;
            while (at < text.size() && !IsBlank(text[at]) && !(comments && text[at] == '#'))
                ++at;
            tokens.emplace_back(text.substr(start, at - start));
        }
    }
    return tokens;
}

std::optional<KeyPress> FindKeyToken(std::string_view token) {
    if (const Command* command = FindCaption(token)) {
        KeyKind kind = IsPrimaryCode(command->code) ? KeyKind::Button : KeyKind::Command;
        return KeyPress{kind, command->code, std::string(token)};
    }
    if (std::optional<int> code = ReadRawCode(token))
        return KeyPress{KeyKind::Command, *code, std::string(token)};
    return std::nullopt;
}

bool ReadKeyToken(std::string_view token, std::vector<KeyPress>& presses,
                  const HostTokenReader& hostTokens) {
    if (std::optional<KeyPress> press = FindKeyToken(token)) {
        presses.push_back(std::move(*press));
        return true;
    }
    if (ReadDigitRun(token, presses)) return true;
    if (hostTokens) {
        if (std::optional<int> value = hostTokens(token)) {
            presses.push_back(KeyPress{KeyKind::Host, *value, std::string(token)});
            return true;
        }
    }
    return false;
}

ParsedKeys ParseKeys(const std::vector<std::string>& tokens, const HostTokenReader& hostTokens) {
    ParsedKeys parsed;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (ReadKeyToken(tokens[i], parsed.presses, hostTokens)) continue;
        parsed.presses.clear();
        parsed.badPosition = i + 1;
        parsed.badToken = tokens[i];
        break;
    }
    return parsed;
}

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
        {"ALT", kFieldAlt}, {"ANGLE", kFieldAngle}, {"BASE", kFieldBase}, {"T", kFieldT},
        {"Z", kFieldZ},     {"Y", kFieldY},         {"X", kFieldX},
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
