// The history tape: its lines, and its key script, which kalvo-cli runs from a
// fresh start to the same X bit for bit, also when the tape begins from a
// state the keys must rebuild (older lines gone, undo past its first key).
#include "KeptCalculator.h"
#include "RecordingHost.h"
#include "kalvo/Commands.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

// What kalvo-cli --state prints for `script` on its standard input.
std::string CliState(const std::string& script) {
    char path[] = "/tmp/kalvo-tape-test-XXXXXX";
    const int descriptor = mkstemp(path);
    if (descriptor < 0) return "";
    std::FILE* file = fdopen(descriptor, "w");
    std::fwrite(script.data(), 1, script.size(), file);
    std::fclose(file);
    std::FILE* cli = popen((std::string(KALVO_CLI) + " --state < " + path).c_str(), "r");
    std::string output;
    char block[4096];
    for (std::size_t count; (count = std::fread(block, 1, sizeof block, cli)) > 0;)
        output.append(block, count);
    pclose(cli);
    std::remove(path);
    return output;
}

// One line of the state text, "x 0x...", "lastX 0x..." and so on.
std::string StateLine(const std::string& state, const std::string& name) {
    const std::size_t at = state.find("\n" + name + " ");
    return at == std::string::npos ? "" : state.substr(at + 1, state.find('\n', at + 1) - at - 1);
}

// Keys a user might press: every command but exit, undo and redo.
std::vector<int> PressableCodes() {
    std::vector<int> codes;
    for (const Command& command : AllCommands())
        if (command.code != ID_EXIT) codes.push_back(command.code);
    codes.push_back(ID_UNDO);
    codes.push_back(ID_REDO);
    return codes;
}

void PressRandomKeys(KeptCalculator& kept, std::mt19937& random, int count) {
    static const std::vector<int> codes = PressableCodes();
    // Digits, enter and arithmetic more often, as a user types them.
    static const int common[] = {ID_0,     ID_1,     ID_2,   ID_3,        ID_7,      ID_9,
                                 ID_POINT, ID_ENTER, ID_ADD, ID_MULTIPLY, ID_DIVIDE, ID_CHS};
    for (int i = 0; i < count; ++i) {
        const bool often = random() % 2 == 0;
        kept.Press(kWindow,
                   often ? common[random() % std::size(common)] : codes[random() % codes.size()]);
    }
}

TEST(Tape, LinesEndWithTheCommandsThatCompleteThem) {
    StartRecording();
    KeptCalculator kept;
    kept.Start(kWindow);
    for (const char* keys : {"1 2 . 5 enter", "3 *", "sto 4", "alt sin", "7"}) {
        const ParsedKeys parsed = ParseKeys(SplitTokens(keys, false));
        for (const KeyPress& press : parsed.presses)
            kept.Press(kWindow, press.code);
    }
    const std::vector<TapeLine> lines = kept.HistoryTape().Lines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].keys, "12.5 enter");
    EXPECT_EQ(lines[0].x, "12.5000");
    EXPECT_EQ(lines[1].keys, "3 *");
    EXPECT_EQ(lines[1].x, "37.5000");
    EXPECT_EQ(lines[2].keys, "sto 4");
    EXPECT_EQ(lines[3].keys, "alt sin");
    EXPECT_EQ(lines[4].keys, "7");
    EXPECT_TRUE(lines[4].open);
    kept.Press(kWindow, ID_UNDO); // the 7 off the tape
    kept.Press(kWindow, ID_UNDO); // and the sin: the line open again
    EXPECT_EQ(kept.HistoryTape().Lines().back().keys, "alt");
    kept.Press(kWindow, ID_REDO);
    EXPECT_EQ(kept.HistoryTape().Lines().back().keys, "alt sin");
}

TEST(Tape, KeyScriptReplaysToTheSameXBits) {
    std::mt19937 random(19);
    for (int run = 0; run < 200; ++run) {
        StartRecording();
        KeptCalculator kept;
        kept.Start(kWindow);
        PressRandomKeys(kept, random, 1 + static_cast<int>(random() % 60));
        const std::string script = kept.HistoryTape().KeyScript();
        const std::string state = SnapshotText(TakeSnapshot());
        ASSERT_EQ(StateLine(CliState(script), "x"), StateLine("\n" + state, "x"))
            << "run " << run << ", keys:\n"
            << script;
    }
}

bool IsNaNLine(const std::string& line) {
    return line.find("nan") != std::string::npos;
}

// Whether the state is one that keys cannot rebuild: a number base other than
// decimal chosen after the entry last ended, with no entry since (choosing a
// base makes the next entry lift the stack; nothing undoes that but typing).
bool Unrebuildable(const std::string& state) {
    return StateLine(state, "decMode") == "decMode 0" &&
           StateLine(state, "liftOnEntry") == "liftOnEntry 0" &&
           StateLine(state, "entering") == "entering 0";
}

const char* const kRebuiltParts[] = {
    "x",          "y",          "z",         "t",           "lastX",         "reg0",
    "reg1",       "reg5",       "reg9",      "angleFactor", "displayFormat", "decMode",
    "hexMode",    "octMode",    "xText",     "entering",    "liftOnEntry",   "altArmed",
    "fixPending", "engPending", "regPending"};

// The keys that rebuild a state give it back, part for part.
TEST(Tape, RebuildKeysGiveTheStateBack) {
    std::mt19937 random(7);
    int rebuilt = 0;
    for (int run = 0; run < 300; ++run) {
        StartRecording();
        KeptCalculator kept;
        kept.Start(kWindow);
        PressRandomKeys(kept, random, 1 + static_cast<int>(random() % 80));
        const CalcSnapshot state = TakeSnapshot();
        const std::string text = "\n" + SnapshotText(state);
        if (Unrebuildable(text)) continue;
        ++rebuilt;
        const std::string keys = RebuildKeys(state);
        const std::string replayed = CliState(keys);
        for (const char* name : kRebuiltParts) {
            if (IsNaNLine(StateLine(text, name))) continue; // a NaN cannot be typed
            // Without an entry, X's text is the number's, as X shows it.
            if (name == std::string("xText") && StateLine(text, "entering") == "entering 0")
                continue;
            // Under an entry typed in octal or hexadecimal, X's number is Y's
            // (it counts only when the entry reads as no number).
            if (name == std::string("x") && StateLine(text, "entering") == "entering 1" &&
                StateLine(text, "decMode") == "decMode 0")
                continue;
            EXPECT_EQ(StateLine(replayed, name), StateLine(text, name))
                << "run " << run << ", keys: " << keys;
        }
    }
    EXPECT_GT(rebuilt, 250);
}

// Beyond a thousand lines, and after undo past the tape's first key, the tape
// begins with the keys that rebuild the state then.
TEST(Tape, KeyScriptBeginsWithTheStateItBeganFrom) {
    StartRecording();
    KeptCalculator kept;
    kept.Start(kWindow);
    const ParsedKeys before = ParseKeys(
        SplitTokens("7 sto 3 2 enter 3 / sin 1 . 5 exp 2 chs enter grad fix 2 x^2 4", false));
    for (const KeyPress& press : before.presses)
        kept.Press(kWindow, press.code);
    KeptState memory = kept.Memory();
    memory.tape.clear(); // a memory that kept no tape: it begins from the state now
    KeptCalculator recalled;
    recalled.Recall(kWindow, memory);
    EXPECT_EQ(recalled.HistoryTape().KeyScript().find("at the calculator's start"),
              std::string::npos);
    for (const char* keys : {"2 enter 3 +", "undo undo undo undo undo undo", "4 * rcl 3 +"}) {
        const ParsedKeys parsed = ParseKeys(SplitTokens(keys, false));
        for (const KeyPress& press : parsed.presses)
            recalled.Press(kWindow, press.code);
        const std::string state = "\n" + SnapshotText(TakeSnapshot());
        EXPECT_EQ(StateLine(CliState(recalled.HistoryTape().KeyScript()), "x"),
                  StateLine(state, "x"))
            << keys << "\n"
            << recalled.HistoryTape().KeyScript();
    }
}

TEST(Tape, KeepsTheLastThousandLines) {
    StartRecording();
    KeptCalculator kept;
    kept.Start(kWindow);
    for (int i = 0; i < 1100; ++i) {
        kept.Press(kWindow, ID_1);
        kept.Press(kWindow, ID_ADD);
    }
    EXPECT_EQ(kept.HistoryTape().Lines().size(), kTapeLines);
    const std::string state = "\n" + SnapshotText(TakeSnapshot());
    EXPECT_EQ(StateLine(CliState(kept.HistoryTape().KeyScript()), "x"), StateLine(state, "x"));
}

TEST(Tape, TextReadsBack) {
    StartRecording();
    KeptCalculator kept;
    kept.Start(kWindow);
    std::mt19937 random(3);
    PressRandomKeys(kept, random, 50);
    Tape read;
    ASSERT_TRUE(read.ReadText(kept.HistoryTape().Text()));
    EXPECT_EQ(read.KeyScript(), kept.HistoryTape().KeyScript());
    for (const std::vector<std::string>& bad :
         std::vector<std::vector<std::string>>{{},
                                               {"start"},
                                               {"begin fresh"},
                                               {"start fresh", "key"},
                                               {"start fresh", "key 1 2 x"},
                                               {"start fresh", "line 1 1 x"}})
        EXPECT_FALSE(read.ReadText(bad));
}

} // namespace
