#include "KeyInput.h"

#include "HostCommands.h"
#include "Transcript.h"

#include <algorithm>
#include <array>
#include <cerrno>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

// Enough of the start to tell UTF-16 text by its NUL bytes.
constexpr std::size_t kUtf16Sample = 64;
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

long ReadSome(int descriptor, char* buffer, unsigned size) {
#ifdef _WIN32
    return _read(descriptor, buffer, size);
#else
    return read(descriptor, buffer, size);
#endif
}

// A UTF-16 byte order mark, or ASCII characters each followed (or preceded)
// by a NUL byte.
bool IsUtf16(std::string_view start) {
    if (start.starts_with("\xFF\xFE") || start.starts_with("\xFE\xFF")) return true;
    const std::size_t sample = std::min(start.size(), kUtf16Sample) & ~std::size_t{1};
    if (sample < 4) return false;
    auto interleaved = [&](std::size_t text, std::size_t zero) {
        for (std::size_t k = 0; k < sample; k += 2) {
            const auto c = static_cast<unsigned char>(start[k + text]);
            if (c == 0 || c >= 0x80 || start[k + zero] != '\0') return false;
        }
        return true;
    };
    return interleaved(0, 1) || interleaved(1, 0);
}

// What a byte is to the reader: bits of ByteKind.
enum ByteKind : unsigned char {
    kSpaceByte = 1,   // a blank other than the line end
    kLineEndByte = 2, // "\n"
    kCommentByte = 4, // "#"
    kRunByte = 8,     // 0-9, "." or A-F
};
constexpr std::array<unsigned char, 256> kByteKinds = [] {
    std::array<unsigned char, 256> kinds{};
    for (int k = 0; k < 256; ++k) {
        const char c = static_cast<char>(k);
        kinds[k] = c == '\n'           ? kLineEndByte
                   : IsKeyBlank(c)     ? kSpaceByte
                   : c == '#'          ? kCommentByte
                   : IsDigitRunChar(c) ? kRunByte
                                       : 0;
    }
    return kinds;
}();

unsigned char KindOf(char c) {
    return kByteKinds[static_cast<unsigned char>(c)];
}

struct Token {
    std::string_view text;
    bool digitRun; // every character 0-9, "." or A-F (also when empty)
    // A digit run or a caption of one character: its characters' keys pressed.
    bool EachCharacterPressed() const {
        return digitRun || (text.size() == 1 && OneCharacterCode(text[0]) != 0);
    }
};

// The token at `from`, up to the first byte of the kinds `ends` or the block's end.
Token TokenAt(std::string_view text, std::size_t from, unsigned char ends) {
    unsigned char every = kRunByte;
    std::size_t to = from;
    for (; to < text.size(); ++to) {
        const unsigned char kind = KindOf(text[to]);
        if ((kind & ends) != 0) break;
        every &= kind;
    }
    return {std::string_view(text.data() + from, to - from), every != 0};
}

// One call of ReadKeys: the token being read, which may run past the block.
struct Reader {
    Reader(const KeyReading& reading, CheckedKeys& keys, BadToken& bad)
        : reading(reading), keys(keys), bad(bad) {}

    const KeyReading& reading;
    CheckedKeys& keys;
    BadToken& bad;
    std::size_t position = 0;
    bool open = false;    // a token runs on into the next block
    bool longRun = false; // ... and is a digit run longer than kLongestToken, its keys added
    std::string carry;    // the open token's bytes so far, or a long run's first bytes
    std::size_t length = 0;
    std::size_t count = 0; // the presses added

    void Bad(std::string_view token, std::size_t tokenLength) {
        bad.head = token.substr(0, kLongestShownText + 1);
        bad.length = tokenLength;
        bad.position = position;
    }

    // Each character's key: a digit run, or a caption of one character.
    void AddEach(std::string_view run) {
        count += run.size();
        for (const char c : run)
            keys.codes.push_back(OneCharacterCode(c));
        if (reading.keepTexts) {
            for (const char c : run) {
                keys.texts += c;
                keys.texts += '\n';
            }
        }
    }

    bool Add(std::string_view token) {
        const TokenCodes codes = ReadTokenCodes(token);
        if (!codes.good) {
            Bad(token, token.size());
            return false;
        }
        if (codes.digitRun) {
            AddEach(token);
            return true;
        }
        ++count;
        if (IsHostCommand(codes.code))
            keys.hostPresses.push_back({keys.codes.size(), codes.code});
        else
            keys.codes.push_back(static_cast<KeyCode>(codes.code));
        if (reading.keepTexts) {
            keys.texts += token;
            keys.texts += '\n';
        }
        return true;
    }

    // More of the open token. Only a digit run may grow past kLongestToken:
    // its keys are added as it comes, keeping its first bytes for a message.
    bool Continue(std::string_view piece) {
        length += piece.size();
        if (longRun) {
            if (IsDigitRun(piece)) {
                AddEach(piece);
                return true;
            }
            Bad(carry, length);
            return false;
        }
        carry += piece;
        if (carry.size() <= kLongestToken) return true;
        if (!IsDigitRun(carry)) {
            Bad(carry, length);
            return false;
        }
        AddEach(carry);
        carry.resize(kLongestShownText + 1);
        longRun = true;
        return true;
    }

    bool End() {
        const bool good = longRun || Add(carry);
        open = longRun = false;
        carry.clear();
        length = 0;
        return good;
    }
};

void SkipRestOfLine(ByteSource& source) {
    while (source.Fill()) {
        const std::string_view text = source.Next();
        const std::size_t end = text.find('\n');
        if (end != std::string_view::npos) {
            source.Skip(end + 1);
            return;
        }
        source.Skip(text.size());
    }
}

} // namespace

ByteSource::ByteSource(int descriptor) : descriptor(descriptor), at(block), end(block) {}

ByteSource::ByteSource(std::string_view text)
    : descriptor(-1), started(true), at(text.data()), end(text.data() + text.size()) {}

bool ByteSource::Fill() {
    while (at == end) {
        if (descriptor < 0 || error != 0 || utf16 || ended) return false;
        long count;
        do {
            count = ReadSome(descriptor, block, sizeof block);
        } while (count < 0 && errno == EINTR);
        if (count <= 0) {
            if (count < 0) error = errno;
            ended = count == 0;
            return false;
        }
        at = block;
        end = block + count;
        if (!started) {
            started = true;
            const std::string_view start = Next();
            if (IsUtf16(start)) {
                utf16 = true;
                at = end;
                return false;
            }
            if (start.starts_with(kUtf8ByteOrderMark)) at += kUtf8ByteOrderMark.size();
        }
    }
    return true;
}

InputEnd ReadKeys(ByteSource& source, const KeyReading& reading, CheckedKeys& keys, BadToken& bad) {
    keys.codes.clear();
    keys.hostPresses.clear();
    keys.texts.clear();
    Reader reader{reading, keys, bad};
    bool comment = false;
    auto badKey = [&] {
        if (reading.oneLine) SkipRestOfLine(source);
        return InputEnd::BadKey;
    };
    // The bytes skipped between tokens, and those that end a token.
    const unsigned char skipped = reading.oneLine ? kSpaceByte : kSpaceByte | kLineEndByte;
    const unsigned char ends = kSpaceByte | kLineEndByte | (reading.comments ? kCommentByte : 0);
    while (source.Fill()) {
        const std::string_view text = source.Next();
        std::size_t at = 0;
        while (at < text.size()) {
            if (comment) {
                at = text.find('\n', at);
                if (at == std::string_view::npos)
                    at = text.size();
                else
                    comment = false;
                continue;
            }
            if (!reader.open && (KindOf(text[at]) & skipped) != 0) {
                ++at; // the commonest byte between tokens, taken alone
                continue;
            }
            const Token token = TokenAt(text, at, ends);
            if (reader.open) {
                at += token.text.size();
                if (!reader.Continue(token.text) || (at < text.size() && !reader.End())) {
                    source.Skip(at);
                    return badKey();
                }
            } else if (!token.text.empty()) {
                ++reader.position;
                at += token.text.size();
                if (at == text.size()) {
                    reader.open = true;
                    if (!reader.Continue(token.text)) return badKey();
                } else if (token.EachCharacterPressed()) {
                    reader.AddEach(token.text);
                } else if (!reader.Add(token.text)) {
                    source.Skip(at);
                    return badKey();
                }
            } else if (text[at] == '\n' && reading.oneLine) {
                source.Skip(at + 1);
                return reader.count > kMostKeys ? InputEnd::TooManyKeys : InputEnd::Line;
            } else {
                comment = text[at] == '#';
                ++at;
                continue;
            }
            if (reader.count > kMostKeys) {
                source.Skip(at);
                return InputEnd::TooManyKeys;
            }
        }
        source.Skip(at);
    }
    if (source.error != 0 || source.utf16) return InputEnd::ReadError;
    if (reader.open && !reader.End()) return InputEnd::BadKey;
    return reader.count > kMostKeys ? InputEnd::TooManyKeys : InputEnd::Input;
}

bool ReadLine(ByteSource& source, std::string& line, std::size_t longest, bool& tooLong) {
    line.clear();
    tooLong = false;
    bool read = false;
    while (source.Fill()) {
        read = true;
        const std::string_view text = source.Next();
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::size_t room = longest - line.size();
        line.append(text.substr(0, std::min(end, room)));
        tooLong = tooLong || end > room;
        if (end < text.size()) {
            source.Skip(end + 1);
            return true;
        }
        source.Skip(text.size());
    }
    return read;
}
