#include "TerminalInput.h"

#include "InputDecoder.h"
#include "Terminal.h"

#include <curses.h>

namespace {

InputDecoder decoder;

InputEvent Event(InputKind kind) {
    InputEvent event;
    event.kind = kind;
    return event;
}

// The next byte within `timeoutMs`, or ERR.
int ReadByte(int timeoutMs) {
    timeout(timeoutMs);
    const int c = getch();
    timeout(-1);
    return c;
}

} // namespace

InputEvent ReadInput() {
    InputEvent event;
    for (;;) {
        const int patience = decoder.Patience();
        int c;
        if (patience < 0) {
            switch (WaitForInput()) {
            case InputWait::Ready:
                break;
            case InputWait::Quit:
                return Event(InputKind::Quit);
            case InputWait::Resized:
                return Event(InputKind::Resized);
            case InputWait::Gone:
                return Event(InputKind::Gone);
            }
            c = getch();
            if (c == ERR) return Event(InputKind::Gone);
        } else {
            c = ReadByte(patience);
            if (c == ERR) {
                if (decoder.TimeOut(event)) return event;
                continue;
            }
        }
        // Without keypad mode curses hands over bytes alone.
        if (c < 0 || c > 0xFF) continue;
        if (decoder.Take(static_cast<unsigned char>(c), event)) return event;
    }
}
