// The console's window: the seven fields kept as text, and the engine's host
// operations printing their events.
#pragma once

#include "KeyTokens.h"
#include "Transcript.h"

#include <cstdio>

struct ConsoleWindow {
    std::FILE* out = stdout; // event lines go here as they happen
    FieldTexts fields;
    bool closed = false; // "close" was printed: no further key is pressed
};

// Presses one key, then runs what it posted, in order, before returning.
// Does nothing once the window is closed.
void PressKey(ConsoleWindow& window, const KeyPress& press);
