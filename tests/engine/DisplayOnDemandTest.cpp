// The display on demand shows what the display written at every refresh shows,
// key by key and after a whole script, with fewer writes.
#include "Operations.h"
#include "RecordingHost.h"
#include "kalvo/Calculator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Seen {
    std::string fields;
    std::string state;
    std::vector<std::string> events;
};

Seen Now() {
    return {FormatFields(recording.fields), StateText(), recording.events};
}

void Start(bool onDemand) {
    calc.displayOnDemand = onDemand;
    calc.regOp = 0; // InitCalculator leaves it as the last run left it
    StartRecording();
    ShowDisplay(kWindow);
}

// Every other test runs with the display written at every refresh.
class DisplayOnDemand : public testing::Test {
  protected:
    void TearDown() override { calc.displayOnDemand = false; }
};

void ExpectSame(const Seen& onDemand, const Seen& everyWrite, const std::string& where) {
    EXPECT_EQ(onDemand.fields, everyWrite.fields) << where;
    EXPECT_EQ(onDemand.state, everyWrite.state) << where;
    EXPECT_EQ(onDemand.events, everyWrite.events) << where;
}

// Entry, exponents and signs; results and "DATA ERROR" over open entries;
// prompts that are cancelled or completed; bases and formats; what shows equal
// texts for different values.
const char* const kScripts[] = {
    "1 2 3 enter 4 5 + 6 *",
    "1 . 5 exp 3 chs <- 7 enter chs <- <- <-",
    "0 enter 1/x 5 chs sqrt 2 sqrt 0 /",
    "7 fix 2 fix + 3 eng 4 1 2 3 4 6 enter",
    "5 sto 3 rcl 3 + rcl + 4 sto 9 rcl 9",
    "1 2 hex F F + oct 1 7 dec 9 sto 1 hex 8 rcl 1 dec",
    "1 A B alt F 1 0 alt alt sqrt alt 4 x<>y down up x<>t",
    "3 fix 2 1 . 0 0 0 0 1 enter 1 . 0 0 0 0 2 x<>y clst 9",
    "2 y^x 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 enter x^2 x^2 x^2 fix 9 e^x",
    "4 fix 8 oct fix 8 3 fix eng sto 1 lastx pi e deg sin rad grad cos",
};

TEST_F(DisplayOnDemand, KeyByKeyAsEveryWrite) {
    for (const std::string keys : kScripts) {
        const ParsedKeys parsed = ParseKeys(SplitTokens(keys, false));
        ASSERT_TRUE(parsed.ok()) << keys;
        std::vector<Seen> everyWrite;
        Start(false);
        for (const KeyPress& press : parsed.presses) {
            PressCommand(kWindow, press.code);
            everyWrite.push_back(Now());
        }
        const int eagerWrites = recording.fieldWrites;
        Start(true);
        for (std::size_t k = 0; k < parsed.presses.size(); ++k) {
            PressCommand(kWindow, parsed.presses[k].code);
            ShowDisplay(kWindow);
            ExpectSame(Now(), everyWrite[k], keys + " at key " + std::to_string(k + 1));
        }
        EXPECT_LT(recording.fieldWrites, eagerWrites) << keys;
    }
}

TEST_F(DisplayOnDemand, ShownOnceAfterAScript) {
    for (const std::string keys : kScripts) {
        Start(false);
        PressKeys(keys);
        const Seen everyWrite = Now();
        Start(true);
        const int startWrites = recording.fieldWrites;
        PressKeys(keys);
        ShowDisplay(kWindow);
        ExpectSame(Now(), everyWrite, keys);
        EXPECT_LE(recording.fieldWrites - startWrites, 40) << keys << ": no more than a few writes";
    }
}

// A snapshot put back, as undo puts one back and as the memory reads one,
// leaves the display on demand, and the keys after it show what the display
// written at every refresh shows.
TEST_F(DisplayOnDemand, SnapshotPutBackStaysOnDemand) {
    for (const std::string keys : kScripts) {
        const std::vector<std::string> tokens = SplitTokens(keys, false);
        std::string first, second;
        for (std::size_t k = 0; k < tokens.size(); ++k)
            (k < tokens.size() / 2 ? first : second) += tokens[k] + " ";
        Start(false);
        PressKeys(keys);
        const Seen everyWrite = Now();
        for (const bool read : {false, true}) {
            Start(true);
            PressKeys(first);
            ShowDisplay(kWindow);
            CalcSnapshot snapshot = TakeSnapshot();
            if (read) {
                ASSERT_TRUE(ReadSnapshotText(SnapshotText(snapshot), snapshot));
            }
            PressKeys(second + "7 hex"); // undone
            RestoreSnapshot(kWindow, snapshot);
            EXPECT_TRUE(calc.displayOnDemand) << keys;
            PressKeys(second);
            ShowDisplay(kWindow);
            const Seen onDemand = Now();
            EXPECT_EQ(onDemand.fields, everyWrite.fields) << keys << (read ? " (read)" : "");
            EXPECT_EQ(onDemand.state, everyWrite.state) << keys << (read ? " (read)" : "");
        }
    }
}

TEST_F(DisplayOnDemand, TypingWritesOnlyFieldX) {
    Start(true);
    PressKeys("1 enter");
    ShowDisplay(kWindow);
    for (const char* digit : {"2", "3", "4"}) {
        const int before = recording.fieldWrites;
        PressKeys(digit);
        ShowDisplay(kWindow);
        EXPECT_EQ(recording.fieldWrites - before, 1) << digit;
    }
    const int before = recording.fieldWrites;
    ShowDisplay(kWindow);
    EXPECT_EQ(recording.fieldWrites, before) << "nothing due, nothing written";
}

} // namespace
