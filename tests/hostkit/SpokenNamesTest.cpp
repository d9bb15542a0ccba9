// Spoken names read as words: every button and field has one, none spells a
// symbol, and a button's description names its shifted command too.
#include "SpokenNames.h"
#include "KeypadLayout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool IsWords(const std::string& text) {
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != ' ') return false;
    return !text.empty();
}

TEST(SpokenNames, EveryButtonAndFieldIsNamedInWords) {
    for (const LayoutControl& button : kKeypadLayout.buttons) {
        EXPECT_TRUE(IsWords(SpokenNameOf(button.id))) << CaptionOf(button);
        const std::string description = SpokenDescriptionOf(button.id);
        EXPECT_TRUE(description.starts_with(SpokenNameOf(button.id))) << description;
    }
    for (const LayoutControl& caption : kKeypadLayout.shiftedCaptions)
        EXPECT_TRUE(IsWords(SpokenNameOf(caption.id))) << CaptionOf(caption);
    for (const LayoutControl& field : kKeypadLayout.fields)
        EXPECT_TRUE(IsWords(SpokenNameOf(field.id))) << field.id;
    EXPECT_STREQ(SpokenNameOf(ID_FIELD_X - 1), "");
    EXPECT_EQ(SpokenDescriptionOf(ID_ABOUT), "");
}

TEST(SpokenNames, DescriptionsNameTheShiftedCommand) {
    struct Case {
        int button;
        const char* name;
        const char* description;
    };
    const Case cases[] = {
        {ID_SQRT, "square root", "square root; with alt: x squared"},
        {ID_X_Y, "swap X and Y", "swap X and Y; with alt: swap X and Z"},
        {ID_CHS, "change sign",
         "change sign; with alt: fixed decimals; then a digit gives the number of decimals"},
        {ID_EXP, "enter exponent",
         "enter exponent; with alt: exponent notation; then a digit gives the number of decimals"},
        {ID_BACK, "backspace",
         "backspace; deletes the last character, or clears X; with alt: clear stack"},
        {ID_ALT, "alternate function",
         "alternate function; the next key runs the command printed above it"},
        {ID_ENTER, "enter", "enter; ends the entry and lifts the stack"},
        {ID_DIVIDE, "divide", "divide; with alt: polar to rectangular"},
        {ID_5, "5", "5; with alt: E"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(SpokenNameOf(c.button), c.name);
        EXPECT_EQ(SpokenDescriptionOf(c.button), c.description);
    }
}

TEST(SpokenNames, FieldsAreNamedAndReadWithoutPadding) {
    EXPECT_STREQ(SpokenNameOf(ID_FIELD_X), "X");
    EXPECT_STREQ(SpokenNameOf(ID_FIELD_T), "T");
    EXPECT_STREQ(SpokenNameOf(ID_FIELD_ALT), "Alternate function indicator");
    EXPECT_STREQ(SpokenNameOf(ID_FIELD_ANGLE), "Angle mode");
    EXPECT_STREQ(SpokenNameOf(ID_FIELD_BASE), "Number base");
    EXPECT_EQ(SpokenFieldText("325.0000            "), "325.0000");
    EXPECT_EQ(SpokenFieldText(" "), "");
    EXPECT_EQ(SpokenFieldText("DATA ERROR"), "DATA ERROR");
}

} // namespace
