// kalvo-cli [OPTION]... [KEY]...: the calculator driven by key tokens from the
// arguments or standard input, printing events and the seven fields.
#include "Arguments.h"
#include "CommandLine.h"
#include "ConsoleHost.h"
#include "KeyInput.h"
#include "KeyTokens.h"
#include "PostedCommands.h"
#include "Transcript.h"
#include "kalvo/Calculator.h"
#include "kalvo/Commands.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <deque>
#include <new>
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
constexpr int kExitBadKeys = kExitBadCommandLine; // a bad key or a bad command line
constexpr int kExitInputFailed = 3;               // standard input not read, or refused
constexpr int kExitOutputFailed = 4;
constexpr int kExitMemoryFailed = 5; // --memory's file could not be written
constexpr int kStandardInput = 0;
// A line typed at the terminal; longer ones are not run. A terminal's line
// buffer keeps 4,095 bytes of a line and silently drops the rest, so a line
// that fills it may have been cut short.
constexpr std::size_t kLongestTypedLine = 4094;
constexpr std::size_t kHelpWidth = 76;

#ifdef _WIN32
constexpr std::string_view kEndOfInputKey = "Ctrl-Z and Enter";
#else
constexpr std::string_view kEndOfInputKey = "Ctrl-D";
#endif

constexpr std::string_view kUsage =
    "usage: kalvo-cli [OPTION]... [KEY]...\n"
    "Runs the Kalvo calculator on key tokens and prints what its window shows:\n"
    "each event as it happens, then the seven fields.\n"
    "\n"
    "The keys come from the arguments, or else from standard input, separated\n"
    "by blanks; on standard input \"#\" starts a comment. Every key is checked\n"
    "before the first is pressed. With no keys and a terminal, kalvo-cli runs a\n"
    "line at a time (type \"help\" there for the keys).\n"
    "\n"
    "  --trace     print each key and the fields after it\n"
    "  --state     print the engine's state after the fields\n"
    "  --memory FILE  start from the calculator's memory in FILE (none there:\n"
    "              from the start) and write it back there at the end\n"
    "  --stream    run standard input a line at a time as it arrives, each line\n"
    "              checked whole first; print the fields at the start and after\n"
    "              each line that holds keys; a bad line ends the run\n"
    "  -h, --help  print this help and exit\n"
    "  --version   print the version and exit\n"
    "  --          end the options: every later argument is keys\n"
    "\n"
    "Exit status: 0 done; 2 a bad key or option; 3 standard input could not be\n"
    "read or was refused (UTF-16 text; more than 16777216 key presses, or with\n"
    "--stream in one line; out of memory); 4 the output could not be written;\n"
    "5 the memory could not be written.\n";

struct Options {
    bool trace = false;
    bool state = false;
    bool stream = false;
    bool help = false;
    bool version = false;
    bool keysFromArguments = false;
    std::string memory; // --memory's file, or ""
    std::string keys;   // the key arguments, one after another with a blank between
};

int outputError = 0; // errno of the first failed write to standard output

void Print(std::string_view text) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() && outputError == 0)
        outputError = errno != 0 ? errno : EIO;
}

// False once any write to standard output has failed.
bool FlushOutput() {
    if (std::fflush(stdout) != 0 && outputError == 0) outputError = errno != 0 ? errno : EIO;
    if (std::ferror(stdout) && outputError == 0) outputError = EIO;
    return outputError == 0;
}

bool CloseOutput() {
    const bool flushed = FlushOutput();
    if (std::fclose(stdout) != 0 && outputError == 0) outputError = errno != 0 ? errno : EIO;
    return flushed && outputError == 0;
}

// Standard error takes no buffer, so what standard output holds goes first.
void PrintError(std::string_view text) {
    FlushOutput();
    std::fwrite(text.data(), 1, text.size(), stderr);
}

void Complain(std::string_view message) {
    std::string line(kProgramName);
    line += ": ";
    line += message;
    line += '\n';
    PrintError(line);
}

std::string Described(std::string_view what, int error) {
    return std::string(what) + ": " + std::strerror(error);
}

bool StdinIsTerminal() {
#ifdef _WIN32
    return _isatty(kStandardInput) != 0;
#else
    return isatty(kStandardInput) != 0;
#endif
}

// Options may come anywhere before "--". "-" alone is the subtract key.
bool IsOption(std::string_view argument) {
    return argument.size() > 1 && argument[0] == '-' && !IsKeyBlank(argument[1]);
}

// False, with the message printed, for an unknown option.
bool ReadOptions(const std::vector<std::string>& arguments, Options& options) {
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && IsOption(argument)) {
            if (argument == "--trace") {
                options.trace = true;
            } else if (argument == "--state") {
                options.state = true;
            } else if (argument == "--stream") {
                options.stream = true;
            } else if (argument == "--memory" || argument.starts_with("--memory=")) {
                const bool joined = argument != "--memory";
                if (!joined && i + 1 == arguments.size()) {
                    Complain("--memory needs a file\nTry 'kalvo-cli --help' for the options.");
                    return false;
                }
                options.memory = joined ? argument.substr(9) : arguments[++i];
            } else if (IsHelpOption(argument)) {
                options.help = true;
            } else if (IsVersionOption(argument)) {
                options.version = true;
            } else {
                PrintError(UnknownOptionText(kProgramName, argument));
                return false;
            }
        } else {
            options.keysFromArguments = true;
            options.keys += argument;
            options.keys += ' ';
        }
    }
    return true;
}

// The key tokens, wrapped: the captions of the keypad's buttons, then those
// that alt gives them.
std::string HelpText() {
    std::string text = "Type keys separated by blanks and press Enter: the line runs only when\n"
                       "every key in it is good. A key is a caption (below; \"/\" also stands\n"
                       "for the divide key), a run of 0-9, \".\" and A-F (a key for each), @N\n"
                       "for the command code N (0 to 65535), or undo or redo (a key press back\n"
                       "or forward again). \"#\" starts a comment.\n";
    for (const bool primary : {true, false}) {
        std::string line = primary ? "keypad:" : "with alt:";
        for (const Command& command : AllCommands()) {
            if (IsPrimaryCode(command.code) != primary || *command.caption == '\0') continue;
            std::string token;
            for (const char* c = command.caption; *c != '\0'; ++c)
                if (*c != ' ') token += *c;
            if (line.size() + 1 + token.size() > kHelpWidth) {
                text += line + '\n';
                line = "  ";
            }
            line += ' ' + token;
        }
        text += line + '\n';
    }
    text += "help shows this; quit leaves, as does the end of input (" +
            std::string(kEndOfInputKey) + ").\n";
    return text;
}

bool memoryFailed = false; // --memory's file could not be written

void SayOfMemory(const std::string& said) {
    if (!said.empty()) Complain(said);
}

// Writes --memory's file when the state changed; says once when it cannot.
void KeepMemory(ConsoleWindow& window) {
    if (!window.memory) return;
    const std::string said = window.memory->Keep(window.kept);
    if (said.empty()) return;
    Complain(said);
    memoryFailed = true;
}

void PrintResult(ConsoleWindow& window, bool state) {
    Print(FormatFields(FieldsOf(window)));
    if (state) Print(SnapshotText(TakeSnapshot()));
}

// Runs `press` on every code in order, the host presses in their places,
// until the window closes.
template <typename Press>
void PressEach(const ConsoleWindow& window, const CheckedKeys& keys, Press press) {
    // Walked rather than indexed: a deque's index costs more than a key's own work.
    auto code = keys.codes.begin();
    auto pressCodes = [&](std::deque<KeyCode>::const_iterator end) {
        for (; code != end && !window.closed; ++code)
            press(*code);
    };
    for (const HostPress& host : keys.hostPresses) {
        pressCodes(keys.codes.begin() + static_cast<std::ptrdiff_t>(host.before));
        if (!window.closed) press(host.code);
    }
    pressCodes(keys.codes.end());
}

void PressKeys(ConsoleWindow& window, const CheckedKeys& keys, bool trace) {
    if (!trace) return PressEach(window, keys, [&](int code) { PressKey(window, code); });
    std::size_t textAt = 0;
    PressEach(window, keys, [&](int code) {
        const std::size_t end = keys.texts.find('\n', textAt);
        Print(FormatTraceKey(std::string_view(keys.texts).substr(textAt, end - textAt)));
        textAt = end + 1;
        PressKey(window, code);
        Print(FormatFields(FieldsOf(window)));
    });
}

// Reports why reading stopped short; the exit status for it.
int ReportInputEnd(InputEnd end, const ByteSource& source, const BadToken& bad,
                   std::string_view where) {
    std::string message(where);
    switch (end) {
    case InputEnd::BadKey:
        Complain(message + FormatBadToken(bad.head, bad.length, bad.position));
        return kExitBadKeys;
    case InputEnd::TooManyKeys:
        Complain(message + "input refused: more than " + std::to_string(kMostKeys) +
                 " key presses" + (where.empty() ? " (--stream runs endless input)" : ""));
        return kExitInputFailed;
    case InputEnd::ReadError:
        if (source.utf16) {
            Complain("cannot read input: it is UTF-16 text; keys must be UTF-8 or ASCII");
        } else {
            Complain(Described("cannot read input", source.error));
        }
        return kExitInputFailed;
    case InputEnd::Line:
    case InputEnd::Input:
        break;
    }
    return 0;
}

// Every key checked first, then all pressed, then the fields.
int RunKeys(ConsoleWindow& window, const Options& options) {
    ByteSource source =
        options.keysFromArguments ? ByteSource(options.keys) : ByteSource(kStandardInput);
    const KeyReading reading{false, !options.keysFromArguments, options.trace};
    CheckedKeys keys;
    BadToken bad;
    const InputEnd end = ReadKeys(source, reading, keys, bad);
    if (end != InputEnd::Input) return ReportInputEnd(end, source, bad, "");
    window.undoable = window.undoable || !keys.hostPresses.empty();
    SayOfMemory(StartConsole(window));
    PressKeys(window, keys, options.trace);
    PrintResult(window, options.state);
    return 0;
}

// A line at a time as it arrives, each checked whole first; a bad line ends it.
int RunStream(ConsoleWindow& window, const Options& options) {
    ByteSource source(kStandardInput);
    const KeyReading reading{true, true, options.trace};
    CheckedKeys keys;
    BadToken bad;
    window.undoable = true;
    SayOfMemory(StartConsole(window));
    PrintResult(window, options.state);
    for (std::size_t line = 1; !window.closed && FlushOutput(); ++line) {
        const InputEnd end = ReadKeys(source, reading, keys, bad);
        if (end != InputEnd::Line && end != InputEnd::Input)
            return ReportInputEnd(end, source, bad, "line " + std::to_string(line) + ": ");
        if (keys.Count() != 0) {
            PressKeys(window, keys, options.trace);
            PrintResult(window, options.state);
            KeepMemory(window);
        }
        if (end == InputEnd::Input) break;
    }
    return 0;
}

// At a terminal: a line at a time; a bad line is refused alone.
int RunInteractive(ConsoleWindow& window, const Options& options) {
    PrintError(VersionLine(kProgramName) +
               ": type keys and Enter; \"help\" lists the keys, \"quit\" leaves.\n");
    ByteSource source(kStandardInput);
    const KeyReading reading{false, true, options.trace};
    CheckedKeys keys;
    BadToken bad;
    std::string line;
    window.undoable = true;
    SayOfMemory(StartConsole(window));
    PrintResult(window, options.state);
    while (!window.closed && FlushOutput()) {
        PrintError("kalvo> ");
        bool tooLong = false;
        if (!ReadLine(source, line, kLongestTypedLine, tooLong)) {
            PrintError("\n");
            if (source.error == 0 && !source.utf16) break;
            return ReportInputEnd(InputEnd::ReadError, source, bad, "");
        }
        if (tooLong) {
            Complain("line of more than " + std::to_string(kLongestTypedLine) +
                     " bytes: line not run");
            continue;
        }
        const std::vector<std::string> words = SplitTokens(line, true);
        if (words == std::vector<std::string>{"quit"}) break;
        if (words == std::vector<std::string>{"help"}) {
            Print(HelpText());
            continue;
        }
        ByteSource lineSource(line);
        const InputEnd end = ReadKeys(lineSource, reading, keys, bad);
        if (end == InputEnd::BadKey) {
            Complain(FormatBadToken(bad.head, bad.length, bad.position) + ": line not run");
            continue;
        }
        if (end == InputEnd::TooManyKeys) {
            Complain("more than " + std::to_string(kMostKeys) + " key presses: line not run");
            continue;
        }
        if (keys.Count() == 0) continue;
        PressKeys(window, keys, options.trace);
        PrintResult(window, options.state);
        KeepMemory(window);
    }
    return 0;
}

int Run(const std::vector<std::string>& arguments) {
    Options options;
    if (!ReadOptions(arguments, options)) return kExitBadKeys;
    ConsoleWindow window;
    window.print = Print;
    ContinuousMemory memory(options.memory, StateFolder::Existing, false);
    if (memory.On()) {
        window.memory = &memory;
        window.undoable = true;
    }
    int status = 0;
    if (options.help) {
        Print(kUsage);
    } else if (options.version) {
        Print(VersionLine(kProgramName) + "\n");
    } else if (options.stream && options.keysFromArguments) {
        Complain("--stream reads standard input: give no keys as arguments");
        status = kExitBadKeys;
    } else if (options.stream) {
        status = RunStream(window, options);
    } else if (!options.keysFromArguments && StdinIsTerminal()) {
        status = RunInteractive(window, options);
    } else {
        status = RunKeys(window, options);
    }
    KeepMemory(window);
    if (memoryFailed && status == 0) status = kExitMemoryFailed;
    if (!CloseOutput()) {
        Complain(Described("cannot write output", outputError));
        if (status == 0) status = kExitOutputFailed;
    }
    return status;
}

} // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // The same bytes on every platform: lines end in "\n" alone, and a Ctrl-Z
    // in the input is a byte like another.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(kStandardInput, _O_BINARY);
#endif
#ifdef __cpp_exceptions
    try {
        return Run(Utf8Arguments(argc, argv));
    } catch (const std::bad_alloc&) {
        std::fputs("kalvo-cli: out of memory\n", stderr);
        return kExitInputFailed;
    }
#else
    return Run(Utf8Arguments(argc, argv)); // built without exceptions, running out of memory aborts
#endif
}
