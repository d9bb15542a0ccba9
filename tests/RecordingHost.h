// A host that records what the engine shows, for driving the engine in tests.
// Posted commands go through the host kit's queue, as in every host.
#pragma once

#include "KeyTokens.h"
#include "PostedCommands.h"
#include "Transcript.h"
#include "kalvo/Calculator.h"

#include <string>
#include <vector>

struct Recording {
    FieldTexts fields;
    int fieldWrites = 0;
    std::vector<std::string> events; // beeps, warnings, about, close, as the console prints them
};

extern Recording recording;

// The window handed to the engine; the recording host has one.
inline HostWindow const kWindow = nullptr;

// Forgets what was recorded and what waits in the queue, and starts the
// calculator as the window does (StartCalculator).
void StartRecording();

// Presses the keys of a key script (captions, digit runs, @N) with PressCommand.
void PressKeys(const std::string& keys);

// The whole state in its text form, as the console's --state prints it.
std::string StateText();
