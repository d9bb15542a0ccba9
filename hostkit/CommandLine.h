// The command-line conventions every Linux and Windows program shares:
// -h/--help and --version print and end with 0, an option the program does not
// take ends it with 2 and a hint.
#pragma once

#include <string>
#include <string_view>
#include <vector>

constexpr int kExitBadCommandLine = 2;

// "PROGRAM VERSION", without a line end.
std::string VersionLine(std::string_view program);

bool IsHelpOption(std::string_view argument);    // -h, --help
bool IsVersionOption(std::string_view argument); // --version

// The complaint about `argument`, shown escaped, with the hint to ask for
// help: two lines, each ended.
std::string UnknownOptionText(std::string_view program, std::string_view argument);

// The command line of a program that takes nothing but the help and version
// options (and "--" alone): true when the program is to go on running.
// Otherwise it has printed the help (`usage`) or the version to standard
// output, or a complaint to standard error, and `status` holds the exit status.
bool ReadPlainCommandLine(std::string_view program, std::string_view usage,
                          const std::vector<std::string>& arguments, int& status);
