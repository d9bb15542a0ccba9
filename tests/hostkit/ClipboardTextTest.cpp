// Pasting a text must give the number it says, exactly as typing it would:
// each case pastes through ReadPastedNumber and the keys it gives, and looks
// at field X and, once entered, at X's value. Refused texts give no keys.
#include "ClipboardText.h"
#include "RecordingHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr char kRefused[] = "";

struct PasteCase {
    const char* before; // keys pressed first
    const char* text;
    const char* field; // X while the pasted entry is open; kRefused when refused
    double value;      // X once "enter" ends the entry
};

const PasteCase kPasteCases[] = {
    // Decimal: sign, point, exponent and its sign; blanks around are ignored.
    {"", "42", "42", 42},
    {"", " \t-3.25\r\n", "-3.25", -3.25},
    {"", "+7", "7", 7},
    {"", ".5", ".5", 0.5},
    {"", "5.", "5.", 5},
    {"", "1.5e3", "1.5e+003", 1500},
    {"", "1.5E-3", "1.5e-003", 0.0015},
    {"", "-2e+05", "-2e+005", -2e5},
    {"", "6e0000012", "6e+012", 6e12},
    {"", "1e0", "1e+000", 1},
    // The entry's limits: 31 characters, room for "e+000", three exponent digits.
    {"", "1234567890123456789012345678901", "1234567890123456789012345678901",
     1234567890123456789012345678901.0},
    {"", "-123456789012345678901234567890", "-123456789012345678901234567890",
     -123456789012345678901234567890.0},
    {"", "12345678901234567890123456789012", kRefused, 0},
    {"", "12345678901234567890123456e7", "12345678901234567890123456e+007",
     12345678901234567890123456e7},
    {"", "123456789012345678901234567e7", kRefused, 0},
    {"", "1e123", "1e+123", 1e123},
    {"", "1e1234", kRefused, 0},
    {"", "1e01234", kRefused, 0},
    // Not one decimal number.
    {"", "", kRefused, 0},
    {"", "   ", kRefused, 0},
    {"", "DATA ERROR", kRefused, 0},
    {"", "inf", kRefused, 0},
    {"", "nan", kRefused, 0},
    {"", "1 2", kRefused, 0},
    {"", "1.2.3", kRefused, 0},
    {"", "1,5", kRefused, 0},
    {"", "--1", kRefused, 0},
    {"", "-", kRefused, 0},
    {"", ".", kRefused, 0},
    {"", "e5", kRefused, 0},
    {"", "1e", kRefused, 0},
    {"", "1e-", kRefused, 0},
    {"", "1e2.5", kRefused, 0},
    {"", "0x1F", kRefused, 0},
    {"", "12a", kRefused, 0},
    // Octal and hexadecimal: the base's digits, lowercase too, up to 32 bits.
    {"oct", "777", "777", 511},
    {"oct", "-17", "-17", -15},
    {"oct", "37777777777", "37777777777", -1},
    {"oct", "40000000000", kRefused, 0},
    {"oct", "8", kRefused, 0},
    {"oct", "1.5", kRefused, 0},
    {"oct", "1e3", kRefused, 0},
    {"hex", "ff", "FF", 255},
    {"hex", "DeadBeef", "DEADBEEF", -559038737},
    {"hex", "-1a", "-1A", -26},
    {"hex", "7FFFFFFF", "7FFFFFFF", 2147483647},
    {"hex", "100000000", kRefused, 0},
    {"hex", "G", kRefused, 0},
    {"hex", "1.5", kRefused, 0},
    // An open entry is entered first.
    {"12", "34", "34", 34},
    {"hex A", "B", "B", 11},
    // While ALT or a prefix waits, a key would mean something else.
    {"alt", "5", kRefused, 0},
    {"fix", "5", kRefused, 0},
    {"eng", "5", kRefused, 0},
    {"sto", "5", kRefused, 0},
    {"rcl", "5", kRefused, 0},
};

TEST(ClipboardText, PastedNumberTypesTheSameNumber) {
    for (const PasteCase& c : kPasteCases) {
        StartRecording();
        PressKeys(c.before);
        const std::string what = std::string(c.before) + " then paste \"" + c.text + "\"";
        PastedKeys keys{};
        const bool accepted = ReadPastedNumber(c.text, CurrentEntryStatus(), keys);
        EXPECT_EQ(accepted, *c.field != '\0') << what;
        if (!accepted) {
            EXPECT_EQ(keys.count, 0) << what;
            continue;
        }
        for (int i = 0; i < keys.count; ++i)
            PressCommand(kWindow, keys.codes[i]);
        EXPECT_EQ(recording.fields.Get(ID_FIELD_X), c.field) << what;
        PressCommand(kWindow, ID_ENTER);
        EXPECT_EQ(CurrentState().x, c.value) << what;
        EXPECT_EQ(recording.events, std::vector<std::string>{}) << what << ": no beep";
    }
}

TEST(ClipboardText, AnOpenEntryIsEnteredFirst) {
    StartRecording();
    PressKeys("12");
    PastedKeys keys{};
    ASSERT_TRUE(ReadPastedNumber("34", CurrentEntryStatus(), keys));
    ASSERT_GT(keys.count, 0);
    EXPECT_EQ(keys.codes[0], ID_ENTER);
    for (int i = 0; i < keys.count; ++i)
        PressCommand(kWindow, keys.codes[i]);
    EXPECT_EQ(recording.fields.Get(ID_FIELD_X), "34");
    EXPECT_EQ(CurrentState().y, 12);
}

TEST(ClipboardText, CopiedTextDropsThePadding) {
    struct CopyCase {
        const char* field;
        const char* copied;
    };
    const CopyCase kCopyCases[] = {
        {"0.0000              ", "0.0000"},
        {"-1.2345e+005        ", "-1.2345e+005"},
        {"DATA ERROR", "DATA ERROR"},
        {"FF", "FF"},
        {"12.5", "12.5"},
        {"", ""},
    };
    for (const CopyCase& c : kCopyCases)
        EXPECT_EQ(CopiedText(c.field), c.copied) << '"' << c.field << '"';
}

// What a copy gives, pasted back, is the number shown.
TEST(ClipboardText, CopyThenPasteGivesTheShownNumber) {
    for (const char* keys : {"2 sqrt", "1 exp 300 chs", "fix 0 2 . 5", "eng 3 12345 enter",
                             "hex FFFF enter", "oct 7 chs enter"}) {
        StartRecording();
        PressKeys(keys);
        PressKeys("enter");
        const std::string shown = recording.fields.Get(ID_FIELD_X);
        PastedKeys pasted{};
        ASSERT_TRUE(ReadPastedNumber(CopiedText(shown), CurrentEntryStatus(), pasted))
            << keys << ": " << shown;
        for (int i = 0; i < pasted.count; ++i)
            PressCommand(kWindow, pasted.codes[i]);
        PressKeys("enter");
        EXPECT_EQ(recording.fields.Get(ID_FIELD_X), shown) << keys;
    }
}

} // namespace
