// libFuzzer target: the command-line reader that kalvo and kalvo-term share
// (ReadPlainCommandLine). The input is the arguments, each ended by a NUL byte
// as in argv (the last needs none). Checks: the program goes on with nothing
// printed, or prints the help or the version to standard output with status
// 0, or refuses with status 2 and two lines on standard error and nothing on
// standard output; the complaint is well-formed UTF-8 with no control
// character but its two line ends, and the argument it shows reads back as
// one of the arguments given (its start, when it was shortened).
#include "CommandLine.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kProgram = "kalvo-term";
constexpr std::string_view kUsage = "usage: kalvo-term [--help] [--version]\n";
constexpr std::string_view kHint = "Try 'kalvo-term --help' for the options.\n";
constexpr std::string_view kShortened = "...";

void Fail(const char* why) {
    std::fprintf(stderr, "command line fuzzer: %s\n", why);
    std::abort();
}

struct Reading {
    bool goesOn;
    int status;
    std::string out, err;
};

// A stream's text, from an in-memory stream that stands in for it.
class Captured {
  public:
    explicit Captured(FILE*& stream) : stream(stream), kept(stream) {
        stream = open_memstream(&text, &size);
        if (!stream) Fail("no memory stream");
    }
    ~Captured() { std::free(text); }
    std::string Take() {
        std::fclose(stream);
        stream = kept;
        return {text, size};
    }

  private:
    FILE*& stream;
    FILE* kept;
    char* text = nullptr;
    std::size_t size = 0;
};

// glibc's standard streams are variables that a program may set: the reader
// prints into memory, while the sanitizers still report on file descriptor 2.
Reading Read(const std::vector<std::string>& arguments) {
    Reading reading{false, -1, {}, {}};
    Captured out(stdout), err(stderr);
    reading.goesOn = ReadPlainCommandLine(kProgram, kUsage, arguments, reading.status);
    reading.out = out.Take();
    reading.err = err.Take();
    return reading;
}

// Whether `text` is well-formed UTF-8 holding no C0 or C1 control and no
// DEL, line ends apart.
bool SafeOnATerminal(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t size = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if (lead >= 0x80 && (lead < 0xC2 || lead > 0xF4)) return false;
        if (at + size > text.size()) return false;
        char32_t code = size == 1 ? lead : lead & (0x7F >> size);
        for (std::size_t k = 1; k < size; ++k) {
            const auto next = static_cast<unsigned char>(text[at + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = code << 6 | (next & 0x3F);
        }
        if ((code < 0x20 && code != '\n') || (code >= 0x7F && code < 0xA0) || code > 0x10FFFF ||
            (code >= 0xD800 && code <= 0xDFFF))
            return false;
        at += size;
    }
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The bytes that a shown text stands for: "\\" for a backslash, "\xHH" for a
// byte, anything else as it is.
std::string Unescaped(std::string_view shown) {
    std::string bytes;
    for (std::size_t at = 0; at < shown.size(); ++at) {
        if (shown[at] != '\\') {
            bytes += shown[at];
        } else if (at + 1 < shown.size() && shown[at + 1] == '\\') {
            bytes += '\\';
            ++at;
        } else if (at + 3 < shown.size() && shown[at + 1] == 'x' && HexDigit(shown[at + 2]) >= 0 &&
                   HexDigit(shown[at + 3]) >= 0) {
            bytes += static_cast<char>(HexDigit(shown[at + 2]) * 16 + HexDigit(shown[at + 3]));
            at += 3;
        } else {
            Fail("a backslash that stands for nothing");
        }
    }
    return bytes;
}

// The complaint, whose argument is one of `arguments`.
void CheckComplaint(const Reading& reading, const std::vector<std::string>& arguments) {
    if (reading.goesOn || reading.status != kExitBadCommandLine) Fail("refused, not with status 2");
    if (!reading.out.empty()) Fail("a complaint on standard output");
    if (!SafeOnATerminal(reading.err)) Fail("a complaint unsafe on a terminal");
    const std::size_t end = reading.err.find('\n');
    if (end == std::string::npos || reading.err.substr(end + 1) != kHint)
        Fail("a complaint that is not one line and the hint");
    const std::string line = reading.err.substr(0, end);
    const std::string start = std::string(kProgram) + ": ";
    const std::size_t open = line.find('\'');
    const std::size_t close = line.rfind('\'');
    const std::string what = line.substr(0, open);
    if (what != start + "unknown option " && what != start + "unexpected argument ")
        Fail("a complaint that says neither what nor which");
    if (close == open ||
        (close + 1 != line.size() && line.substr(close) != "': it takes no arguments"))
        Fail("a complaint whose argument is not quoted");
    std::string shown = line.substr(open + 1, close - open - 1);
    const bool shortened = shown.ends_with(kShortened);
    if (shortened) shown.resize(shown.size() - kShortened.size());
    const std::string bytes = Unescaped(shown);
    for (const std::string& argument : arguments)
        if (shortened ? argument.size() > bytes.size() && argument.starts_with(bytes)
                      : argument == bytes)
            return;
    Fail("the complaint shows no argument given");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> arguments;
    for (std::size_t at = 0; at < input.size();) {
        std::size_t end = input.find('\0', at);
        if (end == std::string_view::npos) end = input.size();
        arguments.emplace_back(input.substr(at, end - at));
        at = end + 1;
    }

    const Reading reading = Read(arguments);
    if (reading.goesOn) {
        if (!reading.out.empty() || !reading.err.empty()) Fail("printed, yet goes on");
    } else if (reading.err.empty()) {
        if (reading.status != 0) Fail("help or version, not with status 0");
        if (reading.out != kUsage && reading.out != VersionLine(kProgram) + "\n")
            Fail("printed neither the help nor the version");
    } else {
        CheckComplaint(reading, arguments);
    }
    return 0;
}
