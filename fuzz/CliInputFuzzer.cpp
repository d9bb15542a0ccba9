// libFuzzer target: kalvo-cli's token and line reader. The first byte picks
// the options (bit 0 comments, bit 1 the traced texts, bits 2 to 7 the longest
// line for ReadLine), the rest is standard input. Checks, against the plain
// reading of the key-token library (SplitTokens, ParseKeys): the same presses
// or the same bad token; the same again when the input comes through a file
// descriptor a block at a time; line by line, each line as read (cut to the
// longest, marked too long); and a text per press when traced.
#include "KeyInput.h"
#include "KeyTokens.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Fail(const char* why) {
    std::fprintf(stderr, "cli input fuzzer: %s\n", why);
    std::abort();
}

struct Reading {
    InputEnd end;
    std::vector<KeyCode> codes;
    std::size_t badPosition = 0;
    std::size_t newlines = 0; // in the traced texts
};

Reading ReadAll(ByteSource& source, const KeyReading& options) {
    CheckedKeys keys;
    BadToken bad;
    Reading reading;
    reading.end = ReadKeys(source, options, keys, bad);
    reading.codes.assign(keys.codes.begin(), keys.codes.end());
    if (reading.end == InputEnd::BadKey) reading.badPosition = bad.position;
    for (char c : keys.texts)
        reading.newlines += c == '\n';
    return reading;
}

// Tokens longer than kLongestToken that are no digit run are bad whenever
// they span a block, which the plain reading does not know.
bool HasOverlongToken(const std::vector<std::string>& tokens) {
    for (const std::string& token : tokens)
        if (token.size() > kLongestToken && !IsDigitRun(token)) return true;
    return false;
}

void CheckLines(std::string_view text, std::size_t longest) {
    ByteSource source(text);
    std::string line;
    bool tooLong = false;
    std::size_t at = 0;
    while (ReadLine(source, line, longest, tooLong)) {
        if (at >= text.size()) Fail("a line after the end of the input");
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view whole = text.substr(at, end - at);
        if (line != whole.substr(0, longest) || tooLong != (whole.size() > longest))
            Fail("a line not as typed");
        at = end + 1;
    }
    if (at < text.size()) Fail("lines left unread");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool comments = (data[0] & 1) != 0;
    const KeyReading options{false, comments, (data[0] & 2) != 0};
    const std::size_t longest = 1 + (data[0] >> 2) * 7;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    ByteSource inMemory(text);
    const Reading read = ReadAll(inMemory, options);
    if (options.keepTexts && read.end == InputEnd::Input && read.newlines != read.codes.size())
        Fail("not one traced text per press");

    const std::vector<std::string> tokens = SplitTokens(text, comments);
    if (!HasOverlongToken(tokens)) {
        const ParsedKeys parsed = ParseKeys(tokens);
        if (parsed.ok()) {
            if (read.end != InputEnd::Input) Fail("good keys refused");
            if (read.codes.size() != parsed.presses.size()) Fail("a different number of presses");
            for (std::size_t i = 0; i < read.codes.size(); ++i)
                if (read.codes[i] != parsed.presses[i].code) Fail("a different press");
        } else if (read.end != InputEnd::BadKey || read.badPosition != parsed.badPosition) {
            Fail("a bad token not found where it is");
        }

        // The same through a descriptor, a block at a time, unless the start
        // is one that only a descriptor's first block checks.
        if (!text.starts_with("\xEF\xBB\xBF")) {
            const int file = memfd_create("kalvo-cli-input", 0);
            if (file < 0 ||
                write(file, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
                lseek(file, 0, SEEK_SET) != 0)
                Fail("no memory file");
            auto fromFile = std::make_unique<ByteSource>(file);
            const Reading blocks = ReadAll(*fromFile, options);
            close(file);
            if (!fromFile->utf16 && (blocks.end != read.end || blocks.codes != read.codes ||
                                     blocks.badPosition != read.badPosition))
                Fail("blocks read otherwise than the whole");
        }
    }

    // A line at a time, as --stream reads: every line ends, the input ends.
    ByteSource lines(text);
    const KeyReading lineOptions{true, true, options.keepTexts};
    for (std::size_t count = 0; count <= text.size(); ++count) {
        const Reading line = ReadAll(lines, lineOptions);
        if (line.end == InputEnd::Input) break;
        if (line.end != InputEnd::Line && line.end != InputEnd::BadKey)
            Fail("a line ended otherwise");
        if (count == text.size()) Fail("more lines than bytes");
    }

    CheckLines(text, longest);
    return 0;
}
