#include "KeyBindings.h"

#include <iterator>

namespace {

constexpr TypedKey Runs(std::string_view name, int code) {
    return {name, code, code};
}
// A letter that types a hexadecimal digit while the base is HEX, and does
// nothing otherwise: no stray letter cancels a waiting prefix.
constexpr TypedKey HexDigit(std::string_view name, int code) {
    return {name, 0, code};
}
// "exp" is refused outside decimal, so its letter is free to type E in HEX.
constexpr TypedKey ExponentOrHexE(std::string_view name) {
    return {name, ID_EXP, ID_HEX_E};
}
constexpr TypedKey Does(std::string_view name, HostAction action, unsigned hosts) {
    return {name, 0, 0, action, hosts};
}

constexpr unsigned kQt = HostBit(KeyHost::Qt);
constexpr unsigned kPage = HostBit(KeyHost::Page);
constexpr unsigned kTerminal = HostBit(KeyHost::Terminal);

// Lower case for a key's primary command, Shift for the one printed above it
// where the pair is a function and its inverse; letters that spell the command
// where they can. The letters a to f are the hexadecimal digits'.
constexpr TypedKey kTypedKeys[] = {
    Runs("Q", ID_EXIT),
    Runs("i", ID_RECIPROCAL),
    Runs("v", ID_SQRT),
    Runs("l", ID_LOG),
    Runs("n", ID_LN),
    Runs("x", ID_X_Y),
    Runs("r", ID_DOWN),
    Runs("s", ID_SIN),
    Runs("o", ID_COS),
    Runs("t", ID_TAN),
    Runs("\\", ID_ALT),
    Runs("!", ID_FACT),
    Runs(">", ID_STO),
    Runs("<", ID_RCL),
    Runs("k", ID_CMB),
    Runs("~", ID_CHS),
    ExponentOrHexE("e"),
    ExponentOrHexE("E"),
    Runs("X", ID_LAST_X),

    Runs("I", ID_ABOUT),
    Runs("^", ID_POWER),
    Runs("V", ID_SQUARE),
    Runs("L", ID_TEN_TO_X),
    Runs("N", ID_E_TO_X),
    Runs("z", ID_X_Z),
    Runs("u", ID_UP),
    Runs("S", ID_ASIN),
    Runs("O", ID_ACOS),
    Runs("T", ID_ATAN),
    Runs("%", ID_MOD),
    Runs("H", ID_DEC),
    Runs("&", ID_OCT),
    Runs("h", ID_HEX),
    Runs("m", ID_FIX),
    Runs("M", ID_ENG),
    Runs("W", ID_CLST),
    Runs("]", ID_R_TO_D),
    HexDigit("a", ID_HEX_A),
    HexDigit("A", ID_HEX_A),
    HexDigit("b", ID_HEX_B),
    HexDigit("B", ID_HEX_B),
    HexDigit("c", ID_HEX_C),
    HexDigit("C", ID_HEX_C),
    Runs("[", ID_D_TO_R),
    HexDigit("d", ID_HEX_D),
    HexDigit("D", ID_HEX_D),
    HexDigit("f", ID_HEX_F),
    HexDigit("F", ID_HEX_F),
    Runs(")", ID_R_TO_P),
    Runs("g", ID_DEG),
    Runs("R", ID_RAD),
    Runs("G", ID_GRAD),
    Runs("(", ID_P_TO_R),
    Runs("p", ID_PI),
    Runs("P", ID_E),
    Runs("Z", ID_X_T),

    Does("F1", HostAction::KeyHelp, kEveryHost),
    Does("?", HostAction::KeyHelp, kEveryHost),
    Does("Ctrl+C", HostAction::Copy, kQt | kPage),
    // Insert copies and pastes beside C and V, as X11 and Windows programs
    // take it. A terminal keeps Ctrl+Insert (VTE's copy of its selection).
    Does("Ctrl+Insert", HostAction::Copy, kQt | kPage),
    Does("y", HostAction::Copy, kTerminal),
    Does("Ctrl+V", HostAction::Paste, kQt | kPage),
    // The terminal's own paste, which reaches kalvo-term as a bracketed paste.
    Does("Ctrl+Shift+V", HostAction::Paste, kTerminal),
    // In a terminal, the terminal's paste of its selection.
    Does("Shift+Insert", HostAction::Paste, kEveryHost),
    Does("Space", HostAction::PressFocused, kEveryHost),
    Does("Tab", HostAction::MoveFocus, kQt | kPage),
    Does("Shift+Tab", HostAction::MoveFocus, kQt | kPage),
    Does("Left", HostAction::MoveFocus, kTerminal),
    Does("Right", HostAction::MoveFocus, kTerminal),
    Does("Up", HostAction::MoveFocus, kTerminal),
    Does("Down", HostAction::MoveFocus, kTerminal),
    Does(":", HostAction::CommandLine, kTerminal),
    Does("Escape", HostAction::CloseBox, kEveryHost),
    Does("Ctrl+Q", HostAction::Quit, kQt),
    Does("Ctrl+C", HostAction::Quit, kTerminal),
    Does("Ctrl+D", HostAction::Quit, kTerminal),
    // Ctrl+Z stops kalvo-term, as it stops any program in a terminal.
    Does("Ctrl+Z", HostAction::Undo, kQt | kPage),
    Does("Ctrl+U", HostAction::Undo, kTerminal),
    Does("Ctrl+Shift+Z", HostAction::Redo, kQt | kPage),
    Does("Ctrl+Y", HostAction::Redo, kQt | kPage),
    Does("Ctrl+R", HostAction::Redo, kTerminal),
    // The browser keeps Ctrl+T for a new tab.
    Does("Alt+T", HostAction::Tape, kQt | kPage),
    Does("Ctrl+T", HostAction::Tape, kTerminal),
    Does("Alt+K", HostAction::CopyTape, kQt | kPage),
    Does("Ctrl+K", HostAction::CopyTape, kTerminal),
    // The windows' tapes scroll as their lists do.
    Does("PageUp", HostAction::ScrollTape, kTerminal),
    Does("PageDown", HostAction::ScrollTape, kTerminal),
};

// Each entry is either a command key or a host's own, and is taken by some host.
constexpr bool EntriesAreWellFormed() {
    for (const TypedKey& key : kTypedKeys) {
        const bool command = key.code != 0 || key.hexCode != 0;
        if (command != (key.action == HostAction::None)) return false;
        if (key.hosts == 0 || (key.hosts & ~kEveryHost) != 0 || key.name.empty()) return false;
    }
    return true;
}
static_assert(EntriesAreWellFormed());

constexpr std::string_view kLogicalKeyNames[] = {
    "Keypad 0",  "Keypad 1", "Keypad 2", "Keypad 3", "Keypad 4", "Keypad 5", "Keypad 6", "Keypad 7",
    "Keypad 8",  "Keypad 9", "Keypad .", "Keypad +", "Keypad -", "Keypad *", "Keypad /", "Enter",
    "Backspace", "Alt+A",    "Alt+B",    "Alt+C",    "Alt+D",    "Alt+E",    "Alt+F",
};
static_assert(std::size(kLogicalKeyNames) == std::size(kKeyMap));

} // namespace

std::span<const TypedKey> AllTypedKeys() {
    return kTypedKeys;
}

const TypedKey* FindTypedKey(std::string_view name, KeyHost host) {
    for (const TypedKey& key : kTypedKeys)
        if (key.name == name && (key.hosts & HostBit(host)) != 0) return &key;
    return nullptr;
}

int CodeOf(const TypedKey& key, NumberBase base) {
    return base == NumberBase::Hexadecimal ? key.hexCode : key.code;
}

int HostCommandOf(HostAction action) {
    switch (action) {
    case HostAction::Undo:
        return ID_UNDO;
    case HostAction::Redo:
        return ID_REDO;
    case HostAction::Tape:
        return ID_TAPE;
    case HostAction::CopyTape:
        return ID_COPY_TAPE;
    default:
        return 0;
    }
}

std::string_view LogicalKeyName(LogicalKey key) {
    return kLogicalKeyNames[static_cast<int>(key)];
}
