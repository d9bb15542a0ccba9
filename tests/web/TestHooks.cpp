// Linked only into the test build of the page's module: a state that no
// command can produce, so that the page's warning box can be opened.
#include "kalvo/TestHooks.h"

extern "C" __attribute__((export_name("ForgetNumberBase"))) void ExportedForgetNumberBase() {
    ForgetNumberBase();
}
