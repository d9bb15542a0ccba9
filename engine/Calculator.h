// What a host calls: the engine's two entry points.
#pragma once

#include "Host.h"

// Resets CalcState for a new run and posts ID_DEG "deg". Call once, while the
// window is being created and before any command; it writes no field. The host
// then posts ID_ENTER "enter".
void InitCalculator(HostWindow window);

// Runs the command `code` and reports whether it was one of the 70 commands.
// Any other code changes nothing and returns false, also when it arrives in the
// middle of another command (a field's change notification).
bool DispatchCommand(HostWindow window, int code);
