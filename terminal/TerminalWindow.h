// The terminal's window: what the keypad shows besides the engine's fields.
#pragma once

#include "ContinuousMemory.h"
#include "KeptCalculator.h"
#include "Transcript.h"
#include "kalvo/CommandCodes.h"

#include <string>

enum class BoxKind { None, Warning, About, KeyHelp };

struct TerminalWindow {
    FieldTexts fields;
    int focus = ID_ENTER - ID_EXIT; // the button that the arrows move and Space presses
    int pressed = -1;               // the button the mouse holds down, or -1
    bool commandLine = false;       // the status line takes key tokens
    std::string commandText;
    std::string message; // on the status line until the next input
    BoxKind box = BoxKind::None;
    std::string boxText; // the warning's text
    int helpPage = 0;    // the page of the key help shown
    bool utf8 = true;    // "÷" can be shown
    bool colour = false;
    bool closed = false;    // "exit" closed the window
    bool quit = false;      // Ctrl+C, Ctrl+D, a signal, or the terminal went away
    bool tapeShown = false; // the history tape beside the keypad, or over it when narrow
    int tapeBack = 0;       // lines the shown tape is scrolled back from its newest
    KeptCalculator kept;    // every press goes through it
    ContinuousMemory* memory = nullptr;
};
