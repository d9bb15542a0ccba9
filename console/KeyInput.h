// Key tokens read from standard input a block at a time and checked as they
// come. Only the codes of the checked presses are kept (two bytes a press, and
// their texts only for a trace), so the memory taken grows with the keys, not
// with their text, and a token may be longer than any block.
#pragma once

#include "KeyTokens.h"

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

// Input of more key presses than this is refused whole (with --stream: a line).
constexpr std::size_t kMostKeys = std::size_t{1} << 24;
// A token other than a digit run is at most this long; beyond it, it is bad.
constexpr std::size_t kLongestToken = 4096;

// Bytes from a file descriptor, or from text already in memory.
class ByteSource {
  public:
    explicit ByteSource(int descriptor);
    explicit ByteSource(std::string_view text);

    // Makes bytes available at Next(); false at the end of the input or on an
    // error. The first bytes of a descriptor's input are checked: a UTF-8 byte
    // order mark is skipped, UTF-16 text is refused.
    bool Fill();
    std::string_view Next() const { return {at, static_cast<std::size_t>(end - at)}; }
    void Skip(std::size_t count) { at += count; }

    int error = 0;      // errno of a failed read
    bool utf16 = false; // the input began as UTF-16 text

  private:
    int descriptor;
    bool started = false;
    bool ended = false;
    const char* at;
    const char* end;
    char block[65536];
};

// A host command ("undo", "redo") among the keys: pressed before codes[before].
struct HostPress {
    std::size_t before;
    int code;
};

struct CheckedKeys {
    std::deque<KeyCode> codes;
    std::vector<HostPress> hostPresses; // in order
    std::string texts; // when asked for: each press's text as the trace shows it, then "\n"
    std::size_t Count() const { return codes.size() + hostPresses.size(); }
};

enum class InputEnd {
    Line,        // a line ended (reading one line)
    Input,       // the input ended
    BadKey,      // a bad token, described in BadToken
    TooManyKeys, // more than kMostKeys presses
    ReadError,   // see ByteSource::error and utf16
};

struct BadToken {
    std::string head; // the first bytes of the token
    std::size_t length = 0;
    std::size_t position = 0; // counting from 1 among the tokens read
};

struct KeyReading {
    bool oneLine;   // stop at the end of a line
    bool comments;  // "#" starts a comment that runs to the end of the line
    bool keepTexts; // keep each press's text as well
};

// Reads tokens from `source` into `keys` (emptied first) to the end of the
// input, or of the line. Stops at the first bad token; reading one line, the
// rest of that line is skipped.
InputEnd ReadKeys(ByteSource& source, const KeyReading& reading, CheckedKeys& keys, BadToken& bad);

// Reads one line, without its end, of at most `longest` bytes (the rest of a
// longer one is skipped and `tooLong` set); false at the end of the input or
// on an error.
bool ReadLine(ByteSource& source, std::string& line, std::size_t longest, bool& tooLong);
