// The hosts' own commands, beside the engine's: codes above every code that a
// key token ("@N" up to 65535) or a window message can carry, so that none is
// ever one of the engine's. A host runs them through its KeptCalculator.
#pragma once

enum HostCommand : int {
    ID_UNDO = 0x10000, // back to the state before the last key press that changed it
    ID_REDO,           // forward again to the state that undo left
    ID_START_AFRESH,   // the calculator as at its first start, with no history
    // The window's own, which KeptCalculator leaves to it:
    ID_TAPE,      // shows the history tape, or hides it again
    ID_COPY_TAPE, // puts the tape's key script on the clipboard
};

constexpr bool IsHostCommand(int code) {
    return code >= ID_UNDO && code <= ID_COPY_TAPE;
}
