#include "HostSession.h"

#include <cstdio>
#include <iostream>
#include <sstream>

namespace {

void Print(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

void Complain(std::string_view program, std::string_view message) {
    std::string line(program);
    line += ": ";
    line += message;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

// kalvo-cli as one more way of running the scripts.
ScriptHost CliHost(const std::string& cli) {
    return {"through kalvo-cli", [cli](const std::string& keys) { return RunKalvoCli(cli, keys); }};
}

// A way for the script runs; `comments` as SplitTokens takes them.
ScriptHost WayHost(const SessionWay& way, bool comments) {
    return {way.name,
            [way, comments](const std::string& keys) {
                return RunSession(way, SplitTokens(keys, comments), false);
            },
            way.adjust, way.adjustedNote};
}

} // namespace

HostRun RunSession(const SessionWay& way, const std::vector<std::string>& tokens, bool trace) {
    HostRun run;
    const std::unique_ptr<HostSession> session = way.open();
    const ParsedKeys parsed = ParseKeys(
        tokens, [&session](std::string_view token) { return session->ReadHostToken(token); });
    if (!parsed.ok()) {
        run.error = FormatBadToken(parsed.badToken, parsed.badToken.size(), parsed.badPosition);
        return run;
    }
    if (!session->Start(run.error)) return run;
    for (const KeyPress& press : parsed.presses) {
        if (!session->Running() || !run.error.empty()) break;
        if (trace) run.output += FormatTraceKey(press);
        switch (press.kind) {
        case KeyKind::Button:
            session->Click(press);
            break;
        case KeyKind::Command:
            session->SendCode(press);
            break;
        case KeyKind::Host:
            session->PressHostKey(press);
            break;
        }
        run.output += session->Settle(run.error);
        if (trace) run.output += FormatFields(session->Fields());
    }
    run.output += FormatFields(session->Fields());
    return run;
}

bool ReadDriverOptions(std::string_view program, const std::vector<std::string>& arguments,
                       const std::map<std::string, bool>& hostOptions, DriverOptions& options) {
    const std::map<std::string, std::string*> shared = {
        {"--cli", &options.cli}, {"--scripts", &options.scripts}, {"--pairs", &options.pairs}};
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        const auto sharedOption = shared.find(argument);
        const auto hostOption = hostOptions.find(argument);
        if (sharedOption != shared.end() && hasValue) {
            *sharedOption->second = arguments[++i];
        } else if (argument == "--trace") {
            options.trace = true;
        } else if (hostOption != hostOptions.end() && (hasValue || !hostOption->second)) {
            options.host[argument] = hostOption->second ? arguments[++i] : "";
        } else if (argument.starts_with("--")) {
            Complain(program, "bad option '" + ShownText(argument, argument.size()) + "'");
            return false;
        } else {
            options.keysFromArguments = true;
            for (std::string& token : SplitTokens(argument, false))
                options.tokens.push_back(std::move(token));
        }
    }
    return true;
}

int RunDriver(std::string_view program, const DriverOptions& options,
              const std::vector<SessionWay>& ways) {
    if (ways.empty()) return 2;
    if (!options.scripts.empty()) {
        std::vector<ScriptHost> hosts;
        if (!options.cli.empty()) hosts.push_back(CliHost(options.cli));
        for (const SessionWay& way : ways)
            hosts.push_back(WayHost(way, true));
        return RunKeyScripts(options.scripts, hosts);
    }
    if (!options.pairs.empty()) {
        if (options.cli.empty()) {
            Complain(program, "--pairs needs --cli KALVO-CLI");
            return 2;
        }
        return RunKeyboardPairs(options.pairs, WayHost(ways.front(), false), "kalvo-cli",
                                CliHost(options.cli).run);
    }
    std::vector<std::string> tokens = options.tokens;
    if (!options.keysFromArguments) {
        std::ostringstream text;
        text << std::cin.rdbuf();
        tokens = SplitTokens(text.str(), true);
    }
    const HostRun run = RunSession(ways.front(), tokens, options.trace);
    Print(run.output);
    if (!run.error.empty()) {
        Complain(program, run.error);
        return run.output.empty() ? 2 : 1;
    }
    return 0;
}

void PrintDriverUsage(std::string_view program, std::string_view hostOptions) {
    std::string usage;
    for (const char* shared : {" [--trace] [KEY ...]", " [--cli KALVO-CLI] --scripts DIR",
                               " --cli KALVO-CLI --pairs FILE"})
        usage += (usage.empty() ? "usage: " : "       ") + std::string(program) + " " +
                 std::string(hostOptions) + shared + "\n";
    std::fwrite(usage.data(), 1, usage.size(), stderr);
}
