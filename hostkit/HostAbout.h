// The About box of each host beside the Win32 program: the template's places,
// with the host's own program line, a note that says how to list every key,
// and the host's keyboard, written out from the key map and the key table's
// keys for some of the host's own actions.
#pragma once

#include "KeyBindings.h"
#include "KeypadLayout.h"

#include <span>
#include <string>
#include <vector>

enum class AboutHost { Linux, Browser, Terminal };

// A host's own action as the keyboard note names it: the key table's first key
// for it on the host, then what it does ("Ctrl+Q quits").
struct ActionWords {
    HostAction action;
    const char* does;
};

struct HostKeys {
    AboutHost host;
    const char* program;                  // the second centred text
    KeyHost keyHost;                      // in the key table, which names the keys
    int lineLength;                       // characters a keyboard line holds
    std::span<const ActionWords> ownKeys; // the host's keys beyond the key map
};

// The keys of the key map in words, runs shortened: "0-9 . + - * /",
// "Enter", "Backspace", "Alt+A to Alt+F".
std::vector<std::string> KeyMapPhrases();

// "Keyboard:" and then the key map's phrases and the host's own keys (those
// the key table has on the host), separated by commas, wrapped at the host's
// line length and ended with a full stop.
std::vector<std::string> KeyboardLines(const HostKeys& keys);

const HostKeys& HostKeysOf(AboutHost host);

// kAboutLayout with the host's texts. The keyboard fills the contact lines;
// its texts last as long as the program.
const AboutLayout& AboutLayoutOf(AboutHost host);
