// What every host but the Win32 one needs to run the engine: the queue of
// posted commands, start-up, and a key press with what it posts. The Win32
// program posts to its real message queue instead. This file defines
// HostPostCommand; a host that links it defines the other five operations.
#pragma once

#include "kalvo/Host.h"

// A command posts at most one code: the ALT rule posts the shifted code,
// "enter" while armed posts "enter", InitCalculator posts "deg".
constexpr int kMostPostedPerCommand = 1;
// Start-up holds the most: "deg" from InitCalculator and the host's "enter".
// Every later command starts with the queue empty and, run from the queue,
// posts no more than it takes out.
constexpr int kPostedCapacity = 2;

// Starts the calculator as the window does when it is created: InitCalculator,
// then "enter" posted, then every posted command run in order.
void StartCalculator(HostWindow window);

// Runs `code` through DispatchCommand, then what it posted, in order, before
// returning. Reports whether `code` was a command. Once the window has closed
// it runs nothing and returns false.
bool PressCommand(HostWindow window, int code);

// Runs the oldest posted command; false when none waits. For hosts that look
// at the state between a command and what it posted.
bool DispatchPosted(HostWindow window);

// How many posted commands wait.
int PostedCount();

// The code DispatchPosted runs next; 0 when none waits.
int NextPosted();

// Forgets what was posted.
void DropPostedCommands();

// The window has closed ("exit", or the frame's close button): a closed window
// takes no more messages, so what it had posted is dropped and PressCommand
// takes no key until StartCalculator starts the calculator again.
void MarkWindowClosed();
bool IsWindowClosed();
