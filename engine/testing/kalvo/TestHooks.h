// For test programs only, never a shipped one: states that no command can
// produce, so that a test can open what they show.
#pragma once

// Sets every byte of the state to zero, as a new process holds it before
// InitCalculator.
void ZeroState();

// Leaves no number base set: the next display refresh raises the warning box.
void ForgetNumberBase();
