// The key map gives what a click gives: each key's code is the code of the
// button (or, for Alt+A to Alt+F, the shifted caption) that shows its caption.
#include "KeyMap.h"
#include "KeypadLayout.h"

#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>

namespace {

struct KeyCaption {
    LogicalKey key;
    const char* caption;
};

const KeyCaption kKeyCaptions[] = {
    {LogicalKey::Numpad0, "0"},
    {LogicalKey::Numpad1, "1"},
    {LogicalKey::Numpad2, "2"},
    {LogicalKey::Numpad3, "3"},
    {LogicalKey::Numpad4, "4"},
    {LogicalKey::Numpad5, "5"},
    {LogicalKey::Numpad6, "6"},
    {LogicalKey::Numpad7, "7"},
    {LogicalKey::Numpad8, "8"},
    {LogicalKey::Numpad9, "9"},
    {LogicalKey::NumpadPoint, "."},
    {LogicalKey::NumpadAdd, "+"},
    {LogicalKey::NumpadSubtract, "-"},
    {LogicalKey::NumpadMultiply, "*"},
    {LogicalKey::NumpadDivide, "\xC3\xB7"},
    {LogicalKey::Enter, "enter"},
    {LogicalKey::Backspace, "<-"},
    {LogicalKey::AltA, "A"},
    {LogicalKey::AltB, "B"},
    {LogicalKey::AltC, "C"},
    {LogicalKey::AltD, "D"},
    {LogicalKey::AltE, "E"},
    {LogicalKey::AltF, "F"},
};

// The code of the button or shifted caption showing `caption`, or 0.
int CodeShowing(const std::string& caption) {
    for (const LayoutControl& button : kKeypadLayout.buttons)
        if (CaptionOf(button) == caption) return button.id;
    for (const LayoutControl& shifted : kKeypadLayout.shiftedCaptions)
        if (CaptionOf(shifted) == caption) return shifted.id;
    return 0;
}

TEST(KeyMap, EachKeyGivesTheCodeOfItsCaption) {
    ASSERT_EQ(std::size(kKeyCaptions), std::size(kKeyMap));
    for (const KeyCaption& entry : kKeyCaptions) {
        EXPECT_EQ(CodeForKey(entry.key), CodeShowing(entry.caption)) << entry.caption;
        EXPECT_NE(CodeShowing(entry.caption), 0) << entry.caption;
    }
}

TEST(KeyMap, MainKeyboardCharactersStandForKeypadKeys) {
    struct CharacterCase {
        char character;
        std::optional<LogicalKey> key;
    };
    const CharacterCase kCases[] = {
        {'0', LogicalKey::Numpad0},
        {'5', LogicalKey::Numpad5},
        {'9', LogicalKey::Numpad9},
        {'.', LogicalKey::NumpadPoint},
        {'+', LogicalKey::NumpadAdd},
        {'-', LogicalKey::NumpadSubtract},
        {'*', LogicalKey::NumpadMultiply},
        {'/', LogicalKey::NumpadDivide},
        {',', std::nullopt},
        {'a', std::nullopt},
        {'A', std::nullopt},
        {'\n', std::nullopt},
        {' ', std::nullopt},
        {'=', std::nullopt},
    };
    for (const CharacterCase& c : kCases)
        EXPECT_EQ(KeypadKeyForCharacter(c.character), c.key) << "'" << c.character << "'";
}

} // namespace
