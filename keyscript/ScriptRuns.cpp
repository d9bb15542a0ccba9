#include "ScriptRuns.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

namespace {

constexpr std::string_view kKeysExtension = ".keys";
constexpr std::string_view kExpectedExtension = ".expected";

void Print(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

std::string WithLineEnd(const std::string& text) {
    return text.empty() || text.back() == '\n' ? text : text + "\n";
}

void ReportDifference(const std::string& what, const std::string& keys, const std::string& expected,
                      const HostRun& actual) {
    Print("FAIL " + what + "\nkeys:\n" + WithLineEnd(keys) + "\nexpected:\n" + expected +
          "actual:\n" + actual.output +
          (actual.error.empty() ? "" : "error: " + actual.error + "\n") + "\n");
}

std::string Summary(int runs, std::string_view what, int failures) {
    return std::to_string(runs) + " " + std::string(what) + ", " + std::to_string(failures) +
           " failed\n";
}

// Prints the report of one run against `expected` as `host` adjusts it, and
// returns whether the run printed that without an error. A reference run that
// failed (`referenceError`) fails the comparison whatever the host printed.
bool CheckRun(const std::string& what, const std::string& keys, const std::string& expected,
              const ScriptHost& host, const HostRun& actual,
              const std::string& referenceError = "") {
    const std::string reference = host.adjust ? host.adjust(expected) : expected;
    if (actual.output != reference || !actual.error.empty() || !referenceError.empty()) {
        ReportDifference(what + (referenceError.empty() ? "" : " (" + referenceError + ")"), keys,
                         reference, actual);
        return false;
    }
    const bool noted = reference != expected && !host.adjustedNote.empty();
    Print("ok   " + what + (noted ? " (" + host.adjustedNote + ")" : "") + "\n");
    return true;
}

// The file's bytes; false, with `text` empty, when it cannot be read.
bool ReadWholeFile(const std::filesystem::path& path, std::string& text) {
    text.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream whole;
    whole << in.rdbuf();
    text = whole.str();
    return true;
}

// Each line of `text` as `change` makes it; "" drops it.
std::string EachLine(const std::string& text, std::string (*change)(const std::string& line)) {
    std::istringstream lines(text);
    std::string kept, line;
    while (std::getline(lines, line)) {
        const std::string changed = change(line);
        if (!changed.empty()) kept += changed + "\n";
    }
    return kept;
}

bool IsBeep(const std::string& line) {
    return line.starts_with("beep ");
}

} // namespace

std::string WithoutBeeps(const std::string& expected) {
    return EachLine(expected, [](const std::string& line) { return IsBeep(line) ? "" : line; });
}

std::string WithPlainBeeps(const std::string& expected) {
    return EachLine(expected, [](const std::string& line) {
        return IsBeep(line) ? std::string("beep") : line;
    });
}

#ifdef _WIN32
HostRun RunKalvoCli(const std::string& cli, const std::string& keys) {
    HostRun run;
    const int size = MultiByteToWideChar(CP_UTF8, 0, cli.c_str(), -1, nullptr, 0);
    std::wstring program(size > 0 ? size - 1 : 0, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, cli.c_str(), -1, program.data(), size);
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
    std::wstring commandLine = L"\"" + program + L"\"";
    const bool started = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                        0, nullptr, nullptr, &startup, &process);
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
        run.error = "cannot start " + cli;
        return run;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    if (status != 0) run.error = "kalvo-cli exited with status " + std::to_string(status);
    return run;
}
#else
HostRun RunKalvoCli(const std::string& cli, const std::string& keys) {
    HostRun run;
    int input[2], output[2];
    if (pipe2(input, O_CLOEXEC) != 0) return {"", "cannot make a pipe"};
    if (pipe2(output, O_CLOEXEC) != 0) {
        close(input[0]);
        close(input[1]);
        return {"", "cannot make a pipe"};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    char* const argv[] = {const_cast<char*>(cli.c_str()), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, cli.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(input[0]);
    close(output[1]);
    // kalvo-cli reads all its input before it writes, so the keys go first;
    // a kalvo-cli that ends early must not end this process with SIGPIPE.
    const auto oldPipe = signal(SIGPIPE, SIG_IGN);
    for (std::size_t at = 0; spawned == 0 && at < keys.size();) {
        const ssize_t written = write(input[1], keys.data() + at, keys.size() - at);
        if (written <= 0) break;
        at += static_cast<std::size_t>(written);
    }
    close(input[1]);
    signal(SIGPIPE, oldPipe);
    char buffer[4096];
    for (ssize_t count; spawned == 0 && (count = read(output[0], buffer, sizeof buffer)) > 0;)
        run.output.append(buffer, static_cast<std::size_t>(count));
    close(output[0]);
    if (spawned != 0) {
        run.error = "cannot start " + cli;
        return run;
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        run.error = "kalvo-cli failed with status " + std::to_string(status);
    return run;
}
#endif

bool RunKeyScript(const std::filesystem::path& keys, const std::filesystem::path& expected,
                  const std::vector<ScriptHost>& hosts) {
    const std::string name = keys.stem().string();
    std::string keysText, expectedText;
    for (const auto& [path, text] : {std::pair{&keys, &keysText}, {&expected, &expectedText}}) {
        if (ReadWholeFile(*path, *text)) continue;
        Print("FAIL " + name + ": cannot read " + path->string() + "\n");
        return false;
    }
    bool passed = true;
    for (const ScriptHost& host : hosts)
        passed &=
            CheckRun(name + " " + host.name, keysText, expectedText, host, host.run(keysText));
    return passed;
}

int RunKeyScripts(const std::filesystem::path& directory, const std::vector<ScriptHost>& hosts) {
    std::vector<std::filesystem::path> scripts;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(directory, error), end; !error && entry != end;
         entry.increment(error))
        if (entry->path().extension() == kKeysExtension) scripts.push_back(entry->path());
    if (error) Print("FAIL cannot list " + directory.string() + ": " + error.message() + "\n");
    std::sort(scripts.begin(), scripts.end());
    int failures = 0;
    for (const auto& script : scripts) {
        std::filesystem::path expected = script;
        if (!RunKeyScript(script, expected.replace_extension(kExpectedExtension), hosts))
            ++failures;
    }
    Print(Summary(static_cast<int>(scripts.size()), "scripts", failures));
    return failures == 0 && !scripts.empty() ? 0 : 1;
}

int RunKeyboardPairs(const std::filesystem::path& pairs, const ScriptHost& host,
                     const std::string& referenceName, const HostRunner& reference) {
    std::string text;
    if (!ReadWholeFile(pairs, text)) {
        Print("FAIL cannot read " + pairs.string() + "\n");
        return 1;
    }
    std::istringstream lines(text);
    std::string line;
    int count = 0, failures = 0;
    while (std::getline(lines, line)) {
        const std::size_t bar = line.find('|');
        if (line.empty() || line[0] == '#' || bar == std::string::npos) continue;
        ++count;
        const HostRun referenceRun = reference(line.substr(bar + 1));
        const HostRun hostRun = host.run(line.substr(0, bar));
        const std::string what = "\"" + line + "\" " + host.name + ", against " + referenceName;
        if (!CheckRun(what, line, referenceRun.output, host, hostRun, referenceRun.error))
            ++failures;
    }
    Print(Summary(count, "pairs", failures));
    return failures == 0 && count > 0 ? 0 : 1;
}
