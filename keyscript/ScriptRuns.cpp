#include "ScriptRuns.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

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

} // namespace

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
