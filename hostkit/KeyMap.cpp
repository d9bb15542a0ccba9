#include "KeyMap.h"

#include <iterator>

namespace {

// The table lists every key once, in the enumeration's order.
constexpr bool MapIsInKeyOrder() {
    for (int i = 0; i < static_cast<int>(std::size(kKeyMap)); ++i)
        if (static_cast<int>(kKeyMap[i].key) != i) return false;
    return std::size(kKeyMap) == static_cast<int>(LogicalKey::AltF) + 1;
}
static_assert(MapIsInKeyOrder());

struct CharacterKey {
    char character;
    LogicalKey key;
};
constexpr CharacterKey kCharacterKeys[] = {
    {'.', LogicalKey::NumpadPoint},    {'+', LogicalKey::NumpadAdd},
    {'-', LogicalKey::NumpadSubtract}, {'*', LogicalKey::NumpadMultiply},
    {'/', LogicalKey::NumpadDivide},
};

} // namespace

int CodeForKey(LogicalKey key) {
    return kKeyMap[static_cast<int>(key)].code;
}

std::optional<LogicalKey> KeypadKeyForCharacter(char c) {
    if (c >= '0' && c <= '9')
        return static_cast<LogicalKey>(static_cast<int>(LogicalKey::Numpad0) + (c - '0'));
    for (const CharacterKey& entry : kCharacterKeys)
        if (entry.character == c) return entry.key;
    return std::nullopt;
}
