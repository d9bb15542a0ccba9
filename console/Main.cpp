// kalvo-cli [--trace] [--state] [KEY ...]: the calculator driven by key tokens
// from the arguments or standard input, printing events and the seven fields.
#include "CalcState.h"
#include "ConsoleHost.h"
#include "KeyTokens.h"
#include "PostedCommands.h"
#include "Transcript.h"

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

// Reports the first bad token on standard error; false when there is one.
bool CheckTokens(const std::vector<std::string>& tokens) {
    std::vector<KeyPress> presses;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        presses.clear();
        if (ReadKeyToken(tokens[i], presses)) continue;
        ParsedKeys bad;
        bad.badPosition = i + 1;
        bad.badToken = tokens[i];
        std::fputs(FormatBadKey(kProgramName, bad).c_str(), stderr);
        return false;
    }
    return true;
}

// Presses the keys of tokens already checked, reading each token again as it
// comes, so that no list of every key press is kept.
void PressTokens(ConsoleWindow& window, const std::vector<std::string>& tokens, bool trace) {
    std::vector<KeyPress> presses;
    for (const std::string& token : tokens) {
        presses.clear();
        ReadKeyToken(token, presses);
        for (const KeyPress& press : presses) {
            if (window.closed) return;
            if (trace) Print(FormatTraceKey(press));
            PressKey(window, press);
            if (trace) Print(FormatFields(window.fields));
        }
    }
}

void PrintResult(const ConsoleWindow& window, bool state) {
    Print(FormatFields(window.fields));
    if (state) Print(FormatState(calc));
}

// A line at a time; a bad token rejects only its own line.
void RunInteractive(ConsoleWindow& window, const Options& options) {
    StartCalculator(&window);
    PrintResult(window, options.state);
    std::fflush(stdout);
    std::string line;
    while (!window.closed && ReadLine(stdin, line)) {
        const std::vector<std::string> tokens = SplitTokens(line, true);
        if (!CheckTokens(tokens)) continue;
        PressTokens(window, tokens, options.trace);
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
    if (!CheckTokens(tokens)) return kExitBadInput;

    StartCalculator(&window);
    PressTokens(window, tokens, options.trace);
    PrintResult(window, options.state);
    return 0;
}
