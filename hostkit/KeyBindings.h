// Every command from the main keyboard, and each host's own keys, as data: the
// keys that the Qt window, the page and the terminal keypad take besides the
// keyboard map of KeyMap.h (which they try first, with the main keyboard's
// digits and operators). Each host spells its key events as this table names
// keys, in one place, and looks them up here; the key help and the README's
// key tables are printed from the same table. The Win32 program takes none.
#pragma once

#include "HostCommands.h"
#include "KeyMap.h"
#include "kalvo/Calculator.h"

#include <span>
#include <string_view>

enum class KeyHost { Qt, Page, Terminal };
constexpr KeyHost kKeyHosts[] = {KeyHost::Qt, KeyHost::Page, KeyHost::Terminal};

constexpr unsigned HostBit(KeyHost host) {
    return 1u << static_cast<unsigned>(host);
}
constexpr unsigned kEveryHost =
    HostBit(KeyHost::Qt) | HostBit(KeyHost::Page) | HostBit(KeyHost::Terminal);

// What a host does itself on a key, outside the calculator.
enum class HostAction {
    None,         // the key runs a command
    KeyHelp,      // shows the key help
    Copy,         // X's text to the clipboard
    Paste,        // types the clipboard's number
    PressFocused, // presses the focused key
    MoveFocus,    // moves the focus to another key
    CommandLine,  // the terminal's line of key tokens
    CloseBox,     // closes the About box, a warning or the key help
    Quit,         // ends the program
    Undo,         // runs ID_UNDO
    Redo,         // runs ID_REDO
    Tape,         // runs ID_TAPE
    CopyTape,     // runs ID_COPY_TAPE
    ScrollTape,   // scrolls the shown tape back to older lines, or on to newer
};

// A key of the table. `name` is how the help shows the key and how the hosts
// spell their key events: the character that the key types, Shift included
// ("s", "S", "~"), "Space", "Tab", "F1", "Ctrl+" and a capital letter, with
// "Shift+" between when Shift is held ("Ctrl+Shift+Z"), "Alt+" and a capital
// letter ("Alt+T"), or "Ctrl+" or "Shift+" and "Insert".
struct TypedKey {
    std::string_view name;
    int code;    // the command it runs while the number base is not HEX; 0 for none
    int hexCode; // the command it runs while the base is HEX; 0 for none
    HostAction action = HostAction::None; // a host's own key: `code` and `hexCode` are 0
    unsigned hosts = kEveryHost;          // the HostBit of each host that takes it
};

// The table, commands first (in the command table's order), then host actions.
std::span<const TypedKey> AllTypedKeys();

// The entry named `name` that `host` takes, or null.
const TypedKey* FindTypedKey(std::string_view name, KeyHost host);

// The command `key` runs in `base` (the engine's CurrentEntryStatus().base);
// 0 for none (a host action, or a hexadecimal digit outside HEX).
int CodeOf(const TypedKey& key, NumberBase base);

// The host command (HostCommands.h) that `action` runs, or 0 for none.
int HostCommandOf(HostAction action);

// The name of the key map's `key` as the help shows it: "Keypad 7", "Enter", "Alt+A".
std::string_view LogicalKeyName(LogicalKey key);
