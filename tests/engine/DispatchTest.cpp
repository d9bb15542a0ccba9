#include "Calculator.h"
#include "Commands.h"
#include "RecordingHost.h"

#include <gtest/gtest.h>

namespace {

TEST(Dispatch, StartUp) {
    recording = Recording{};
    InitCalculator(nullptr);
    EXPECT_EQ(recording.posted, std::vector<int>{1129})
        << "deg runs first, before the host's enter";
    EXPECT_EQ(FormatFields(recording.fields), FormatFields(FieldTexts{})) << "no field is written";

    StartCalculator();
    const std::string zero = "0.0000              ";
    for (int field = 1201; field <= 1204; ++field)
        EXPECT_EQ(recording.fields.Get(field), zero);
    EXPECT_EQ(recording.fields.Get(1205), "");
    EXPECT_EQ(recording.fields.Get(1206), "DEG");
    EXPECT_EQ(recording.fields.Get(1207), "DEC");
    EXPECT_TRUE(calc.liftOnEntry);
    EXPECT_EQ(calc.angleFactor, 57.29577791868205);
}

TEST(Dispatch, EveryCommandCodeIsHandledAndNothingElse) {
    for (int code = 0; code <= 0xFFFF; ++code) {
        StartCalculator();
        const bool isCommand = (code >= 1001 && code <= 1035) || (code >= 1101 && code <= 1135);
        if (isCommand) {
            EXPECT_TRUE(Press(code)) << code;
            continue;
        }
        const std::string before = StateText();
        const Recording seen = recording;
        EXPECT_FALSE(Press(code)) << code;
        EXPECT_EQ(StateText(), before) << code;
        EXPECT_EQ(recording.events, seen.events) << code;
        EXPECT_EQ(FormatFields(recording.fields), FormatFields(seen.fields)) << code;
    }
}

TEST(Dispatch, AltRule) {
    StartCalculator();
    PressKeys("3 alt");
    EXPECT_EQ(recording.fields.Get(1205), "ALT");
    EXPECT_TRUE(calc.entering) << "an entry stays open through alt";
    PressKeys("sqrt");
    EXPECT_EQ(recording.fields.Get(1205), " ");
    EXPECT_EQ(calc.x, 9) << "alt sqrt squares";

    PressKeys("alt alt sqrt");
    EXPECT_EQ(calc.x, 3) << "a second alt disarms";

    StartCalculator();
    PressKeys("4 alt enter");
    EXPECT_EQ(calc.x, 4);
    EXPECT_EQ(calc.y, 4);
    EXPECT_EQ(calc.z, 0) << "alt enter lifts once";
    EXPECT_EQ(recording.fields.Get(1205), " ");

    StartCalculator();
    PressKeys("alt exit");
    EXPECT_EQ(recording.events, std::vector<std::string>{"about\n"});
}

TEST(Dispatch, ShiftedCodesLeaveAltArmed) {
    StartCalculator();
    PressKeys("alt cmb alt A"); // A arrives as 1121, as the Alt+A shortcut sends it
    EXPECT_TRUE(calc.altArmed);
    EXPECT_EQ(recording.fields.Get(1205), "ALT");
    EXPECT_EQ(recording.fields.Get(1201), "A");
    PressKeys("sqrt");
    EXPECT_EQ(calc.x, 100) << "the next primary key still runs its shifted command";
}

TEST(Dispatch, PrefixRule) {
    StartCalculator();
    PressKeys("2 enter 5 sto +");
    EXPECT_EQ(recording.fields.Get(1201), "5");
    EXPECT_EQ(calc.y, 2) << "nothing is added";
    EXPECT_FALSE(calc.regPending);
    for (double reg : calc.reg)
        EXPECT_EQ(reg, 0);

    PressKeys("alt chs alt");
    EXPECT_FALSE(calc.fixPending);
    EXPECT_FALSE(calc.altArmed) << "the prefix rule swallows alt";
    PressKeys("alt");
    EXPECT_TRUE(calc.altArmed);

    StartCalculator();
    PressKeys("sto exit");
    EXPECT_TRUE(recording.events.empty());
    PressKeys("exit");
    EXPECT_EQ(recording.events, std::vector<std::string>{"close\n"});

    StartCalculator();
    PressKeys("alt cmb rcl A");
    EXPECT_FALSE(calc.regPending);
    EXPECT_FALSE(calc.entering) << "A is not typed";
}

TEST(Dispatch, DropStack) {
    StartCalculator();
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
