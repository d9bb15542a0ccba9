// kalvo-cli as a process: arguments and standard input, trace and state output,
// refused tokens and options.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct CliRun {
    std::string out;
    std::string err;
    int status = -1;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs kalvo-cli with `arguments`, `input` on its standard input.
CliRun RunCli(const std::vector<std::string>& arguments, const std::string& input = "") {
    char dir[] = "/tmp/kalvo-cli-test-XXXXXX";
    if (!mkdtemp(dir)) return {};
    const std::string base = dir;
    std::ofstream(base + "/in", std::ios::binary) << input;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, (base + "/in").c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, (base + "/out").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, (base + "/err").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv{const_cast<char*>(KALVO_CLI)};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    CliRun run;
    pid_t pid;
    if (posix_spawn(&pid, KALVO_CLI, &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = ReadFile(base + "/out");
    run.err = ReadFile(base + "/err");
    for (const char* file : {"/in", "/out", "/err"})
        std::remove((base + file).c_str());
    rmdir(dir);
    return run;
}

// Runs kalvo-cli with a terminal on its standard input, typing `input` into it.
CliRun RunCliOnTerminal(const std::string& input) {
    CliRun run;
    int terminal = posix_openpt(O_RDWR | O_NOCTTY);
    if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0) return run;
    char dir[] = "/tmp/kalvo-cli-test-XXXXXX";
    if (!mkdtemp(dir)) return run;
    const std::string base = dir;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, ptsname(terminal), O_RDONLY | O_NOCTTY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, (base + "/out").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, (base + "/err").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    char* argv[] = {const_cast<char*>(KALVO_CLI), nullptr};
    // The terminal holds the typed lines until the program reads them.
    if (write(terminal, input.data(), input.size()) == static_cast<ssize_t>(input.size())) {
        pid_t pid;
        if (posix_spawn(&pid, KALVO_CLI, &actions, nullptr, argv, environ) == 0) {
            int status = 0;
            waitpid(pid, &status, 0);
            run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    close(terminal);
    run.out = ReadFile(base + "/out");
    run.err = ReadFile(base + "/err");
    for (const char* file : {"/out", "/err"})
        std::remove((base + file).c_str());
    rmdir(dir);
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
    return text + "\nstdin: [" + input + "]";
}

const std::string kZero = "\"0.0000              \"";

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
        {{"4"}, "9 enter", "Y " + kZero, "X \"4\""}, // arguments win over standard input
        {{""}, "9", "Y " + kZero, "X " + kZero},     // a blank argument is no keys, not stdin
        {{"5#", "6"}, "", "", ""},                   // no comments in arguments
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c.arguments, c.input));
        CliRun run = RunCli(c.arguments, c.input);
        if (c.x.empty()) {
            EXPECT_EQ(run.status, 2);
            continue;
        }
        EXPECT_EQ(run.status, 0);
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
    };
    for (const auto& [a, b] : pairs) {
        SCOPED_TRACE(a + "  vs  " + b);
        CliRun first = RunCli({a});
        EXPECT_EQ(first.status, 0);
        EXPECT_EQ(first.out, RunCli({b}).out);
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

TEST(CliErrors, BadTokenPressesNothing) {
    struct Case {
        std::vector<std::string> arguments;
        std::string input;
        std::string message;
    };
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c.arguments, c.input));
        CliRun run = RunCli(c.arguments, c.input);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, c.message);
        EXPECT_EQ(run.out, ""); // not even the "close" of an exit before the bad token
    }
}

TEST(CliErrors, BadOptionShowsUsage) {
    for (const char* option : {"--bogus", "--", "--trace=1"}) {
        SCOPED_TRACE(option);
        CliRun run = RunCli({"5", option});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "usage: kalvo-cli [--trace] [--state] [KEY ...]\n");
    }
}

TEST(CliTrace, OneStepPerKeyWithItsEvents) {
    CliRun run = RunCli({"--trace", "hex", "1F", "exp", "exit", "7"});
    EXPECT_EQ(run.status, 0);
    std::vector<std::string> lines = Lines(run.out);
    // Each key: its line, its events, then the seven fields; then the final block.
    const std::vector<std::pair<std::size_t, std::string>> expected = {
        {0, "> hex"},     {3, "BASE \"HEX\""}, {8, "> 1"},    {15, "X \"1\""},
        {16, "> F"},      {23, "X \"1F\""},    {24, "> exp"}, {25, "beep 300 100"},
        {32, "X \"1F\""}, {33, "> exit"},      {34, "close"}, {41, "X \"1F\""},
        {42, "ALT \"\""}, {48, "X \"1F\""},
    };
    ASSERT_EQ(lines.size(), 49u) << run.out;
    for (const auto& [index, line] : expected)
        EXPECT_EQ(lines[index], line) << "line " << index << " of\n" << run.out;
}

// On a terminal: the fields after every line; a bad line is refused alone; a
// closed window or the end of input ends it.
TEST(CliInteractive, LineAtATime) {
    auto fields = [](const std::string& y, const std::string& x) {
        return "ALT \"\"\nANGLE \"DEG\"\nBASE \"DEC\"\nT " + kZero + "\nZ " + kZero + "\nY " + y +
               "\nX " + x + "\n";
    };
    const std::string eight = "\"8.0000              \"";
    for (const std::string& end : {std::string("exit\n9\n"), std::string("\x04")}) {
        SCOPED_TRACE(end);
        CliRun run = RunCliOnTerminal("5 enter 3\n+ foo\n+ # add\n" + end);
        EXPECT_EQ(run.status, 0);
        std::string expected = fields(kZero, kZero) + fields("\"5.0000              \"", "\"3\"") +
                               fields(kZero, eight);
        if (end.starts_with("exit")) expected += "close\n" + fields(kZero, eight);
        EXPECT_EQ(run.out, expected);
        EXPECT_EQ(run.err, "kalvo-cli: bad key 'foo' at position 2\n");
    }
}

TEST(CliState, FollowsTheFields) {
    CliRun run = RunCli({"--state", "0.1 sto 4 enter 1 exp 9 9 9 chs chs enter"});
    EXPECT_EQ(run.status, 0);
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

} // namespace
