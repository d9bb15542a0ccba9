// kalvo-cli as a process: arguments and standard input, trace and state output,
// refused tokens and options, failures to read and write, the terminal, memory.
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// What a child had as its standard input, output and error: descriptors of
// the test's, or kClosed.
constexpr int kClosed = -1;
struct Streams {
    std::array<int, 3> descriptors{kClosed, kClosed, kClosed};
    bool defaultPipeSignal = true; // else SIGPIPE stays ignored, as the test has it
};

struct Exit {
    int status = -1; // the exit status, or -1 when killed
    int signal = 0;  // the signal that killed it
    long peakKilobytes = 0;
};

// The test writes to pipes that may be closed; kalvo-cli gets the default action back.
[[maybe_unused]] const bool kPipeSignalIgnored = std::signal(SIGPIPE, SIG_IGN) != SIG_ERR;

// Starts kalvo-cli with `arguments` on `streams`; -1 when it could not start.
pid_t StartCli(const std::vector<std::string>& arguments, const Streams& streams) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int k = 0; k < 3; ++k) {
        if (streams.descriptors[k] == kClosed) {
            posix_spawn_file_actions_addclose(&actions, k);
        } else {
            posix_spawn_file_actions_adddup2(&actions, streams.descriptors[k], k);
        }
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    if (streams.defaultPipeSignal) sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> argv{const_cast<char*>(KALVO_CLI)};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, KALVO_CLI, &actions, &attributes, argv.data(), environ) != 0) pid = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

Exit WaitForCli(pid_t pid) {
    Exit exit;
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return exit;
    if (WIFEXITED(status)) exit.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) exit.signal = WTERMSIG(status);
    exit.peakKilobytes = usage.ru_maxrss;
    return exit;
}

// A folder of its own for a child's files, removed with what it holds.
class TempFolder {
  public:
    TempFolder() {
        char name[] = "/tmp/kalvo-cli-test-XXXXXX";
        if (mkdtemp(name)) path = name;
    }
    ~TempFolder() {
        for (const std::string& file : files)
            std::remove(file.c_str());
        rmdir(path.c_str());
    }
    std::string File(const std::string& name) {
        files.push_back(path + "/" + name);
        return files.back();
    }

  private:
    std::string path;
    std::vector<std::string> files;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int Open(const std::string& path, int flags) {
    return open(path.c_str(), flags | O_CLOEXEC, 0600);
}

struct CliRun {
    std::string out;
    std::string err;
    Exit exit;
};

// Runs kalvo-cli with `arguments` and `input` on its standard input, its
// output and errors gathered in files.
CliRun RunCli(const std::vector<std::string>& arguments, const std::string& input = "") {
    TempFolder folder;
    const std::string in = folder.File("in"), out = folder.File("out"), err = folder.File("err");
    std::ofstream(in, std::ios::binary) << input;
    Streams streams;
    streams.descriptors = {Open(in, O_RDONLY), Open(out, O_WRONLY | O_CREAT | O_TRUNC),
                           Open(err, O_WRONLY | O_CREAT | O_TRUNC)};
    CliRun run;
    run.exit = WaitForCli(StartCli(arguments, streams));
    for (const int descriptor : streams.descriptors)
        close(descriptor);
    run.out = ReadFile(out);
    run.err = ReadFile(err);
    return run;
}

// Runs kalvo-cli with a terminal as its standard input, output and error,
// typing `input` into it first, and returns everything the terminal showed.
// Then each of `lines` is typed once kalvo-cli prompts for it, so that the
// terminal's line buffer holds one line at a time, and Ctrl-D after the last.
// The terminal echoes nothing and passes the output as it is written.
CliRun RunCliOnTerminal(const std::string& input, const std::vector<std::string>& lines = {}) {
    CliRun run;
    const int terminal = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0) return run;
    const int side = Open(ptsname(terminal), O_RDWR | O_NOCTTY);
    termios settings{};
    tcgetattr(side, &settings);
    settings.c_lflag &= ~(ECHO | ECHONL);
    settings.c_oflag &= ~OPOST;
    tcsetattr(side, TCSANOW, &settings);
    // The terminal holds the typed lines until the program reads them.
    if (write(terminal, input.data(), input.size()) == static_cast<ssize_t>(input.size())) {
        Streams streams;
        streams.descriptors = {side, side, side};
        const pid_t pid = StartCli({}, streams);
        close(side);
        std::size_t typed = 0;
        char buffer[4096];
        ssize_t count;
        // Once the program has ended, reading gives EIO.
        while ((count = read(terminal, buffer, sizeof buffer)) > 0 ||
               (count < 0 && errno == EINTR)) {
            if (count <= 0) continue;
            run.out.append(buffer, count);
            if (lines.empty() || typed > lines.size() || !run.out.ends_with("kalvo> ")) continue;
            const std::string line = typed < lines.size() ? lines[typed] + "\n" : "\x04";
            ++typed;
            if (write(terminal, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
                break;
        }
        run.exit = WaitForCli(pid);
    } else {
        close(side);
    }
    close(terminal);
    return run;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string Describe(const std::vector<std::string>& arguments, const std::string& input) {
    std::string text = "arguments:";
    for (const std::string& argument : arguments)
        text += " [" + argument + "]";
    return text + "\nstdin: [" + input.substr(0, 200) + "]";
}

const std::string kZero = "\"0.0000              \"";

std::string Fields(const std::string& y, const std::string& x) {
    return "ALT \"\"\nANGLE \"DEG\"\nBASE \"DEC\"\nT " + kZero + "\nZ " + kZero + "\nY " + y +
           "\nX " + x + "\n";
}

TEST(CliKeys, ArgumentsAndStandardInput) {
    struct Case {
        std::vector<std::string> arguments;
        std::string input;
        std::string y, x;
    };
    const Case cases[] = {
        {{"5", "enter", "3"}, "", "Y \"5.0000              \"", "X \"3\""},
        {{"5 enter", "3"}, "", "Y \"5.0000              \"", "X \"3\""},
        {{}, "5\nenter # 7 8\n\t3\n", "Y \"5.0000              \"", "X \"3\""},
        {{},
         "\xEF\xBB\xBF"
         "5 enter 3",
         "Y \"5.0000              \"",
         "X \"3\""},                                     // a BOM
        {{"4"}, "9 enter", "Y " + kZero, "X \"4\""},     // arguments win over standard input
        {{""}, "9", "Y " + kZero, "X " + kZero},         // a blank argument is no keys, not stdin
        {{"--", "-", "5"}, "", "Y " + kZero, "X \"5\""}, // "--" ends the options
        {{"5#", "6"}, "", "", ""},                       // no comments in arguments
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c.arguments, c.input));
        CliRun run = RunCli(c.arguments, c.input);
        if (c.x.empty()) {
            EXPECT_NE(run.exit.status, 0);
            continue;
        }
        EXPECT_EQ(run.exit.status, 0);
        EXPECT_EQ(run.err, "");
        std::vector<std::string> lines = Lines(run.out);
        ASSERT_EQ(lines.size(), 7u) << run.out;
        EXPECT_EQ(lines[5], c.y);
        EXPECT_EQ(lines[6], c.x);
    }
}

// Token spellings that must press the same keys.
TEST(CliKeys, EquivalentTokens) {
    const std::pair<std::string, std::string> pairs[] = {
        {"6 enter 3 /", "6 enter 3 \xC3\xB7"},
        {"6 enter 3 /", "6 enter 3 @1032"},
        {"2 enter 3 + lastx", "2 enter 3 + @1035"},
        {"4 x^2", "4 @1103"},
        {"12.5 enter", "1 2 . 5 enter"},
        {"hex 1F0A", "hex 1 F 0 A"},
        {"hex 1F0A", "hex 1 @1127 0 @1121"},
        {"1 @1024", "1 @0001024"},
    };
    for (const auto& [a, b] : pairs) {
        SCOPED_TRACE(a + "  vs  " + b);
        CliRun first = RunCli({a});
        EXPECT_EQ(first.exit.status, 0);
        EXPECT_EQ(first.out, RunCli({b}).out);
    }
}

// Standard input is read a block at a time: tokens across blocks, and digit
// runs longer than a block, press what they press in one piece.
TEST(CliKeys, TokensAcrossBlocks) {
    const std::pair<std::string, std::string> pairs[] = {
        {std::string(65533, ' ') + "5 enter 3 +", "5 enter 3 +"},
        {std::string(65534, ' ') + "enter 1", "enter 1"},
        {"5 " + std::string(200000, '1') + " +", "5 " + std::string(40, '1') + " +"},
        {"hex " + std::string(70000, 'F') + "\n", "hex " + std::string(40, 'F')},
    };
    for (const auto& [a, b] : pairs) {
        SCOPED_TRACE(b);
        CliRun first = RunCli({}, a);
        EXPECT_EQ(first.exit.status, 0) << first.err;
        EXPECT_EQ(first.out, RunCli({}, b).out);
    }
}

TEST(CliKeys, ShiftedCaptionLeavesAltAlone) {
    std::vector<std::string> direct = Lines(RunCli({"4 x^2"}).out);
    std::vector<std::string> viaAlt = Lines(RunCli({"4 alt sqrt"}).out);
    ASSERT_EQ(direct.size(), 7u);
    ASSERT_EQ(viaAlt.size(), 7u);
    EXPECT_EQ(direct[0], "ALT \"\"");
    EXPECT_EQ(viaAlt[0], "ALT \" \"");
    EXPECT_EQ(direct[6], "X \"16.0000             \"");
    EXPECT_EQ(viaAlt[6], direct[6]);
}

// A bad token anywhere: nothing pressed, nothing printed, and the token shown
// so that the terminal takes it as text, however it is made.
TEST(CliErrors, BadTokenPressesNothing) {
    struct Case {
        std::vector<std::string> arguments;
        std::string input;
        std::string message;
    };
    const std::string megabyte(1 << 20, 'x');
    const Case cases[] = {
        {{"5", "foo", "3"}, "", "kalvo-cli: bad key 'foo' at position 2\n"},
        {{"exit 1 2 bar baz"}, "", "kalvo-cli: bad key 'bar' at position 4\n"},
        {{}, "exit 1 # x y\n2 1f 2", "kalvo-cli: bad key '1f' at position 4\n"},
        {{"last", "x"}, "", "kalvo-cli: bad key 'last' at position 1\n"},
        {{"@65536"}, "", "kalvo-cli: bad key '@65536' at position 1\n"},
        {{"@-1"}, "", "kalvo-cli: bad key '@-1' at position 1\n"},
        {{"@"}, "", "kalvo-cli: bad key '@' at position 1\n"},
        {{"1.2e5"}, "", "kalvo-cli: bad key '1.2e5' at position 1\n"},
        {{"ENTER"}, "", "kalvo-cli: bad key 'ENTER' at position 1\n"},
        {{"--", "--trace"}, "", "kalvo-cli: bad key '--trace' at position 1\n"},
        {{},
         std::string("5\0"
                     "3 +",
                     5),
         "kalvo-cli: bad key '5\\x003' at position 1\n"},
        {{}, "1 \x1b[A", "kalvo-cli: bad key '\\x1b[A' at position 2\n"},
        {{"\xC3\xB7\xC3"}, "", "kalvo-cli: bad key '\xC3\xB7\\xc3' at position 1\n"},
        {{"\xC2\x9B"
          "1m"},
         "",
         "kalvo-cli: bad key '\\xc2\\x9b1m' at position 1\n"},
        {{"a\\b"}, "", "kalvo-cli: bad key 'a\\\\b' at position 1\n"},
        // Invisible and direction-changing format characters, which would hide
        // or reorder the message's text, escaped as control bytes are.
        {{"\xEF\xBB\xBF"
          "5"},
         "",
         "kalvo-cli: bad key '\\xef\\xbb\\xbf5' at position 1\n"},
        {{"1\xE2\x80\xAE"
          "2"},
         "",
         "kalvo-cli: bad key '1\\xe2\\x80\\xae2' at position 1\n"},
        {{},
         "1 x\xE2\x80\x8B\xE2\x81\xA6",
         "kalvo-cli: bad key 'x\\xe2\\x80\\x8b\\xe2\\x81\\xa6' at position 2\n"},
        {{"\xC2\xAD\xF3\xA0\x80\x81"},
         "",
         "kalvo-cli: bad key '\\xc2\\xad\\xf3\\xa0\\x80\\x81' at position 1\n"},
        {{},
         "1 2 " + megabyte + " 3",
         "kalvo-cli: bad key 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...' at position 3\n"},
        {{},
         "1 " + std::string(6000, '2') + "x",
         "kalvo-cli: bad key '22222222222222222222222222222222...' at position 2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c.arguments, c.input));
        CliRun run = RunCli(c.arguments, c.input);
        EXPECT_EQ(run.exit.status, 2);
        EXPECT_EQ(run.err, c.message);
        EXPECT_EQ(run.out, ""); // not even the "close" of an exit before the bad token
    }
}

TEST(CliOptions, HelpVersionAndUnknownOptions) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string outStart; // what standard output begins with
        std::string err;
    };
    const std::string tryHelp = "Try 'kalvo-cli --help' for the options.\n";
    const Case cases[] = {
        {{"--help"}, 0, "usage: kalvo-cli [OPTION]... [KEY]...\n", ""},
        {{"5", "-h"}, 0, "usage: kalvo-cli [OPTION]... [KEY]...\n", ""},
        {{"--version"}, 0, "kalvo-cli 1.07\n", ""},
        {{"5", "--bogus"}, 2, "", "kalvo-cli: unknown option '--bogus'\n" + tryHelp},
        {{"--trace=1"}, 2, "", "kalvo-cli: unknown option '--trace=1'\n" + tryHelp},
        {{"-5"}, 2, "", "kalvo-cli: unknown option '-5'\n" + tryHelp},
        {{"-\x1b"}, 2, "", "kalvo-cli: unknown option '-\\x1b'\n" + tryHelp},
        {{"--stream", "5"},
         2,
         "",
         "kalvo-cli: --stream reads standard input: give no keys as arguments\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c.arguments, ""));
        CliRun run = RunCli(c.arguments);
        EXPECT_EQ(run.exit.status, c.status);
        EXPECT_TRUE(run.out.starts_with(c.outStart)) << run.out;
        if (c.outStart.empty()) {
            EXPECT_EQ(run.out, "");
        }
        EXPECT_EQ(run.err, c.err);
    }
    const std::string help = RunCli({"--help"}).out;
    for (const char* part : {"--trace", "--state", "--stream", "--version", "Exit status"})
        EXPECT_NE(help.find(part), std::string::npos) << part;
}

// Every failure to read the input or write the output is reported and gives
// its own status, with nothing half-done on standard output.
TEST(CliErrors, InputAndOutputFailures) {
    enum class Setup { File, Directory, Closed, Full, BrokenPipe };
    struct Case {
        std::string what;
        Setup in, out;
        std::string input;
        bool defaultPipeSignal;
        int status;
        std::string err;
    };
    const std::string unreadable = "kalvo-cli: cannot read input: ";
    const std::string utf16 = unreadable + "it is UTF-16 text; keys must be UTF-8 or ASCII\n";
    const Case cases[] = {
        {"output full", Setup::File, Setup::Full, "5", true, 4,
         "kalvo-cli: cannot write output: No space left on device\n"},
        {"output closed", Setup::File, Setup::Closed, "5", true, 4,
         "kalvo-cli: cannot write output: Bad file descriptor\n"},
        {"broken pipe, SIGPIPE ignored", Setup::File, Setup::BrokenPipe, "5", false, 4,
         "kalvo-cli: cannot write output: Broken pipe\n"},
        {"broken pipe", Setup::File, Setup::BrokenPipe, "5", true, -1, ""},
        {"input a directory", Setup::Directory, Setup::File, "", true, 3,
         unreadable + "Is a directory\n"},
        {"input closed", Setup::Closed, Setup::File, "", true, 3,
         unreadable + "Bad file descriptor\n"},
        {"UTF-16, little-endian BOM", Setup::File, Setup::File,
         std::string("\xFF\xFE"
                     "5\0 \0"
                     "3\0",
                     8),
         true, 3, utf16},
        {"UTF-16, big-endian BOM", Setup::File, Setup::File,
         std::string("\xFE\xFF\0"
                     "5\0 \0"
                     "3",
                     8),
         true, 3, utf16},
        {"UTF-16 without BOM", Setup::File, Setup::File,
         std::string("5\0 \0"
                     "3\0+\0",
                     8),
         true, 3, utf16},
        {"too many keys", Setup::File, Setup::File, std::string((1 << 24) + 1, '1'), true, 3,
         "kalvo-cli: input refused: more than 16777216 key presses (--stream runs endless "
         "input)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string in = folder.File("in"), out = folder.File("out"),
                          err = folder.File("err");
        std::ofstream(in, std::ios::binary) << c.input;
        Streams streams;
        streams.defaultPipeSignal = c.defaultPipeSignal;
        int pipeEnds[2] = {kClosed, kClosed};
        if (c.in == Setup::File) streams.descriptors[0] = Open(in, O_RDONLY);
        if (c.in == Setup::Directory) streams.descriptors[0] = Open("/tmp", O_RDONLY);
        if (c.out == Setup::File) streams.descriptors[1] = Open(out, O_WRONLY | O_CREAT);
        if (c.out == Setup::Full) streams.descriptors[1] = Open("/dev/full", O_WRONLY);
        if (c.out == Setup::BrokenPipe && pipe2(pipeEnds, O_CLOEXEC) == 0) {
            close(pipeEnds[0]);
            streams.descriptors[1] = pipeEnds[1];
        }
        streams.descriptors[2] = Open(err, O_WRONLY | O_CREAT);
        const Exit exit = WaitForCli(StartCli({}, streams));
        for (const int descriptor : streams.descriptors)
            if (descriptor != kClosed) close(descriptor);
        EXPECT_EQ(exit.status, c.status);
        if (c.status == -1) {
            EXPECT_EQ(exit.signal, SIGPIPE);
        }
        EXPECT_EQ(ReadFile(err), c.err);
        if (c.out == Setup::File) {
            EXPECT_EQ(ReadFile(out), "");
        }
    }
}

TEST(CliTrace, OneStepPerKeyWithItsEvents) {
    CliRun run = RunCli({"--trace", "hex", "1F", "exp", "exit", "7"});
    EXPECT_EQ(run.exit.status, 0);
    // Each key: its line, its events, then the seven fields; then the final block.
    EXPECT_EQ(run.out, R"(> hex
ALT ""
ANGLE "DEG"
BASE "HEX"
T "0"
Z "0"
Y "0"
X "0"
> 1
ALT ""
ANGLE "DEG"
BASE "HEX"
T "0"
Z "0"
Y "0"
X "1"
> F
ALT ""
ANGLE "DEG"
BASE "HEX"
T "0"
Z "0"
Y "0"
X "1F"
> exp
beep 300 100
ALT ""
ANGLE "DEG"
BASE "HEX"
T "0"
Z "0"
Y "0"
X "1F"
> exit
close
ALT ""
ANGLE "DEG"
BASE "HEX"
T "0"
Z "0"
Y "0"
X "1F"
ALT ""
ANGLE "DEG"
BASE "HEX"
T "0"
Z "0"
Y "0"
X "1F"
)");
}

// --stream: the fields at the start and after each line with keys, a line
// checked whole before it runs; a bad line ends the run.
TEST(CliStream, LineAtATime) {
    const std::string eight = "\"8.0000              \"";
    CliRun run = RunCli({"--stream"}, "5 enter 3\n# nothing\n\n+\n2 foo\n7\n");
    EXPECT_EQ(run.exit.status, 2);
    EXPECT_EQ(run.out, Fields(kZero, kZero) + Fields("\"5.0000              \"", "\"3\"") +
                           Fields(kZero, eight));
    EXPECT_EQ(run.err, "kalvo-cli: line 5: bad key 'foo' at position 2\n");

    run = RunCli({"--stream"}, "1 exit\n2\n");
    EXPECT_EQ(run.exit.status, 0);
    EXPECT_EQ(run.out, Fields(kZero, kZero) + "close\n" + Fields(kZero, "\"1\""));
}

// An endless input runs in constant memory with --stream, and fails early,
// whole, without it.
TEST(CliStream, EndlessInputReportsFullOutput) {
    TempFolder folder;
    const std::string err = folder.File("err");
    Streams streams;
    streams.descriptors = {Open("/dev/zero", O_RDONLY), Open("/dev/full", O_WRONLY),
                           Open(err, O_WRONLY | O_CREAT)};
    // /dev/zero: one endless bad token; the output is never written.
    const Exit exit = WaitForCli(StartCli({"--stream"}, streams));
    for (const int descriptor : streams.descriptors)
        close(descriptor);
    EXPECT_EQ(exit.status, 4);
    EXPECT_EQ(ReadFile(err), "kalvo-cli: cannot write output: No space left on device\n");
}

// At a terminal: a banner, a prompt before each line, the fields after each
// line with keys; a bad line is refused alone; "help" and "quit" are words.
TEST(CliInteractive, LineAtATime) {
    const std::string banner =
        "kalvo-cli 1.07: type keys and Enter; \"help\" lists the keys, \"quit\" leaves.\n";
    const std::string prompt = "kalvo> ";
    const std::string eight = "\"8.0000              \"";
    const std::string start = banner + Fields(kZero, kZero) + prompt +
                              Fields("\"5.0000              \"", "\"3\"") + prompt +
                              "kalvo-cli: bad key 'foo' at position 2: line not run\n" + prompt +
                              "kalvo-cli: bad key '\\x1b[A' at position 1: line not run\n" +
                              prompt + prompt + Fields(kZero, eight) + prompt;
    struct Case {
        std::string end; // typed after the common lines
        std::string shown;
    };
    const Case cases[] = {
        {"quit\n9\n", ""},
        {"  quit  \n", ""},
        {"exit\n9\n", "close\n" + Fields(kZero, eight)},
        {"\x04", "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        CliRun run = RunCliOnTerminal("5 enter 3\n+ foo\n\x1b[A\n\n+ # add\n" + c.end);
        EXPECT_EQ(run.exit.status, 0);
        EXPECT_EQ(run.out, start + c.shown);
    }

    CliRun help = RunCliOnTerminal("help\nhelp 1\n\x04");
    EXPECT_EQ(help.exit.status, 0);
    for (const char* part : {"keypad: exit 1/x sqrt", "with alt: about y^x x^2", "lastx",
                             "\nhelp shows this; quit leaves", "bad key 'help' at position 1"})
        EXPECT_NE(help.out.find(part), std::string::npos) << part << " in\n" << help.out;
}

// The terminal keeps 4,095 bytes of a line and drops the rest without a
// word: a line that long is refused, not run cut short, and the next runs.
TEST(CliInteractive, LineLongerThanTheTerminalKeepsIsRefused) {
    std::string ones = "0";
    while (ones.size() + 4 <= 4094)
        ones += " 1 +";
    ones.resize(4094, ' ');
    std::string longer = "0";
    for (int i = 0; i < 2000; ++i)
        longer += " 1 +";
    const CliRun run = RunCliOnTerminal("", {ones, longer, "enter 2 +"});
    EXPECT_EQ(run.exit.status, 0);
    const std::string refused = "kalvo-cli: line of more than 4094 bytes: line not run\n";
    const std::size_t at = run.out.find(refused);
    ASSERT_NE(at, std::string::npos) << run.out;
    EXPECT_NE(run.out.find("X \"1023.0000           \""), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("\"1024"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("X \"1025.0000           \"", at), std::string::npos) << run.out;
}

TEST(CliState, FollowsTheFields) {
    CliRun run = RunCli({"--state", "0.1 sto 4 enter 1 exp 9 9 9 chs chs enter"});
    EXPECT_EQ(run.exit.status, 0);
    std::vector<std::string> lines = Lines(run.out);
    const std::vector<std::string> state = {
        "x 0x7FF0000000000000 inf",
        "y 0x7FF0000000000000 inf",
        "z 0x3FB999999999999A 0.10000000000000001",
        "t 0x0000000000000000 0",
        "lastX 0x0000000000000000 0",
        "reg0 0x0000000000000000 0",
        "reg1 0x0000000000000000 0",
        "reg2 0x0000000000000000 0",
        "reg3 0x0000000000000000 0",
        "reg4 0x3FB999999999999A 0.10000000000000001",
        "reg5 0x0000000000000000 0",
        "reg6 0x0000000000000000 0",
        "reg7 0x0000000000000000 0",
        "reg8 0x0000000000000000 0",
        "reg9 0x0000000000000000 0",
        "angleFactor 0x404CA5DC0D03CF26 57.295777918682049",
        "displayFormat \"%-20.4Lf\"",
        "xText \"inf                 \"",
        "altArmed 0",
        "entering 0",
        "pointTyped 0",
        "exponentTyped 0",
        "decMode 1",
        "octMode 0",
        "hexMode 0",
        "fixPending 0",
        "engPending 0",
        "regPending 0",
        "liftOnEntry 0",
        "regOp 1013",
    };
    ASSERT_EQ(lines.size(), 7 + state.size()) << run.out;
    EXPECT_EQ(lines[6], "X \"inf                 \"");
    for (std::size_t i = 0; i < state.size(); ++i)
        EXPECT_EQ(lines[7 + i], state[i]);
}

#if defined(__SANITIZE_ADDRESS__)
#define KALVO_SANITIZED
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KALVO_SANITIZED
#endif
#endif

// Ten million keys are kept as their codes, not their text: tens of MB.
TEST(CliMemory, TenMillionKeys) {
#ifdef KALVO_SANITIZED
    GTEST_SKIP() << "the sanitizers' own memory would be measured";
#endif
    constexpr long kMostKilobytes = 40 * 1024;
    constexpr int kAdditions = 3333334; // "12 +": three keys each
    TempFolder folder;
    const std::string in = folder.File("in"), out = folder.File("out"), err = folder.File("err");
    {
        std::ofstream keys(in, std::ios::binary);
        for (int i = 0; i < kAdditions; ++i)
            keys << "12 +\n";
    }
    Streams streams;
    streams.descriptors = {Open(in, O_RDONLY), Open(out, O_WRONLY | O_CREAT),
                           Open(err, O_WRONLY | O_CREAT)};
    const Exit exit = WaitForCli(StartCli({}, streams));
    for (const int descriptor : streams.descriptors)
        close(descriptor);
    EXPECT_EQ(exit.status, 0) << ReadFile(err);
    EXPECT_LT(exit.peakKilobytes, kMostKilobytes);
    const std::vector<std::string> lines = Lines(ReadFile(out));
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[6], "X \"40000008.0000       \"");
}

} // namespace
