#include "CommandLine.h"

#include "Transcript.h"

#include <cstdio>

std::string VersionLine(std::string_view program) {
    return std::string(program) + " " KALVO_VERSION;
}

bool IsHelpOption(std::string_view argument) {
    return argument == "-h" || argument == "--help";
}

bool IsVersionOption(std::string_view argument) {
    return argument == "--version";
}

namespace {

// "PROGRAM: WHAT 'ARGUMENT'WHY" and the hint.
std::string Complaint(std::string_view program, std::string_view what, std::string_view argument,
                      std::string_view why) {
    const std::string name(program);
    return name + ": " + std::string(what) + " '" + ShownText(argument, argument.size()) + "'" +
           std::string(why) + "\nTry '" + name + " --help' for the options.\n";
}

// Standard output is checked: a help or version that could not be written is
// a failure.
int Print(std::string_view text) {
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    return std::fflush(stdout) == 0 && written ? 0 : 1;
}

} // namespace

std::string UnknownOptionText(std::string_view program, std::string_view argument) {
    return Complaint(program, "unknown option", argument, "");
}

bool ReadPlainCommandLine(std::string_view program, std::string_view usage,
                          const std::vector<std::string>& arguments, int& status) {
    bool help = false;
    bool version = false;
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && IsHelpOption(argument)) {
            help = true;
        } else if (!optionsEnded && IsVersionOption(argument)) {
            version = true;
        } else {
            const bool option = !optionsEnded && argument.size() > 1 && argument[0] == '-';
            std::fputs(option ? UnknownOptionText(program, argument).c_str()
                              : Complaint(program, "unexpected argument", argument,
                                          ": it takes no arguments")
                                    .c_str(),
                       stderr);
            status = kExitBadCommandLine;
            return false;
        }
    }
    if (help) {
        status = Print(usage);
    } else if (version) {
        status = Print(VersionLine(program) + "\n");
    }
    return !help && !version;
}
