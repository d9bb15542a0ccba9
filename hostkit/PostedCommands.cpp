#include "PostedCommands.h"

#include "kalvo/Calculator.h"

namespace {

// A ring of posted codes; never more than kPostedCapacity wait.
int posted[kPostedCapacity];
int first = 0;
int count = 0;
bool closed = false; // since the window closed, until the calculator starts again

} // namespace

void HostPostCommand(HostWindow, int code) {
    if (count == kPostedCapacity) return; // cannot happen: see kPostedCapacity
    posted[(first + count) % kPostedCapacity] = code;
    ++count;
}

void StartCalculator(HostWindow window) {
    closed = false;
    DropPostedCommands();
    InitCalculator(window);
    HostPostCommand(window, ID_ENTER);
    while (DispatchPosted(window)) {}
}

bool PressCommand(HostWindow window, int code) {
    if (closed) return false;
    const bool handled = DispatchCommand(window, code);
    while (DispatchPosted(window)) {}
    return handled;
}

bool DispatchPosted(HostWindow window) {
    if (count == 0) return false;
    const int code = posted[first];
    first = (first + 1) % kPostedCapacity;
    --count;
    DispatchCommand(window, code);
    return true;
}

int PostedCount() {
    return count;
}

int NextPosted() {
    return count == 0 ? 0 : posted[first];
}

void DropPostedCommands() {
    first = count = 0;
}

void MarkWindowClosed() {
    closed = true;
    DropPostedCommands();
}

bool IsWindowClosed() {
    return closed;
}
