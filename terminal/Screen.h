// Drawing the keypad, the status line and the boxes over the keypad.
#pragma once

#include "CellLayout.h"
#include "TerminalWindow.h"

#include <string_view>

// Colours for the shifted captions, unless the terminal has none or NO_COLOR
// is set; reports whether colours are used.
bool StartColours();

// Draws the whole screen as `window` says and shows it. A terminal smaller
// than the keypad gets the size it needs instead.
void DrawScreen(const TerminalWindow& window);

// The OK button of the box that `window` shows.
CellRect OkButtonCells(const TerminalWindow& window);

// How many pages the key help takes at the terminal's size.
int KeyHelpPageCount();

// Whether the terminal shows the whole keypad.
bool KeypadFits();

// The tape's frame: beside the keypad when the terminal is wide enough, else
// over the keypad's right side; and how many of its lines it shows.
CellRect TapeFrame();
int TapeRows();
