// Runs key scripts against the real keypad window and prints what kalvo-cli
// prints for them, so that one script runs against both hosts.
//
//   kalvo-wine-driver --kalvo KALVO.EXE [--trace] [KEY ...]
//       one script, keys from the arguments or standard input, output as kalvo-cli's
//   kalvo-wine-driver --kalvo KALVO.EXE --cli KALVO-CLI.EXE --scripts DIR
//       every DIR/*.keys through kalvo-cli.exe and through the window, each
//       compared with DIR/*.expected
//   kalvo-wine-driver --kalvo KALVO.EXE --cli KALVO-CLI.EXE --pairs FILE
//       each line "WINDOW KEYS | KALVO-CLI KEYS": both outputs must be equal
//
// Keys are kalvo-cli's tokens: a primary caption clicks its button, a shifted
// caption or @N posts the command message, as Alt+A to Alt+F do. The window
// takes keyboard tokens besides: "key:NAME" or "key:Alt+NAME" press a key
// through the message loop (NAME is Numpad0 to Numpad9, Decimal, Add, Subtract,
// Multiply, Divide, Return, Back, Space, a main-keyboard digit or a letter),
// and "sysclose" chooses Close in the system menu.
//
// A beep leaves nothing in the window to read back, so the window's output has
// no beep lines; comparisons drop them from the other side and say so.
#include "RunningKalvo.h"
#include "ScriptRuns.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <iostream>
#include <sstream>

namespace {

constexpr int kHostAltKey = 0x10000;
constexpr int kHostSystemClose = 0x20000;

struct NamedKey {
    std::string_view name;
    UINT virtualKey;
};
constexpr NamedKey kNamedKeys[] = {
    {"Numpad0", VK_NUMPAD0},   {"Numpad1", VK_NUMPAD1},   {"Numpad2", VK_NUMPAD2},
    {"Numpad3", VK_NUMPAD3},   {"Numpad4", VK_NUMPAD4},   {"Numpad5", VK_NUMPAD5},
    {"Numpad6", VK_NUMPAD6},   {"Numpad7", VK_NUMPAD7},   {"Numpad8", VK_NUMPAD8},
    {"Numpad9", VK_NUMPAD9},   {"Decimal", VK_DECIMAL},   {"Add", VK_ADD},
    {"Subtract", VK_SUBTRACT}, {"Multiply", VK_MULTIPLY}, {"Divide", VK_DIVIDE},
    {"Return", VK_RETURN},     {"Back", VK_BACK},         {"Space", VK_SPACE},
};

std::optional<int> ReadWindowToken(std::string_view token) {
    if (token == "sysclose") return kHostSystemClose;
    constexpr std::string_view kKeyPrefix = "key:";
    constexpr std::string_view kAltPrefix = "Alt+";
    if (!token.starts_with(kKeyPrefix)) return std::nullopt;
    token.remove_prefix(kKeyPrefix.size());
    int alt = 0;
    if (token.starts_with(kAltPrefix)) {
        token.remove_prefix(kAltPrefix.size());
        alt = kHostAltKey;
    }
    for (const NamedKey& key : kNamedKeys)
        if (token == key.name) return static_cast<int>(key.virtualKey) | alt;
    // Main-keyboard digits and letters: their virtual-key codes are their characters.
    if (token.size() == 1 &&
        ((token[0] >= '0' && token[0] <= '9') || (token[0] >= 'A' && token[0] <= 'Z')))
        return token[0] | alt;
    return std::nullopt;
}

std::wstring Wide(const std::string& text) {
    std::wstring wide(text.size(), L'\0');
    int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                     wide.data(), static_cast<int>(wide.size()));
    wide.resize(length > 0 ? length : 0);
    return wide;
}

// The keys through the window, printed as kalvo-cli prints them.
HostRun RunWindow(const std::wstring& kalvo, const std::vector<std::string>& tokens, bool trace) {
    HostRun run;
    ParsedKeys parsed = ParseKeys(tokens, ReadWindowToken);
    if (!parsed.ok()) {
        run.error = FormatBadKey("kalvo-wine-driver", parsed);
        return run;
    }
    RunningKalvo program;
    if (!program.Start(kalvo, run.error)) return run;
    for (const KeyPress& press : parsed.presses) {
        if (!program.Running()) break;
        if (trace) run.output += FormatTraceKey(press);
        switch (press.kind) {
        case KeyKind::Button:
            program.ClickButton(press.code);
            break;
        case KeyKind::Command:
            program.PostCommand(press.code);
            break;
        case KeyKind::Host:
            if (press.code == kHostSystemClose)
                program.SystemMenuClose();
            else
                program.PressKey(
                    {static_cast<UINT>(press.code & 0xFFFF), (press.code & kHostAltKey) != 0});
            break;
        }
        run.output += program.Settle(run.error);
        if (!run.error.empty()) return run;
        if (trace) run.output += FormatFields(program.Fields());
    }
    run.output += FormatFields(program.Fields());
    return run;
}

// kalvo-cli.exe with `keys` on its standard input.
HostRun RunCli(const std::wstring& cli, const std::string& keys) {
    HostRun run;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE inputRead, inputWrite, outputRead, outputWrite;
    CreatePipe(&inputRead, &inputWrite, &inherit, 0);
    CreatePipe(&outputRead, &outputWrite, &inherit, 0);
    SetHandleInformation(inputWrite, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(outputRead, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inputRead;
    startup.hStdOutput = outputWrite;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    std::wstring commandLine = L"\"" + cli + L"\"";
    const bool started = CreateProcessW(cli.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, nullptr, &startup, &process);
    CloseHandle(inputRead);
    CloseHandle(outputWrite);
    if (started) {
        DWORD written = 0;
        WriteFile(inputWrite, keys.data(), static_cast<DWORD>(keys.size()), &written, nullptr);
    }
    CloseHandle(inputWrite);
    char buffer[4096];
    DWORD count = 0;
    while (started && ReadFile(outputRead, buffer, sizeof buffer, &count, nullptr) && count > 0)
        run.output.append(buffer, count);
    CloseHandle(outputRead);
    if (!started) {
        run.error = "cannot start kalvo-cli.exe";
        return run;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    if (status != 0) run.error = "kalvo-cli.exe exited with status " + std::to_string(status);
    return run;
}

// The output without its beep lines.
std::string WithoutBeeps(const std::string& output) {
    std::istringstream lines(output);
    std::string kept, line;
    while (std::getline(lines, line))
        if (!line.starts_with("beep ")) kept += line + "\n";
    return kept;
}

// The window, compared without the beeps it cannot show; `comments` as
// SplitTokens takes them.
ScriptHost WindowHost(const std::wstring& kalvo, bool comments) {
    return {"through the window",
            [kalvo, comments](const std::string& keys) {
                return RunWindow(kalvo, SplitTokens(keys, comments), false);
            },
            WithoutBeeps, "its beeps are not seen through the window"};
}

int CheckScripts(const std::wstring& kalvo, const std::wstring& cli, const std::string& folder) {
    const ScriptHost cliHost{"through kalvo-cli.exe",
                             [&cli](const std::string& keys) { return RunCli(cli, keys); }};
    return RunKeyScripts(folder, {cliHost, WindowHost(kalvo, true)});
}

int CheckPairs(const std::wstring& kalvo, const std::wstring& cli, const std::string& file) {
    return RunKeyboardPairs(file, WindowHost(kalvo, false), "kalvo-cli.exe",
                            [&cli](const std::string& keys) { return RunCli(cli, keys); });
}

int Usage() {
    std::fputs("usage: kalvo-wine-driver --kalvo KALVO.EXE [--trace] [KEY ...]\n"
               "       kalvo-wine-driver --kalvo KALVO.EXE --cli KALVO-CLI.EXE --scripts DIR"
               "\n"
               "       kalvo-wine-driver --kalvo KALVO.EXE --cli KALVO-CLI.EXE --pairs FILE\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stdin), _O_BINARY);
    MSG message; // gives this thread a message queue, which AttachThreadInput needs
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);

    std::string kalvo, cli, scripts, pairs;
    bool trace = false;
    std::vector<std::string> tokens;
    bool keysFromArguments = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--kalvo" && hasValue) {
            kalvo = argv[++i];
        } else if (argument == "--cli" && hasValue) {
            cli = argv[++i];
        } else if (argument == "--scripts" && hasValue) {
            scripts = argv[++i];
        } else if (argument == "--pairs" && hasValue) {
            pairs = argv[++i];
        } else if (argument == "--trace") {
            trace = true;
        } else if (argument.starts_with("--")) {
            return Usage();
        } else {
            keysFromArguments = true;
            for (std::string& token : SplitTokens(argument, false))
                tokens.push_back(std::move(token));
        }
    }
    if (kalvo.empty()) return Usage();
    if (!scripts.empty() || !pairs.empty()) {
        if (cli.empty()) return Usage();
        return scripts.empty() ? CheckPairs(Wide(kalvo), Wide(cli), pairs)
                               : CheckScripts(Wide(kalvo), Wide(cli), scripts);
    }

    if (!keysFromArguments) {
        std::ostringstream text;
        text << std::cin.rdbuf();
        tokens = SplitTokens(text.str(), true);
    }
    const HostRun run = RunWindow(Wide(kalvo), tokens, trace);
    std::fwrite(run.output.data(), 1, run.output.size(), stdout);
    if (!run.error.empty()) {
        std::fputs(("kalvo-wine-driver: " + run.error + "\n").c_str(), stderr);
        return run.output.empty() ? 2 : 1;
    }
    return 0;
}
