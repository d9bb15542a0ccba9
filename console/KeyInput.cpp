#include "KeyInput.h"

#include "HostCommands.h"
#include "Transcript.h"

#include <algorithm>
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

std::string_view TokenAt(std::string_view text, std::size_t from, bool comments) {
    std::size_t to = from;
    while (to < text.size() && !IsKeyBlank(text[to]) && !(comments && text[to] == '#'))
        ++to;
    return text.substr(from, to - from);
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

    void Bad(std::string_view token, std::size_t tokenLength) {
        bad.head = token.substr(0, kLongestShownText + 1);
        bad.length = tokenLength;
        bad.position = position;
    }

    void AddRun(std::string_view run) {
        for (const char c : run)
            keys.codes.push_back(DigitRunCode(c));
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
            AddRun(token);
            return true;
        }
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
                AddRun(piece);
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
        AddRun(carry);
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
            if (!reader.open && IsKeyBlank(text[at]) && !(text[at] == '\n' && reading.oneLine)) {
                ++at; // the commonest byte between tokens, taken alone
                continue;
            }
            const std::string_view token = TokenAt(text, at, reading.comments);
            if (reader.open) {
                at += token.size();
                if (!reader.Continue(token) || (at < text.size() && !reader.End())) {
                    source.Skip(at);
                    return badKey();
                }
            } else if (!token.empty()) {
                ++reader.position;
                at += token.size();
                if (at == text.size()) {
                    reader.open = true;
                    if (!reader.Continue(token)) return badKey();
                } else if (!reader.Add(token)) {
                    source.Skip(at);
                    return badKey();
                }
            } else if (text[at] == '\n' && reading.oneLine) {
                source.Skip(at + 1);
                return keys.Count() > kMostKeys ? InputEnd::TooManyKeys : InputEnd::Line;
            } else {
                comment = text[at] == '#';
                ++at;
                continue;
            }
            if (keys.Count() > kMostKeys) {
                source.Skip(at);
                return InputEnd::TooManyKeys;
            }
        }
        source.Skip(at);
    }
    if (source.error != 0 || source.utf16) return InputEnd::ReadError;
    if (reader.open && !reader.End()) return InputEnd::BadKey;
    return keys.Count() > kMostKeys ? InputEnd::TooManyKeys : InputEnd::Input;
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
