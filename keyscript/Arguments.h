// A program's command-line arguments as UTF-8 on every platform.
#pragma once

#include <string>
#include <vector>

// The arguments after the program's name. On Windows they come from the wide
// command line, whatever the ANSI code page; elsewhere they are taken as they
// are (UTF-8 in a UTF-8 locale).
std::vector<std::string> Utf8Arguments(int argc, char** argv);
