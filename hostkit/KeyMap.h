// The keyboard map as data: the keys that act on the keypad, and the command
// code each gives, exactly as a click on its button would. The Win32 resource
// script's accelerator table is written from this map.
#pragma once

#include "kalvo/CommandCodes.h"

#include <cstddef>
#include <iterator>
#include <optional>

// A key as the calculator sees it, apart from how a platform names it.
enum class LogicalKey {
    Numpad0,
    Numpad1,
    Numpad2,
    Numpad3,
    Numpad4,
    Numpad5,
    Numpad6,
    Numpad7,
    Numpad8,
    Numpad9,
    NumpadPoint,
    NumpadAdd,
    NumpadSubtract,
    NumpadMultiply,
    NumpadDivide,
    Enter,
    Backspace,
    AltA,
    AltB,
    AltC,
    AltD,
    AltE,
    AltF, // the letter with Alt held down
};

struct KeyBinding {
    LogicalKey key;
    int code;
};

// The letters give the hexadecimal digits' shifted codes directly, without
// "alt"; they skip ID_D_TO_R, the shifted code between C and D.
constexpr KeyBinding kKeyMap[] = {
    {LogicalKey::Numpad0, ID_0},
    {LogicalKey::Numpad1, ID_1},
    {LogicalKey::Numpad2, ID_2},
    {LogicalKey::Numpad3, ID_3},
    {LogicalKey::Numpad4, ID_4},
    {LogicalKey::Numpad5, ID_5},
    {LogicalKey::Numpad6, ID_6},
    {LogicalKey::Numpad7, ID_7},
    {LogicalKey::Numpad8, ID_8},
    {LogicalKey::Numpad9, ID_9},
    {LogicalKey::NumpadPoint, ID_POINT},
    {LogicalKey::NumpadAdd, ID_ADD},
    {LogicalKey::NumpadSubtract, ID_SUBTRACT},
    {LogicalKey::NumpadMultiply, ID_MULTIPLY},
    {LogicalKey::NumpadDivide, ID_DIVIDE},
    {LogicalKey::Enter, ID_ENTER},
    {LogicalKey::Backspace, ID_BACK},
    {LogicalKey::AltA, ID_HEX_A},
    {LogicalKey::AltB, ID_HEX_B},
    {LogicalKey::AltC, ID_HEX_C},
    {LogicalKey::AltD, ID_HEX_D},
    {LogicalKey::AltE, ID_HEX_E},
    {LogicalKey::AltF, ID_HEX_F},
};

// Whether a host's table of names for the keys (elements with a `key`) lists
// every key of kKeyMap once, in its order.
template <typename Names> constexpr bool NamesEveryKey(const Names& names) {
    if (std::size(names) != std::size(kKeyMap)) return false;
    for (std::size_t i = 0; i < std::size(kKeyMap); ++i)
        if (names[i].key != kKeyMap[i].key) return false;
    return true;
}

// The command code of `key`.
int CodeForKey(LogicalKey key);

// For hosts on keyboards without a numeric keypad, or that cannot tell it from
// the main keyboard: the numeric keypad key that the main keyboard's character
// `c` stands for ('0'-'9', '.', '+', '-', '*', '/'), or nothing. The Win32
// program does not take these.
std::optional<LogicalKey> KeypadKeyForCharacter(char c);
