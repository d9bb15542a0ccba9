// What the terminal sends, read into the events the keypad acts on.
#pragma once

#include "CellLayout.h"
#include "KeyMap.h"

#include <string>

enum class InputKind {
    None,      // something the calculator does not use
    Key,       // a key of the key map: `key`
    Character, // any other character: `character`
    Focus,     // an arrow key: `move`
    Function,  // a function key: F`character`
    Page,      // Page Up (`character` -1) or Page Down (1)
    Wheel,     // the mouse wheel turned back (`character` -1) or on (1) at `column`, `line`
    Press,     // the left mouse button went down at `column`, `line`
    Release,   // and came up there
    Paste,     // a bracketed paste: `text`
    Escape,    // Escape alone
    Backspace, // also the key map's Backspace
    Enter,     // also the key map's Enter
    Quit,      // Ctrl+C, Ctrl+D, or a signal that ends the program
    Resized,   // the terminal has a new size
    Gone,      // the terminal went away
};

struct InputEvent {
    InputKind kind = InputKind::None;
    LogicalKey key = LogicalKey::Enter;
    int character = 0;
    FocusMove move = FocusMove::Left;
    int column = 0, line = 0; // from 0
    std::string text;
};

// Waits for the next event and reads it whole from the terminal's bytes;
// after `timeoutMs`, when it is not negative, gives an event of kind None.
InputEvent ReadInput(int timeoutMs = -1);
