// The console's window: the seven fields kept as text, the queue of posted
// commands, and the engine's host operations printing their events.
#pragma once

#include "KeyScript.h"

#include <cstdio>
#include <deque>

struct ConsoleWindow {
    std::FILE* out = stdout; // event lines go here as they happen
    FieldTexts fields;
    std::deque<int> posted; // codes waiting to come back through DispatchCommand
    bool closed = false;    // "close" was printed: no further key is pressed
};

// Starts the calculator as the window does when it is created: InitCalculator,
// then 1016 "enter" posted, then every posted command run in order.
void StartCalculator(ConsoleWindow& window);

// Presses one key, then runs what it posted, in order, before returning.
// Does nothing once the window is closed.
void PressKey(ConsoleWindow& window, const KeyPress& press);
