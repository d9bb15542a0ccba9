#include "SharedKeys.h"

#include <iterator>

namespace {

struct SharedName {
    std::string_view name;
    LogicalKey key;
};
constexpr SharedName kSharedNames[] = {
    {"Numpad0", LogicalKey::Numpad0},
    {"Numpad1", LogicalKey::Numpad1},
    {"Numpad2", LogicalKey::Numpad2},
    {"Numpad3", LogicalKey::Numpad3},
    {"Numpad4", LogicalKey::Numpad4},
    {"Numpad5", LogicalKey::Numpad5},
    {"Numpad6", LogicalKey::Numpad6},
    {"Numpad7", LogicalKey::Numpad7},
    {"Numpad8", LogicalKey::Numpad8},
    {"Numpad9", LogicalKey::Numpad9},
    {"Decimal", LogicalKey::NumpadPoint},
    {"Add", LogicalKey::NumpadAdd},
    {"Subtract", LogicalKey::NumpadSubtract},
    {"Multiply", LogicalKey::NumpadMultiply},
    {"Divide", LogicalKey::NumpadDivide},
    {"Return", LogicalKey::Enter},
    {"Back", LogicalKey::Backspace},
    {"Alt+A", LogicalKey::AltA},
    {"Alt+B", LogicalKey::AltB},
    {"Alt+C", LogicalKey::AltC},
    {"Alt+D", LogicalKey::AltD},
    {"Alt+E", LogicalKey::AltE},
    {"Alt+F", LogicalKey::AltF},
};
static_assert(std::size(kSharedNames) == static_cast<int>(LogicalKey::AltF) + 1);

} // namespace

std::optional<LogicalKey> SharedKeyNamed(std::string_view name) {
    for (const SharedName& shared : kSharedNames)
        if (shared.name == name) return shared.key;
    return std::nullopt;
}
