#include "kalvo/Commands.h"

#include "CommandTable.h"

#include <array>

namespace {

#define CAPTION(code, caption, typed, run) {code, caption, typed},
constexpr std::array<Command, 2 * kButtonCount> kCommandTable{{KALVO_COMMANDS(CAPTION)}};
#undef CAPTION

// Every button has its primary and its shifted command, each listed once, in
// the order CommandPosition gives.
constexpr bool TableIsComplete() {
    for (int i = 0; i < static_cast<int>(kCommandTable.size()); ++i) {
        const int code = kCommandTable[i].code;
        const bool primary = i < kButtonCount;
        if (!IsPrimaryCode(primary ? code : code - kShiftOffset)) return false;
        if (CommandPosition(code) != i) return false;
    }
    return true;
}
static_assert(TableIsComplete());

} // namespace

const Command* FindCommand(int code) {
    if (!IsPrimaryCode(code) && !IsPrimaryCode(code - kShiftOffset)) return nullptr;
    return &kCommandTable[CommandPosition(code)];
}

std::span<const Command> AllCommands() {
    return kCommandTable;
}
