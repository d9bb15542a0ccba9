// The drivers' runs of the shared key scripts and keyboard pairs through a
// host, and their one report: "ok   WHAT" for a run that printed what was
// expected, or "FAIL WHAT" with the keys, the expected and the actual text.
// Standard C++ only, and no exceptions: every platform's driver links it.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct HostRun {
    std::string output; // the transcript, as kalvo-cli prints it
    std::string error;  // empty when the run went as a run should
};

// Runs keys through a host: a key file's whole text, or one side of a pairs line.
using HostRunner = std::function<HostRun(const std::string& keys)>;

// The expected transcript as a host can show it.
using ExpectedAdjustment = std::function<std::string(const std::string& expected)>;

// One way of running keys through a host and what it cannot show.
struct ScriptHost {
    std::string name; // how the keys went, as reports say it: "through the window"
    HostRunner run;
    ExpectedAdjustment adjust = nullptr; // none: compared with the expected text as it is
    std::string adjustedNote = {};       // said with "ok" when `adjust` changed the text
};

// The expected transcript without its beep lines, for a host whose beeps
// leave nothing to read back.
std::string WithoutBeeps(const std::string& expected);
// The expected transcript with "beep F MS" as "beep", for a host whose bell
// has neither pitch nor length.
std::string WithPlainBeeps(const std::string& expected);

// kalvo-cli, the reference, with `keys` on its standard input: started
// directly (no shell), its output, and an error unless it exited with 0.
HostRun RunKalvoCli(const std::string& cli, const std::string& keys);

// The script in `keys` through every host, each compared with `expected`.
// True when every run printed what was expected.
bool RunKeyScript(const std::filesystem::path& keys, const std::filesystem::path& expected,
                  const std::vector<ScriptHost>& hosts);

// Every DIRECTORY/NAME.keys in name order, as RunKeyScript runs it against
// NAME.expected, then the count of scripts and failed ones. The exit status: 0
// when there were scripts and every run passed, 1 otherwise.
int RunKeyScripts(const std::filesystem::path& directory, const std::vector<ScriptHost>& hosts);

// Each line "LEFT | RIGHT" of the pairs file (blank lines and "#" comments
// aside): LEFT through `host`, RIGHT through `reference`, and the host must
// print what the reference printed (as `host` adjusts it), neither with an
// error; then the count of pairs and failed ones. The exit status as for
// RunKeyScripts.
int RunKeyboardPairs(const std::filesystem::path& pairs, const ScriptHost& host,
                     const std::string& referenceName, const HostRunner& reference);
