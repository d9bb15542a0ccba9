// The six operations the engine needs of its window. The engine declares them
// and every host program defines them; the engine never reads a field back.
#pragma once

#include "kalvo/CommandCodes.h" // the field identifiers

// The host's window, opaque to the engine and handed back unchanged.
using HostWindow = void*;

// The window's fields, ID_FIELD_X to ID_FIELD_BASE.
constexpr int kFieldCount = ID_FIELD_BASE - ID_FIELD_X + 1;

// The tone of a refused key, the engine's only one: HostBeep's arguments when
// the base takes no such digit. Hosts refuse what a user gives them with it too.
constexpr unsigned kRefusalFrequency = 300;
constexpr unsigned kRefusalMilliseconds = 100;

// Shows `text` (at most 31 characters, NUL-terminated) in one of the kFieldCount fields until the
// next write to that field. The text need not outlive the call.
void HostSetFieldText(HostWindow window, int field, const char* text);

// Queues `code` to come back through DispatchCommand after the current command
// has finished, in the order posted, before any key pressed afterwards.
void HostPostCommand(HostWindow window, int code);

// Shows `text` in a modal warning box titled "Kalvo"; returns once it is closed.
void HostShowWarning(HostWindow window, const char* text);

// Sounds a tone of `frequency` hertz for `milliseconds`; returns afterwards.
void HostBeep(HostWindow window, unsigned frequency, unsigned milliseconds);

// Opens the About box modally; returns once it is closed.
void HostOpenAbout(HostWindow window);

// Closes the window; the program then ends.
void HostCloseWindow(HostWindow window);
