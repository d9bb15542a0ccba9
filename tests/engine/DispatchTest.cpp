#include "Operations.h"
#include "RecordingHost.h"
#include "kalvo/Calculator.h"
#include "kalvo/Commands.h"

#include <gtest/gtest.h>

namespace {

TEST(Dispatch, StartUp) {
    recording = Recording{};
    DropPostedCommands();
    InitCalculator(kWindow);
    EXPECT_EQ(FormatFields(recording.fields), FormatFields(FieldTexts{})) << "no field is written";
    EXPECT_EQ(PostedCount(), 1);
    ASSERT_TRUE(DispatchPosted(kWindow));
    FieldTexts degOnly;
    degOnly.Set(ID_FIELD_ANGLE, "DEG");
    EXPECT_EQ(FormatFields(recording.fields), FormatFields(degOnly))
        << "deg runs first, before the host's enter";

    StartRecording();
    const std::string zero = "0.0000              ";
    for (int field : {ID_FIELD_X, ID_FIELD_Y, ID_FIELD_Z, ID_FIELD_T})
        EXPECT_EQ(recording.fields.Get(field), zero);
    EXPECT_EQ(recording.fields.Get(ID_FIELD_ALT), "");
    EXPECT_EQ(recording.fields.Get(ID_FIELD_ANGLE), "DEG");
    EXPECT_EQ(recording.fields.Get(ID_FIELD_BASE), "DEC");
    EXPECT_TRUE(calc.liftOnEntry);
    EXPECT_EQ(calc.angleFactor, 57.29577791868205);
}

TEST(Dispatch, EveryCommandCodeIsHandledAndNothingElse) {
    for (int code = 0; code <= 0xFFFF; ++code) {
        StartRecording();
        const bool isCommand =
            (code >= ID_EXIT && code <= ID_LAST_X) || (code >= ID_ABOUT && code <= ID_X_T);
        if (isCommand) {
            EXPECT_TRUE(PressCommand(kWindow, code)) << code;
            continue;
        }
        const std::string before = StateText();
        const Recording seen = recording;
        EXPECT_FALSE(PressCommand(kWindow, code)) << code;
        EXPECT_EQ(StateText(), before) << code;
        EXPECT_EQ(recording.events, seen.events) << code;
        EXPECT_EQ(FormatFields(recording.fields), FormatFields(seen.fields)) << code;
    }
}

TEST(Dispatch, AltRule) {
    StartRecording();
    PressKeys("3 alt");
    EXPECT_EQ(recording.fields.Get(ID_FIELD_ALT), "ALT");
    EXPECT_TRUE(calc.entering) << "an entry stays open through alt";
    PressKeys("sqrt");
    EXPECT_EQ(recording.fields.Get(ID_FIELD_ALT), " ");
    EXPECT_EQ(calc.x, 9) << "alt sqrt squares";

    PressKeys("alt alt sqrt");
    EXPECT_EQ(calc.x, 3) << "a second alt disarms";

    StartRecording();
    PressKeys("4 alt enter");
    EXPECT_EQ(calc.x, 4);
    EXPECT_EQ(calc.y, 4);
    EXPECT_EQ(calc.z, 0) << "alt enter lifts once";
    EXPECT_EQ(recording.fields.Get(ID_FIELD_ALT), " ");

    StartRecording();
    PressKeys("alt exit");
    EXPECT_EQ(recording.events, std::vector<std::string>{"about\n"});
}

TEST(Dispatch, ShiftedCodesLeaveAltArmed) {
    StartRecording();
    PressKeys("alt cmb alt A"); // A arrives as ID_HEX_A, as the Alt+A shortcut sends it
    EXPECT_TRUE(calc.altArmed);
    EXPECT_EQ(recording.fields.Get(ID_FIELD_ALT), "ALT");
    EXPECT_EQ(recording.fields.Get(ID_FIELD_X), "A");
    PressKeys("sqrt");
    EXPECT_EQ(calc.x, 100) << "the next primary key still runs its shifted command";
}

TEST(Dispatch, PrefixRule) {
    StartRecording();
    PressKeys("2 enter 5 sto +");
    EXPECT_EQ(recording.fields.Get(ID_FIELD_X), "5");
    EXPECT_EQ(calc.y, 2) << "nothing is added";
    EXPECT_FALSE(calc.regPending);
    for (double reg : calc.reg)
        EXPECT_EQ(reg, 0);

    PressKeys("alt chs alt");
    EXPECT_FALSE(calc.fixPending);
    EXPECT_FALSE(calc.altArmed) << "the prefix rule swallows alt";
    PressKeys("alt");
    EXPECT_TRUE(calc.altArmed);

    StartRecording();
    PressKeys("sto exit");
    EXPECT_TRUE(recording.events.empty());
    PressKeys("exit");
    EXPECT_EQ(recording.events, std::vector<std::string>{"close\n"});

    StartRecording();
    PressKeys("alt cmb rcl A");
    EXPECT_FALSE(calc.regPending);
    EXPECT_FALSE(calc.entering) << "A is not typed";
}

TEST(Dispatch, DropStack) {
    StartRecording();
    calc.x = 9;
    calc.y = 1;
    calc.z = 2;
    calc.t = 3;
    PressKeys("+");
    EXPECT_EQ(calc.x, 10);
    EXPECT_EQ(calc.y, 2);
    EXPECT_EQ(calc.z, 3);
    EXPECT_EQ(calc.t, 3);
}

} // namespace
