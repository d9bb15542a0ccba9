// The console's window: the seven fields kept as text, and the engine's host
// operations writing their events through the window's output.
#pragma once

#include "KeyTokens.h"
#include "Transcript.h"
#include "kalvo/CalcState.h"
#include "kalvo/Host.h"

#include <string_view>

// Where the window's lines go; the program checks it for errors at its end.
using PrintLine = void (*)(std::string_view text);

struct ConsoleWindow {
    PrintLine print; // event lines go here as they happen
    // The seven field texts as last written.
    char fields[kFieldCount][kTextSize] = {};
    bool closed = false; // "close" was printed: no further key is pressed
};

// Presses the key of `code`, then runs what it posted, in order, before
// returning. Does nothing once the window is closed.
void PressKey(ConsoleWindow& window, KeyCode code);

// The fields as the transcript prints them, brought up to date first.
FieldTexts FieldsOf(ConsoleWindow& window);
