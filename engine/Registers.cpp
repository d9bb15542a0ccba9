#include "Operations.h"

namespace {

constexpr int kStoreCode = 1013;
constexpr int kRecallCode = 1014;

// "sto" and "rcl": read an open entry without ending it, prompt, and wait for
// the register digit.
void AwaitRegisterDigit(HostWindow window, const char* prompt, int op) {
    ReadEntry(window);
    HostSetFieldText(window, kFieldX, prompt);
    calc.regPending = true;
    calc.regOp = op;
}

} // namespace

void Store(HostWindow window) {
    AwaitRegisterDigit(window, "STO _", kStoreCode);
}
void Recall(HostWindow window) {
    AwaitRegisterDigit(window, "RCL _", kRecallCode);
}

void ApplyRegisterDigit(HostWindow window, char c) {
    double& reg = calc.reg[c - '0'];
    if (calc.regOp == kStoreCode) {
        reg = calc.x;
    } else if (calc.regOp == kRecallCode) {
        calc.x = reg;
    } else {
        HostShowWarning(window, kWarningText);
    }
    calc.entering = calc.pointTyped = calc.exponentTyped = false;
    calc.regPending = false;
}
