// The key help: everything a host's keyboard does, printed from the keyboard
// map and the key table, so that it is always true. The hosts show it on F1
// and "?", and the README's key tables are checked against it.
#pragma once

#include "KeyBindings.h"

#include <string>
#include <vector>

struct KeyHelpLine {
    std::string keys;    // "e, E outside HEX", "7, Keypad 7", "Ctrl+C"
    std::string meaning; // a command's caption, or what the host does
    HostAction action;   // the host's own action; None for a command's keys
};

// One line per command that a key reaches, in the command table's order, then
// one per host action that `host` offers. A command's keys are those of the
// key map, the main keyboard's characters that stand for keypad keys, and the
// key table's entries for `host`, each with the base it works in when it works
// in one only.
std::vector<KeyHelpLine> KeyHelp(KeyHost host);

// The keys that open the help on `host`, for a note that points to it: "F1 or ?".
std::string KeyHelpKeys(KeyHost host);

// The help's title: "Kalvo keys".
std::string KeyHelpTitle();

// The line under the help's title: how the shifted commands are reached from
// the keyboard.
std::string KeyHelpNote();
