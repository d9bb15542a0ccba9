#include "KeypadLayout.h"

namespace {

constexpr bool ButtonsInCodeOrder() {
    for (int i = 0; i < kButtonCount; ++i)
        if (kKeypadLayout.buttons[i].id != kFirstPrimaryCode + i) return false;
    return true;
}
static_assert(ButtonsInCodeOrder());

// Every shifted command has its caption above its own button, but for the two
// that have no caption ("alt" and "enter" while armed).
constexpr bool ShiftedCaptionsInCodeOrder() {
    int previous = 0;
    for (const LayoutControl& caption : kKeypadLayout.shiftedCaptions) {
        if (caption.id <= previous || caption.id == ID_ALT_ALT || caption.id == ID_ALT_ENTER ||
            !IsPrimaryCode(caption.id - kShiftOffset))
            return false;
        previous = caption.id;
    }
    return true;
}
static_assert(ShiftedCaptionsInCodeOrder());

} // namespace

const char* CaptionOf(const LayoutControl& control) {
    const Command* command = FindCommand(control.id);
    return command ? command->caption : "";
}
