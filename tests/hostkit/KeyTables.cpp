// Prints what follows from the key table, for the files that must agree with
// it, or checks that a file does:
//
//   key-tables pairs [--check FILE]    the keyboard pairs of every command key
//   key-tables readme [--check FILE]   the README's key tables, between its
//                                      two marker lines
//
// With --check the exit status is 1, with the first line that differs, when
// FILE does not hold what would be printed.
#include "KeyBindings.h"
#include "KeyHelp.h"
#include "kalvo/Commands.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kReadmeBegin = "<!-- The key tables: printed by key-tables readme. -->";
constexpr std::string_view kReadmeEnd = "<!-- End of the key tables. -->";

// kalvo-cli's token for a command: its caption without blanks.
std::string TokenOf(int code) {
    std::string token;
    for (const char* c = FindCommand(code)->caption; *c != '\0'; ++c)
        if (*c != ' ') token += *c;
    return token;
}

// Before the key, a stack to work on; after it, a register digit for a prefix
// and a recall that shows whether "sto" stored.
constexpr std::string_view kDecimalBefore = "1.5 enter 0.25", kHexBefore = "hex 1";
constexpr std::string_view kAfter = "2 rcl 2";

std::string PairLine(std::string_view before, const TypedKey& key, int code) {
    std::string line = std::string(before) + " key:" + std::string(key.name) + " " +
                       std::string(kAfter) + " | " + std::string(before) + " ";
    if (code) line += TokenOf(code) + " ";
    return line + std::string(kAfter) + "\n";
}

std::string Pairs() {
    std::string text =
        "# Every command key of the key table as a key event | the same keys as kalvo-cli\n"
        "# tokens. Printed by key-tables pairs from the table; the Qt window, the page and\n"
        "# the terminal keypad run it. A key whose command depends on the number base\n"
        "# runs once outside HEX and once in HEX.\n";
    for (const TypedKey& key : AllTypedKeys()) {
        if (key.action != HostAction::None) continue;
        text += PairLine(kDecimalBefore, key, key.code);
        if (key.hexCode != key.code) text += PairLine(kHexBefore, key, key.hexCode);
    }
    return text;
}

// The commands' keys are the same on every host; the hosts' own keys are not.
std::string Readme() {
    std::string text = std::string(kReadmeBegin) + "\n\n| Keys | Command |\n|---|---|\n";
    for (const KeyHelpLine& line : KeyHelp(KeyHost::Qt))
        if (line.action == HostAction::None)
            text += "| `" + line.keys + "` | \"" + line.meaning + "\" |\n";
    text += "\n| Does | Qt window | page | terminal |\n|---|---|---|---|\n";
    std::vector<std::string> meanings;
    for (KeyHost host : kKeyHosts)
        for (const KeyHelpLine& line : KeyHelp(host))
            if (line.action != HostAction::None &&
                std::find(meanings.begin(), meanings.end(), line.meaning) == meanings.end())
                meanings.push_back(line.meaning);
    for (const std::string& meaning : meanings) {
        text += "| " + meaning + " |";
        for (KeyHost host : kKeyHosts) {
            std::string keys = "—";
            for (const KeyHelpLine& line : KeyHelp(host))
                if (line.meaning == meaning) keys = "`" + line.keys + "`";
            text += " " + keys + " |";
        }
        text += "\n";
    }
    return text + "\n" + std::string(kReadmeEnd) + "\n";
}

bool ReadFile(const char* path, std::string& text) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    text = bytes.str();
    return static_cast<bool>(file);
}

// The part of a README from its begin marker's line to its end marker's line.
std::string Section(const std::string& readme) {
    const std::size_t begin = readme.find(kReadmeBegin);
    const std::size_t end = readme.find(kReadmeEnd);
    if (begin == std::string::npos || end == std::string::npos || end < begin) return "";
    return readme.substr(begin, end + kReadmeEnd.size() + 1 - begin);
}

int Check(const char* path, const std::string& expected, bool section) {
    std::string text;
    if (!ReadFile(path, text)) {
        std::fprintf(stderr, "key-tables: cannot read %s\n", path);
        return 1;
    }
    const std::string actual = section ? Section(text) : text;
    if (actual == expected) return 0;
    std::istringstream want(expected), have(actual);
    std::string wanted, had;
    for (int line = 1;; ++line) {
        const bool more = static_cast<bool>(std::getline(want, wanted));
        const bool moreHad = static_cast<bool>(std::getline(have, had));
        if (!more && !moreHad) break;
        if (!more || !moreHad || wanted != had) {
            std::fprintf(stderr,
                         "key-tables: %s does not say what the key table says; line %d of the "
                         "part printed by key-tables should be\n  %s\nnot\n  %s\n",
                         path, line, more ? wanted.c_str() : "(nothing)",
                         moreHad ? had.c_str() : "(nothing)");
            break;
        }
    }
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::string_view what = argc > 1 ? argv[1] : "";
    if ((what != "pairs" && what != "readme") || (argc != 2 && argc != 4) ||
        (argc == 4 && std::string_view(argv[2]) != "--check")) {
        std::fputs("usage: key-tables pairs|readme [--check FILE]\n", stderr);
        return 2;
    }
    const std::string text = what == "pairs" ? Pairs() : Readme();
    if (argc == 4) return Check(argv[3], text, what == "readme");
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}
