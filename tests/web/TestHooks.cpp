// Linked only into the test build of the page's module: a state that no
// command can produce, so that the page's warning box can be opened.
#include "CalcState.h"

// Leaves no number base set: the next display refresh warns.
extern "C" __attribute__((export_name("ForgetNumberBase"))) void ForgetNumberBase() {
    calc.decMode = calc.octMode = calc.hexMode = false;
}
