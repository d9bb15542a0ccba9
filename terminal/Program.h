// kalvo-term's run, shared by the program and the build its tests run.
#pragma once

// Runs the keypad on the terminal of standard input and output until its
// window closes; returns the exit status. `started`, when not null, runs once
// the calculator has started (a test build's way to a state no key produces).
int RunProgram(void (*started)());
