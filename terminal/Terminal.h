// The terminal for the calculator's lifetime: its modes switched on at start
// and off again on every way out, signals turned into flags, and waiting for
// input.
#pragma once

#include <string_view>

// Starts the screen (alternate screen, raw keys, keypad transmit, hidden
// cursor), SGR mouse reporting and bracketed paste, and catches the signals
// that end the program or resize its terminal. False when no terminal answers.
bool OpenTerminal();

// Switches every mode of OpenTerminal off again and leaves the screen as it
// was before. Safe to call more than once.
void CloseTerminal();

// After CloseTerminal: ends the process the way the signal that asked it to
// end would have; returns when no such signal came.
void EndAsSignalled();

enum class InputWait {
    Ready,   // a byte waits: getch() returns it without blocking
    Quit,    // SIGTERM, SIGHUP, SIGINT or SIGQUIT came
    Resized, // the terminal has a new size; curses knows it
    Gone,    // the terminal hung up or reading failed
    TimedOut,
};

// Blocks until one of the reasons above, or for at most `timeoutMs` when it is
// not negative; bytes that curses already holds count as Ready.
InputWait WaitForInput(int timeoutMs = -1);

// Writes bytes straight to the terminal, behind the screen's last update.
void WriteToTerminal(std::string_view bytes);
