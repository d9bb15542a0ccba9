// The terminal for the calculator's lifetime: its modes switched on at start
// and off again on every way out, signals turned into flags, and waiting for
// input.
#pragma once

#include <string_view>

enum class TerminalOpening {
    Opened,
    NotATerminal,       // standard input or output is no terminal
    UnknownType,        // TERM names no terminal that terminfo knows
    NoCursorAddressing, // the terminal cannot place the cursor (TERM=dumb)
};

// Starts the screen (alternate screen, raw keys, keypad transmit, hidden
// cursor), SGR mouse reporting and bracketed paste, and catches the signals
// that end the program, stop it or resize its terminal. On SIGTSTP the
// terminal is restored as by CloseTerminal while the program is stopped.
TerminalOpening OpenTerminal();

// Switches every mode of OpenTerminal off again and leaves the screen as it
// was before. Safe to call more than once.
void CloseTerminal();

// After CloseTerminal: ends the process the way the signal that asked it to
// end would have; returns when no such signal came.
void EndAsSignalled();

enum class InputWait {
    Ready,   // a byte waits: getch() returns it without blocking
    Quit,    // SIGTERM, SIGHUP, SIGINT or SIGQUIT came
    Resized, // the terminal has a new size, or was given back after a stop
    Gone,    // the terminal hung up or reading failed
};

// Blocks until one of the reasons above; bytes that curses already holds count
// as Ready.
InputWait WaitForInput();

// Writes bytes straight to the terminal, behind the screen's last update.
void WriteToTerminal(std::string_view bytes);
