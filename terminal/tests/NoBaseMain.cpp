// kalvo-term as the warning check starts it: with no number base, a state no
// key produces, so that the next key that shows the stack raises the warning.
#include "Program.h"
#include "kalvo/TestHooks.h"

int main() {
    return RunProgram(ForgetNumberBase);
}
