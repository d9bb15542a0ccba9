// The posted-command queue never needs more room than it has: every command,
// from every state a key can meet, posts at most kMostPostedPerCommand codes,
// and only start-up fills the queue.
#include "RecordingHost.h"
#include "kalvo/Calculator.h"
#include "kalvo/Commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The codes a key can send: the 70 commands and some that are none.
std::vector<int> CodesToPress() {
    std::vector<int> codes;
    for (const Command& command : AllCommands())
        codes.push_back(command.code);
    for (int other :
         {0, kFirstPrimaryCode - 1, kLastPrimaryCode + 1, kFirstPrimaryCode + kShiftOffset - 1,
          kLastPrimaryCode + kShiftOffset + 1, ID_FIELD_X, ID_FIELD_BASE, 0xFFFF})
        codes.push_back(other);
    return codes;
}

// The most commands one key sets off: ID_ALT_ENTER sent while ALT is armed
// posts "enter", whose ALT rule posts ID_ALT_ENTER, which posts "enter".
constexpr int kLongestChain = 3;

// Keys that lead to the states in which a command may post something else.
const char* const kBases[] = {"", "oct", "hex"};
const char* const kStates[] = {
    "",   "alt", "fix",         "eng",           "sto",           "rcl",
    "12", "1 .", "1 . 5 exp 2", "alt cmb alt A", "2 enter 3 alt",
};

TEST(PostedCommands, EveryCommandPostsAtMostTheBound) {
    const std::vector<int> codes = CodesToPress();
    for (const char* base : kBases) {
        for (const char* state : kStates) {
            const std::string keys = std::string(base) + " " + state;
            for (int code : codes) {
                StartRecording();
                PressKeys(keys);
                ASSERT_EQ(PostedCount(), 0) << keys;
                DispatchCommand(kWindow, code);
                EXPECT_LE(PostedCount(), kMostPostedPerCommand) << keys << " then " << code;
                // What it posted, and what that posts in turn, run from the queue.
                for (int run = 0; PostedCount() > 0; ++run) {
                    ASSERT_LT(run, kLongestChain) << keys << " then " << code;
                    const int waiting = PostedCount();
                    const int posted = NextPosted();
                    DispatchPosted(kWindow);
                    EXPECT_LE(PostedCount(), waiting - 1 + kMostPostedPerCommand)
                        << keys << " then " << code << ", which posted " << posted;
                }
            }
        }
    }
}

TEST(PostedCommands, StartUpFillsTheQueue) {
    recording = Recording{};
    DropPostedCommands();
    InitCalculator(kWindow);
    EXPECT_EQ(PostedCount(), kMostPostedPerCommand);
    HostPostCommand(kWindow, ID_ENTER);
    EXPECT_EQ(PostedCount(), kPostedCapacity);
    EXPECT_EQ(NextPosted(), ID_DEG);
    while (DispatchPosted(kWindow))
        EXPECT_LT(PostedCount(), kPostedCapacity) << "deg and enter post nothing";

    StartRecording();
    EXPECT_EQ(PostedCount(), 0) << "StartCalculator runs what start-up posted";
    EXPECT_EQ(NextPosted(), 0);
}

} // namespace
