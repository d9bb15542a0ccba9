#include "KeyTokens.h"

#include "HostCommands.h"
#include "kalvo/Commands.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace {

constexpr int kLargestRawCode = 65535;

// Tokens that stand for a caption a terminal cannot type easily.
struct CaptionAlias {
    std::string_view token;
    std::string_view caption;
};
constexpr CaptionAlias kCaptionAliases[] = {
    {"/", "\xC3\xB7"}, // the divide key, U+00F7 in UTF-8
};

struct HostCommandToken {
    std::string_view token;
    int code;
};
constexpr HostCommandToken kHostCommandTokens[] = {
    {"undo", ID_UNDO},
    {"redo", ID_REDO},
};

std::optional<int> ReadHostCommand(std::string_view token) {
    for (const HostCommandToken& entry : kHostCommandTokens)
        if (entry.token == token) return entry.code;
    return std::nullopt;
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

// The press for one token that is a caption, "@N" or a host command, or nothing.
std::optional<KeyPress> FindKeyToken(std::string_view token) {
    if (const Command* command = FindCaption(token)) {
        KeyKind kind = IsPrimaryCode(command->code) ? KeyKind::Button : KeyKind::Command;
        return KeyPress{kind, command->code, std::string(token)};
    }
    std::optional<int> code = ReadRawCode(token);
    if (!code) code = ReadHostCommand(token);
    if (code) return KeyPress{KeyKind::Command, *code, std::string(token)};
    return std::nullopt;
}

// Appends the key of each character of a digit run; false when it is none.
bool ReadDigitRun(std::string_view token, std::vector<KeyPress>& presses) {
    if (!IsDigitRun(token)) return false;
    // Each of these characters is the caption of its key.
    for (const char& c : token)
        presses.push_back(*FindKeyToken(std::string_view(&c, 1)));
    return true;
}

} // namespace

std::vector<std::string> SplitTokens(std::string_view text, bool comments) {
    std::vector<std::string> tokens;
    std::size_t at = 0;
    while (at < text.size()) {
        if (IsKeyBlank(text[at])) {
            ++at;
        } else if (comments && text[at] == '#') {
            while (at < text.size() && text[at] != '\n')
                ++at;
        } else {
            std::size_t start = at;
            while (at < text.size() && !IsKeyBlank(text[at]) && !(comments && text[at] == '#'))
                ++at;
            tokens.emplace_back(text.substr(start, at - start));
        }
    }
    return tokens;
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

TokenCodes ReadTokenCodes(std::string_view token) {
    // One character is a caption or nothing.
    if (token.size() == 1) {
        const KeyCode code = OneCharacterCode(token[0]);
        return {code != 0, false, code};
    }
    // A run of two or more characters is never a caption, so it needs no lookup.
    if (token.size() > 1 && IsDigitRun(token)) return {true, true, 0};
    if (const Command* command = FindCaption(token)) return {true, false, command->code};
    std::optional<int> code = ReadRawCode(token);
    if (!code) code = ReadHostCommand(token);
    if (code) return {true, false, *code};
    return {false, false, 0};
}

bool IsDigitRun(std::string_view text) {
    return std::all_of(text.begin(), text.end(), IsDigitRunChar);
}

const std::array<KeyCode, 256> kOneCharacterCodes = [] {
    std::array<KeyCode, 256> byCharacter{};
    for (int k = 0; k < 128; ++k)
        if (const Command* command = OneCharacterCaptions()[k])
            byCharacter[k] = static_cast<KeyCode>(command->code);
    return byCharacter;
}();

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
