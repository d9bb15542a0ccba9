// kalvo-cli [--trace] [--state] [KEY ...]: the calculator driven by key tokens
// from the arguments or standard input, printing events and the seven fields.
#include "CalcState.h"
#include "ConsoleHost.h"
#include "KeyScript.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

constexpr std::string_view kProgramName = "kalvo-cli";
constexpr int kExitBadInput = 2;

struct Options {
    bool trace = false;
    bool state = false;
    bool keysFromArguments = false;
    std::vector<std::string> tokens; // from the arguments
};

bool StdinIsTerminal() {
#ifdef _WIN32
    return _isatty(_fileno(stdin)) != 0;
#else
    return isatty(fileno(stdin)) != 0;
#endif
}

void Print(const std::string& text) {
    std::fputs(text.c_str(), stdout);
}

void PrintUsage() {
    std::fputs("usage: kalvo-cli [--trace] [--state] [KEY ...]\n", stderr);
}

// False for an unknown option. Keys never begin with "--".
bool ReadOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        if (argument == "--trace") {
            options.trace = true;
        } else if (argument == "--state") {
            options.state = true;
        } else if (argument.starts_with("--")) {
            return false;
        } else {
            options.keysFromArguments = true;
            for (std::string& token : SplitTokens(argument, false))
                options.tokens.push_back(std::move(token));
        }
    }
    return true;
}

std::string ReadAll(std::FILE* in) {
    std::string text;
    char buffer[4096];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        text.append(buffer, count);
    return text;
}

// Reads one line without its end; false at the end of input.
bool ReadLine(std::FILE* in, std::string& line) {
    line.clear();
    int c;
    while ((c = std::fgetc(in)) != EOF && c != '\n')
        line += static_cast<char>(c);
    return c != EOF || !line.empty();
}

void PressKeys(ConsoleWindow& window, const std::vector<KeyPress>& presses, bool trace) {
    for (const KeyPress& press : presses) {
        if (window.closed) break;
        if (trace) Print(FormatTraceKey(press));
        PressKey(window, press);
        if (trace) Print(FormatFields(window.fields));
    }
}

void PrintResult(const ConsoleWindow& window, bool state) {
    Print(FormatFields(window.fields));
    if (state) Print(FormatState(calc));
}

// A line at a time; a bad token rejects only its own line.
void RunInteractive(ConsoleWindow& window, const Options& options) {
    StartCalculator(window);
    PrintResult(window, options.state);
    std::fflush(stdout);
    std::string line;
    while (!window.closed && ReadLine(stdin, line)) {
        ParsedKeys parsed = ParseKeys(SplitTokens(line, true));
        if (!parsed.ok()) {
            std::fputs(FormatBadKey(kProgramName, parsed).c_str(), stderr);
            continue;
        }
        PressKeys(window, parsed.presses, options.trace);
        PrintResult(window, options.state);
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // The same bytes on every platform: lines end in "\n" alone.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    Options options;
    if (!ReadOptions(argc, argv, options)) {
        PrintUsage();
        return kExitBadInput;
    }

    ConsoleWindow window;
    if (!options.keysFromArguments && StdinIsTerminal()) {
        RunInteractive(window, options);
        return 0;
    }

    const std::vector<std::string> tokens =
        options.keysFromArguments ? options.tokens : SplitTokens(ReadAll(stdin), true);
    ParsedKeys parsed = ParseKeys(tokens);
    if (!parsed.ok()) {
        std::fputs(FormatBadKey(kProgramName, parsed).c_str(), stderr);
        return kExitBadInput;
    }

    StartCalculator(window);
    PressKeys(window, parsed.presses, options.trace);
    PrintResult(window, options.state);
    return 0;
}
