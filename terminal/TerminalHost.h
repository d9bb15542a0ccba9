// The engine's host operations on the terminal's window, and the keypad's
// input loop.
#pragma once

#include "TerminalWindow.h"

// Draws the keypad and acts on input until the window is closed or the
// program is asked to end. With window.memory, writes the memory after the
// presses that changed something, at most a few times a second.
void RunKeypad(TerminalWindow& window);
