#include "Operations.h"

namespace {

// "sto" and "rcl": read an open entry without ending it, prompt, and wait for
// the register digit.
void AwaitRegisterDigit(HostWindow window, const char* prompt, int op) {
    ReadEntry(window);
    ShowInFieldX(window, prompt);
    calc.regPending = true;
    calc.regOp = op;
}

} // namespace

void Store(HostWindow window) {
    AwaitRegisterDigit(window, "STO _", ID_STO);
}
void Recall(HostWindow window) {
    AwaitRegisterDigit(window, "RCL _", ID_RCL);
}

void ApplyRegisterDigit(HostWindow window, char c) {
    double& reg = calc.reg[c - '0'];
    if (calc.regOp == ID_STO) {
        reg = calc.x;
    } else if (calc.regOp == ID_RCL) {
        calc.x = reg;
    } else {
        HostShowWarning(window, kWarningText);
    }
    DiscardEntry();
    calc.regPending = false;
}
