// Key tokens: the text form of key presses that the console host reads and
// that every host's driver replays.
//
// A token is a caption of the command table (primary or shifted, exactly as
// printed; "/" also stands for the divide key and a caption's blanks are left
// out, so "last x" is "lastx"), or "@N" with N from 0 to 65535 (that raw code,
// command or not), or "undo" or "redo" (the host commands ID_UNDO and ID_REDO,
// on the hosts that have them), or a run of the characters 0-9, "." and A-F
// that is not a caption, pressed one key per character. A host may accept further tokens of
// its own through a HostTokenReader. Standard C++ only: hosts on every platform
// link this library.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class KeyKind {
    Button,  // a primary caption, or a digit or "." of a digit run: a keypad button
    Command, // a shifted caption, a letter of a digit run, "@N" or a host command: sent as a code
    Host,    // a token that the host's own reader accepted
};

struct KeyPress {
    KeyKind kind;
    int code;         // the command code; for KeyKind::Host, what the host's reader returned
    std::string text; // the key as the trace shows it: the token, or one character of a run
};

// Returns the host's own value for a token it accepts, or nothing for a bad token.
// Consulted only for tokens that are none of the forms above.
using HostTokenReader = std::function<std::optional<int>(std::string_view token)>;

struct ParsedKeys {
    std::vector<KeyPress> presses; // in order; empty when a token was bad
    std::size_t badPosition = 0;   // the first bad token, counting from 1; 0 when all were good
    std::string badToken;
    bool ok() const { return badPosition == 0; }
};

// The blanks between tokens: space, tab, and the line and page ends.
constexpr bool IsKeyBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Splits text into blank-separated tokens. With `comments`, "#" starts a
// comment that runs to the end of the line (key files and standard input).
std::vector<std::string> SplitTokens(std::string_view text, bool comments);

// Appends the key presses of one token; false, with nothing appended, for a
// bad token.
bool ReadKeyToken(std::string_view token, std::vector<KeyPress>& presses,
                  const HostTokenReader& hostTokens = nullptr);

// Checks every token and turns them into key presses. Nothing is pressed here:
// on a bad token the result holds only where it is.
ParsedKeys ParseKeys(const std::vector<std::string>& tokens,
                     const HostTokenReader& hostTokens = nullptr);

// Every command code and raw code fits in 16 bits.
using KeyCode = std::uint16_t;

// What one token presses, found without building anything: the fast form of
// ReadKeyToken for a host that needs only the codes (no host tokens).
struct TokenCodes {
    bool good;     // false: a bad token
    bool digitRun; // one press per character, OneCharacterCode of each
    int code;      // otherwise the one press: a KeyCode, or a host command (IsHostCommand)
};
TokenCodes ReadTokenCodes(std::string_view token);

// A character of a digit run: 0-9, "." or A-F.
constexpr bool IsDigitRunChar(char c) {
    return (c >= '0' && c <= '9') || c == '.' || (c >= 'A' && c <= 'F');
}
// True when every character of `text` is one. No caption of two or more
// characters is such a run, so a digit run read in pieces presses the same keys
// as read whole, and a run of one character presses its caption's key.
bool IsDigitRun(std::string_view text);
// The code of each caption of one character, by that character ("/" among
// them); 0 for the other characters.
extern const std::array<KeyCode, 256> kOneCharacterCodes;
// The code of the caption `c`, or of that character of a digit run; 0 when
// it is neither.
inline KeyCode OneCharacterCode(char c) {
    return kOneCharacterCodes[static_cast<unsigned char>(c)];
}
