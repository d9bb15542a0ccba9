// A host that records what the engine shows, for driving the engine in tests.
#pragma once

#include "CalcState.h"
#include "KeyTokens.h"
#include "Transcript.h"

#include <string>
#include <vector>

struct Recording {
    FieldTexts fields;
    std::vector<std::string> events; // beeps, warnings, about, close, as the console prints them
    std::vector<int> posted;         // posted codes not yet run
};

extern Recording recording;

// Starts the calculator as the window does: InitCalculator, then "enter".
void StartCalculator();

// Dispatches `code` and every command it posts; returns whether it was handled.
bool Press(int code);

// Presses the keys of a key script (captions, digit runs, @N).
void PressKeys(const std::string& keys);

// The stack and entry state in the console's --state form, for comparisons.
std::string StateText();
