#include "Operations.h"
#include "RecordingHost.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

namespace {

std::uint64_t Bits(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

struct ReadCase {
    const char* keys; // typed after 7 "enter", then committed by "enter"
    double x;
};

// 7 stays in X wherever the text holds no number.
const ReadCase kReadCases[] = {
    {"1 2 .", 12},
    {". 5 chs", -0.5},
    {"1 . 5 exp 3", 1500},
    {"1 exp 5 chs", 0.00001},
    {"1 exp 9 9 9", INFINITY},
    {"1 exp 9 9 9 chs", 0.0},
    {"1 exp 3 2 4 chs", 0.0}, // below the smallest subnormal
    {"4 9 4 exp 3 2 6 chs", 4.94e-324},
    {".", 7},
    {"5 chs <-", 7},
    {"exp <- <- <-", 1},
    {"1 exp exp 5", 1},
    {"1 exp .", 1},
    {"2 exp 1 2 3 4", 2e234},
    {"0 0 0 1 . 2 5", 1.25},
    {"alt cmb F F F F F F F F", -1},
    {"alt cmb 8 0 0 0 0 0 0 0", -2147483648.0},
    {"alt cmb 1 2 3 4 5 6 7 8 9", 591751049},
    {"alt cmb 1 F chs", -31},
    {"alt cmb 5 chs <-", 7},
    {"alt rcl 3 7 7 7 7 7 7 7 7 7 7", -1},
    {"alt rcl 1 7 8 9 chs", -15},
    {"1 exp 5 alt cmb", 30}, // read in hexadecimal: 1E
};

TEST(NumberEntry, ReadingRules) {
    for (const ReadCase& c : kReadCases) {
        StartRecording();
        PressKeys("7 enter");
        PressKeys(c.keys);
        PressKeys("enter");
        EXPECT_EQ(Bits(calc.x), Bits(c.x)) << c.keys << ": x = " << calc.x;
        EXPECT_FALSE(calc.entering || calc.pointTyped || calc.exponentTyped) << c.keys;
    }
}

struct TextCase {
    const char* keys; // typed right after start-up
    const char* x;    // field X afterwards
};

const TextCase kTextCases[] = {
    {"1 exp 5", "1e+005"},
    {"1 exp 1 2 3 4", "1e+234"},
    {"exp 2", "1e+002"},
    {"1 exp 5 chs", "1e-005"},
    {"1 exp 5 chs chs", "1e+005"},
    {"5 chs", "-5"},
    {"5 chs chs", "5"},
    {"1 exp 1 2 3 4 <-", "1e+023"},
    {"1 exp 1 2 3 4 <- <- <- <- <-", "1e+000"},
    {"1 . 5 <-", "1."},
    {"1 . 5 <- <- . 2", "1.2"},
    {". .", "."},
    {"1 exp exp 5", "1e+000e+005"},
    {"1 exp .", "1e+000."},
    {"alt rcl 8 9 7 A", "7"},
    {"alt cmb . 1 F", "1F"},
    {"alt rcl exp", "0"},
    {"1 2 alt 2 3", "123"},
};

TEST(NumberEntry, EntryTexts) {
    for (const TextCase& c : kTextCases) {
        StartRecording();
        PressKeys(c.keys);
        EXPECT_EQ(recording.fields.Get(ID_FIELD_X), c.x) << c.keys;
    }
}

TEST(NumberEntry, ExpOutsideDecimalOnlyBeeps) {
    StartRecording();
    PressKeys("alt cmb 1 2 exp");
    EXPECT_EQ(recording.events, std::vector<std::string>{"beep 300 100\n"});
    EXPECT_FALSE(calc.exponentTyped);
    EXPECT_EQ(recording.fields.Get(ID_FIELD_X), "12");
}

TEST(NumberEntry, LiftOnTheFirstCharacter) {
    StartRecording(); // start-up leaves liftOnEntry set
    PressKeys("5");
    EXPECT_EQ(calc.y, 0);
    PressKeys("6 enter");
    EXPECT_EQ(calc.x, 56);
    EXPECT_EQ(calc.y, 56);
    PressKeys("3 +");
    EXPECT_EQ(calc.x, 59);

    StartRecording();
    PressKeys("2 enter 3 + enter 4");
    EXPECT_EQ(recording.fields.Get(ID_FIELD_X), "4");
    EXPECT_EQ(calc.y, 5);
    EXPECT_EQ(calc.z, 5);

    StartRecording();
    PressKeys("5 enter enter");
    EXPECT_EQ(calc.y, 5);
    EXPECT_EQ(calc.z, 5);

    // "exp" with no entry open starts 1e+000 without a lift.
    StartRecording();
    PressKeys("2 enter 3 + exp 3 enter");
    EXPECT_EQ(calc.x, 1e3);
    EXPECT_EQ(calc.y, 1e3);
    EXPECT_EQ(calc.z, 0);
}

TEST(NumberEntry, BackspaceEndingTheEntry) {
    StartRecording();
    PressKeys("9 enter 7 <-");
    EXPECT_FALSE(calc.entering);
    EXPECT_EQ(calc.x, 0);
    PressKeys("4"); // replaces the 0, no lift
    EXPECT_EQ(calc.y, 9);

    StartRecording();
    PressKeys("2 enter 3 + <-");
    EXPECT_EQ(calc.x, 0);
    PressKeys("4"); // the 0 goes up into Y
    EXPECT_EQ(calc.y, 0);
    EXPECT_EQ(calc.z, 0);
}

TEST(NumberEntry, TextNeverExceeds31Characters) {
    StartRecording();
    PressKeys("1234567890123456789012345678901 2");
    EXPECT_EQ(recording.fields.Get(ID_FIELD_X), "1234567890123456789012345678901");
    PressKeys("chs");
    EXPECT_EQ(recording.fields.Get(ID_FIELD_X), "1234567890123456789012345678901");
    PressKeys("exp .");
    EXPECT_FALSE(calc.exponentTyped);
    EXPECT_FALSE(calc.pointTyped);

    StartRecording();
    PressKeys("123456789012345678901234567 exp");
    EXPECT_FALSE(calc.exponentTyped) << "more than 26 characters take no exponent";
    PressKeys("<- exp");
    EXPECT_EQ(recording.fields.Get(ID_FIELD_X), "12345678901234567890123456e+000");
    PressKeys("9 chs");
    EXPECT_EQ(recording.fields.Get(ID_FIELD_X), "12345678901234567890123456e-009");
}

} // namespace
