// Snapshots: a copy of the whole state, put back with every field shown again,
// and its text form read back bit for bit; text that no keys can lead to is
// refused.
#include "RecordingHost.h"
#include "kalvo/Calculator.h"
#include "kalvo/Commands.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// States with every kind of part in use: an open entry and exponent, each
// prefix waiting, ALT armed, the bases, the formats, registers, DATA ERROR,
// special values.
const char* const kKeys[] = {
    "",
    "1 2 . 5",
    "1 . 5 exp 2 chs",
    "- exp",
    "3 fix",
    "3 enter 4 sto",
    "rcl",
    "2 alt",
    "7 sto 3 2 rcl 3 +",
    "hex 1 F enter A",
    "oct 7 7 enter 1 dec",
    "1 . 5 hex",
    "alt fix 2 1 enter 3 /",
    "alt eng 3 5 enter",
    "rad 1 sin grad",
    "5 asin",
    "1 exp 3 0 8 enter 1 0 * enter chs +",
    "0 chs",
};

std::string FieldsShown() {
    return FormatFields(recording.fields);
}

TEST(Snapshot, RestoredStateAndFieldsAreTheTakenOnes) {
    for (const char* keys : kKeys) {
        SCOPED_TRACE(keys);
        StartRecording();
        PressKeys(keys);
        const CalcSnapshot taken = TakeSnapshot();
        const std::string fields = FieldsShown();
        const std::string state = StateText();

        PressKeys("9 9 enter hex alt"); // anything else, then back
        RestoreSnapshot(kWindow, taken);
        EXPECT_EQ(FieldsShown(), fields);
        EXPECT_EQ(StateText(), state);
        EXPECT_TRUE(TakeSnapshot() == taken);

        // The next key acts as it would have on the state taken.
        PressKeys("4 chs enter");
        const std::string after = StateText();
        StartRecording();
        PressKeys(std::string(keys) + " 4 chs enter");
        EXPECT_EQ(StateText(), after);
    }
}

TEST(Snapshot, TextReadsBackBitForBit) {
    for (const char* keys : kKeys) {
        SCOPED_TRACE(keys);
        StartRecording();
        PressKeys(keys);
        const CalcSnapshot taken = TakeSnapshot();
        CalcSnapshot read;
        ASSERT_TRUE(ReadSnapshotText(SnapshotText(taken), read)) << SnapshotText(taken);
        EXPECT_TRUE(read == taken);
        EXPECT_EQ(SnapshotText(read), SnapshotText(taken));
        for (int field = ID_FIELD_X; field <= ID_FIELD_BASE; ++field)
            EXPECT_STREQ(read.FieldText(field), recording.fields.Get(field).c_str());
    }
}

TEST(Snapshot, EqualityIsOnTheBits) {
    StartRecording();
    PressKeys("0");
    const CalcSnapshot zero = TakeSnapshot();
    PressKeys("chs chs");
    EXPECT_TRUE(TakeSnapshot() == zero);
    StartRecording();
    PressKeys("0 enter chs"); // X is -0, shown as 0
    const CalcSnapshot negativeZero = TakeSnapshot();
    StartRecording();
    PressKeys("0 enter");
    EXPECT_FALSE(TakeSnapshot() == negativeZero);
}

// Replaces the line that starts with `name ` by `line` (nothing: removes it).
std::string WithLine(std::string text, const std::string& name, const std::string& line) {
    const std::size_t at = text.find(name + " ");
    const std::size_t end = text.find('\n', at);
    return text.replace(at, end + 1 - at, line.empty() ? "" : line + "\n");
}

TEST(Snapshot, TextNoKeysLeadToIsRefused) {
    StartRecording();
    PressKeys("1 . 5 exp 2");
    const std::string good = StateText();
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"empty", ""},
        {"no line end", good.substr(0, good.size() - 1)},
        {"a line missing", WithLine(good, "regOp", "")},
        {"a line twice", good + "regOp 0\n"},
        {"an unknown name", good + "future 1\n"},
        {"bits and decimal disagree", WithLine(good, "x", "x 0x3FF0000000000000 2")},
        {"short bits", WithLine(good, "x", "x 0x3FF000000000000 1")},
        {"no decimal", WithLine(good, "x", "x 0x3FF0000000000000")},
        {"a flag of 2", WithLine(good, "altArmed", "altArmed 2")},
        {"no base", WithLine(good, "decMode", "decMode 0")},
        {"two bases", WithLine(good, "hexMode", "hexMode 1")},
        {"an unknown angle", WithLine(good, "angleFactor", "angleFactor 0x4000000000000000 2")},
        {"a bad format", WithLine(good, "displayFormat", "displayFormat \"%-20.4Lg\"")},
        {"an unquoted text", WithLine(good, "xText", "xText 1.5e+002")},
        {"a quote inside", WithLine(good, "yText", "yText \"a\"b\"")},
        {"a control character", WithLine(good, "yText", "yText \"a\tb\"")},
        {"a text too long", WithLine(good, "yText", "yText \"" + std::string(32, '1') + "\"")},
        {"an exponent cut short", WithLine(good, "xText", "xText \"e+0\"")},
        {"a point not typed", WithLine(good, "pointTyped", "pointTyped 0")},
        {"a letter in the entry", WithLine(good, "xText", "xText \"1.5x+002\"")},
        {"an unknown register command", WithLine(good, "regOp", "regOp 1001")},
        {"a signed code", WithLine(good, "regOp", "regOp -0")},
        {"two prefixes",
         WithLine(WithLine(good, "fixPending", "fixPending 1"), "engPending", "engPending 1")},
        {"a register digit awaited for no command",
         WithLine(WithLine(good, "regPending", "regPending 1"), "regOp", "regOp 0")},
    };
    for (const Case& c : cases) {
        CalcSnapshot read = TakeSnapshot();
        const CalcSnapshot before = read;
        EXPECT_FALSE(ReadSnapshotText(c.text, read)) << c.name;
        EXPECT_TRUE(read == before) << c.name;
    }
}

} // namespace
