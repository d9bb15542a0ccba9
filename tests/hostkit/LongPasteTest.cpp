// A pasted text too long for any entry is refused whatever its length and
// content, before a key is stored, and leaves the calculator as it was: the
// key buffer never holds more than an entry's keys.
#include "ClipboardText.h"
#include "RecordingHost.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct LongPaste {
    const char* before; // keys pressed first
    std::string text;
};

std::string Repeated(std::string_view piece, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += piece;
    return text;
}

TEST(LongPaste, IsRefusedAndTheCalculatorStillComputes) {
    std::vector<LongPaste> pastes;
    for (std::size_t digits : {37, 40, 200, 1000, 100000}) {
        pastes.push_back({"", Repeated("7", digits)});
        pastes.push_back({"12", "-" + Repeated("9", digits)});
        pastes.push_back({"", Repeated("1", digits) + "e5"});
        pastes.push_back({"", "1." + Repeated("0", digits)});
        pastes.push_back({"", "1e" + Repeated("0", digits) + "5678"});
        pastes.push_back({"hex", Repeated("F", digits)});
        pastes.push_back({"oct", Repeated("0", digits) + "7"});
    }
    for (const LongPaste& paste : pastes) {
        StartRecording();
        PressKeys(paste.before);
        const std::string what = std::string(paste.before) + " then a paste of " +
                                 std::to_string(paste.text.size()) + " bytes " +
                                 paste.text.substr(0, 8);
        const std::string state = StateText();
        PastedKeys keys{};
        EXPECT_FALSE(ReadPastedNumber(paste.text, CurrentEntryStatus(), keys)) << what;
        EXPECT_EQ(keys.count, 0) << what;
        EXPECT_EQ(StateText(), state) << what;
        PressKeys("enter 2 enter 3 +");
        EXPECT_EQ(CurrentState().x, 5) << what;
    }
}

} // namespace
