#include "kalvo/TestHooks.h"

#include "Operations.h"

#include <cstring>

void ZeroState() {
    std::memset(&calc, 0, sizeof calc);
}

void ForgetNumberBase() {
    calc.decMode = calc.octMode = calc.hexMode = false;
}
