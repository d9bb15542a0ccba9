// The console's window: the seven fields kept as text, and the engine's host
// operations writing their events through the window's output.
#pragma once

#include "ContinuousMemory.h"
#include "KeptCalculator.h"
#include "KeyTokens.h"
#include "Transcript.h"
#include "kalvo/CalcState.h"
#include "kalvo/Host.h"

#include <string>
#include <string_view>

// Where the window's lines go; the program checks it for errors at its end.
using PrintLine = void (*)(std::string_view text);

struct ConsoleWindow {
    PrintLine print = nullptr; // event lines go here as they happen
    // Each press recorded for undo: the keys hold "undo" or "redo", the
    // window runs a line at a time, or it keeps a memory. Set before
    // StartConsole.
    bool undoable = false;
    KeptCalculator kept;
    ContinuousMemory* memory = nullptr; // --memory's file, with undoable
    // The seven field texts as last written.
    char fields[kFieldCount][kTextSize] = {};
    bool closed = false; // "close" was printed: no further key is pressed
};

// Starts the calculator in the window; with a memory, from what it holds.
// Returns what to say of the memory, or "".
std::string StartConsole(ConsoleWindow& window);

// Presses the key of `code` (an engine code, or a host command while the
// window is undoable), then runs what it posted, in order, before returning.
// Does nothing once the window is closed.
void PressKey(ConsoleWindow& window, int code);

// The fields as the transcript prints them, brought up to date first.
FieldTexts FieldsOf(ConsoleWindow& window);
