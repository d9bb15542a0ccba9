// The bytes a terminal sends, decoded into the events the keypad acts on: the
// same bytes give the same events whatever TERM says, since the decoder alone
// reads them (curses only draws).
#pragma once

#include "TerminalInput.h"

#include <string>

class InputDecoder {
  public:
    // Takes the next byte; true when it completes an event, put in `event`.
    bool Take(unsigned char byte, InputEvent& event);

    // How long the rest of a started sequence or paste may lag behind (ms),
    // or -1 when nothing is started and the next byte may take any time.
    int Patience() const;

    // The patience ran out: a lone Escape is Escape, a paste without its end
    // is the paste so far, anything else started is dropped. True when that
    // gives an event.
    bool TimeOut(InputEvent& event);

  private:
    enum class State {
        Ground,
        Escape,
        ControlSequence,
        KeypadKey,
        LinuxFunctionKey,
        OldMouse,
        Paste
    };
    State state = State::Ground;
    std::string parameters; // of the control sequence, at most kLongestParameters
    bool overlong = false;  // the control sequence had more parameters than that
    int oldMouseBytes = 0;  // of an X10 mouse report still to come
    std::string pasted;

    bool TakeGround(unsigned char byte, InputEvent& event);
    bool TakeEscape(unsigned char byte, InputEvent& event);
    bool TakeControlSequence(unsigned char byte, InputEvent& event);
    bool TakeKeypadKey(unsigned char byte, InputEvent& event);
    bool TakePaste(unsigned char byte, InputEvent& event);
};
