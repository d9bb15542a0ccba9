#include "Operations.h"
#include "RecordingHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

std::string Padded(std::string text) {
    if (text.size() < 20) text.resize(20, ' ');
    return text;
}

void SetFormat(const char* format) {
    std::strcpy(calc.displayFormat, format);
}

struct DecimalCase {
    const char* format;
    double value;
    const char* x; // X's text, before padding to 20
    const char* y; // the same value's text in Y
};

const DecimalCase kDecimalCases[] = {
    {"%-20.4Lf", 0.0, "0.0000", "0.0000"},
    {"%-20.4Lf", -0.0, "0.0000", "0.0000"},
    {"%-20.2Lf", 0.125, "0.13", "0.13"},
    {"%-20.0Lf", 2.5, "3", "3"},
    {"%-20.0Lf", 2.7, "3", "3"},
    {"%-20.0Lf", -2.5, "-3", "-3"},
    {"%-20.2Lf", 9.999, "10.00", "10.00"},
    {"%-20.4Lf", -0.00001, "-0.0000", "-0.0000"},
    {"%-20.2Lf", -0.004, "-0.00", "-0.00"},
    {"%-20.9Lf", 2.0 / 3, "0.666666667", "0.666666667"},
    // Reduced to 17 digits first: ...456.25 has 18, and its tie rounds up.
    {"%-20.1Lf", 1234567890123456.25, "1234567890123456.3", "1234567890123456.3"},
    // Its 18th digit is 4 followed by 6: correctly rounded to 18 digits it would read 5.
    {"%-20.9Lf", 74938602.91067043, "74938602.910670429", "74938602.910670429"},
    {"%-20.4Lf", std::pow(2.0, 70), "1.1806e+021", "1180591620717411300000.0000"},
    {"%-20.4Lf", 123456789012345.0, "123456789012345.0000", "123456789012345.0000"},
    {"%-20.4Lf", 1234567890123456.0, "1.2346e+015", "1234567890123456.0000"},
    {"%-20.4Lf", -123456789012345.0, "-1.2346e+014", "-123456789012345.0000"},
    // Y, Z and T switch to exponent form beyond 31 characters.
    {"%-20.4Lf", 9e25, "9.0000e+025", "90000000000000006000000000.0000"},
    {"%-20.4Lf", 1e26, "1.0000e+026", "1.0000e+026"},
    {"%-20.4Lf", -1e25, "-1.0000e+025", "-1.0000e+025"},
    {"%-20.0Le", 12.0, "1e+001", "1e+001"},
    {"%-20.3Le", 12346.0, "1.235e+004", "1.235e+004"},
    {"%-20.4Le", 0.0, "0.0000e+000", "0.0000e+000"},
    {"%-20.2Le", 9.999, "1.00e+001", "1.00e+001"},
    {"%-20.9Le", -1.5e-300, "-1.500000000e-300", "-1.500000000e-300"},
    {"%-20.4Le", 5e-324, "4.9407e-324", "4.9407e-324"},
    {"%-20.4Le", 1.7976931348623157e308, "1.7977e+308", "1.7977e+308"},
    {"%-20.4Lf", std::numeric_limits<double>::infinity(), "inf", "inf"},
    {"%-20.4Lf", -std::numeric_limits<double>::infinity(), "-inf", "-inf"},
    {"%-20.4Lf", -std::numeric_limits<double>::quiet_NaN(), "nan", "nan"},
    {"%-20.4Le", std::numeric_limits<double>::quiet_NaN(), "nan", "nan"},
};

TEST(Display, DecimalTexts) {
    for (const DecimalCase& c : kDecimalCases) {
        StartRecording();
        SetFormat(c.format);
        calc.x = calc.y = c.value;
        RefreshDisplay(nullptr);
        EXPECT_EQ(recording.fields.Get(ID_FIELD_X), Padded(c.x))
            << c.format << " of " << c.value << " in X";
        EXPECT_EQ(recording.fields.Get(ID_FIELD_Y), Padded(c.y))
            << c.format << " of " << c.value << " in Y";
        EXPECT_EQ(recording.fields.Get(ID_FIELD_BASE), "DEC");
    }
}

TEST(Display, OpenEntryShowsAsTyped) {
    StartRecording();
    PressKeys("1 2 . 5 0 0");
    EXPECT_EQ(recording.fields.Get(ID_FIELD_X), "12.500");
    PressKeys("exp 7");
    EXPECT_EQ(recording.fields.Get(ID_FIELD_X), "12.500e+007");
}

struct IntegerCase {
    double value;
    const char* hex;
    const char* oct;
};

const IntegerCase kIntegerCases[] = {
    {0.0, "0", "0"},
    {8.0, "8", "10"},
    {255.9, "FF", "377"},
    {-1.0, "FFFFFFFF", "37777777777"},
    {-2.9, "FFFFFFFE", "37777777776"},
    {4294967296.0, "0", "0"},
    {4294967301.0, "5", "5"},
    {9223372036854774784.0, "FFFFFC00", "37777776000"}, // just below 2^63
    {1e19, "0", "0"},
    {-9223372036854775808.0, "0", "0"},
    {std::numeric_limits<double>::infinity(), "0", "0"},
    {std::numeric_limits<double>::quiet_NaN(), "0", "0"},
};

TEST(Display, IntegerViews) {
    for (const IntegerCase& c : kIntegerCases) {
        StartRecording();
        calc.x = calc.t = c.value;
        PressKeys("alt cmb");
        EXPECT_EQ(recording.fields.Get(ID_FIELD_X), c.hex) << c.value;
        EXPECT_EQ(recording.fields.Get(ID_FIELD_T), c.hex) << c.value;
        EXPECT_EQ(recording.fields.Get(ID_FIELD_BASE), "HEX");
        PressKeys("alt rcl");
        EXPECT_EQ(recording.fields.Get(ID_FIELD_X), c.oct) << c.value;
        EXPECT_EQ(recording.fields.Get(ID_FIELD_BASE), "OCT");
        EXPECT_EQ(std::bit_cast<std::uint64_t>(calc.x), std::bit_cast<std::uint64_t>(c.value))
            << "the base changes only the view";
    }
}

TEST(Display, FormatDigitsAndTheirPrefix) {
    StartRecording();
    PressKeys("2 enter 3 +");
    PressKeys("alt chs");
    EXPECT_EQ(recording.fields.Get(ID_FIELD_X), "FIX _");
    PressKeys("2"); // lifts first: the result is copied into Y
    EXPECT_EQ(recording.fields.Get(ID_FIELD_X), Padded("5.00"));
    EXPECT_EQ(recording.fields.Get(ID_FIELD_Y), Padded("5.00"));
    EXPECT_STREQ(calc.displayFormat, "%-20.2Lf");
    PressKeys("alt exp 3");
    EXPECT_STREQ(calc.displayFormat, "%-20.3Le");
    EXPECT_EQ(recording.fields.Get(ID_FIELD_X), Padded("5.000e+000"));

    // A letter cancels the prefix in hexadecimal and is not typed.
    PressKeys("alt cmb alt chs A");
    EXPECT_FALSE(calc.fixPending);
    EXPECT_FALSE(calc.entering);
    EXPECT_STREQ(calc.displayFormat, "%-20.3Le");
    // Octal refuses 8 and 9 while the prefix waits.
    PressKeys("alt rcl alt chs 8 9");
    EXPECT_TRUE(calc.fixPending);
    EXPECT_EQ(recording.fields.Get(ID_FIELD_X), "FIX _");
    PressKeys("3 alt sto");
    EXPECT_STREQ(calc.displayFormat, "%-20.3Lf");
}

TEST(Display, FormatReadsAnOpenEntryInItsBase) {
    StartRecording();
    PressKeys("alt cmb 1 F alt chs 2");
    EXPECT_EQ(calc.x, 31);
    EXPECT_FALSE(calc.entering);
    EXPECT_EQ(recording.fields.Get(ID_FIELD_X), "1F");
    PressKeys("alt sto");
    EXPECT_EQ(recording.fields.Get(ID_FIELD_X), Padded("31.00"));
}

TEST(Display, BaseChangeKeepsTheEntryOpen) {
    StartRecording();
    PressKeys("alt cmb 1 F alt sto");
    EXPECT_TRUE(calc.entering);
    EXPECT_EQ(recording.fields.Get(ID_FIELD_X), "1F");
    PressKeys("enter"); // read as decimal: 1, then the F stops it
    EXPECT_EQ(calc.x, 1);
}

TEST(Display, MissingBaseWarnsAndWritesNoStackField) {
    StartRecording();
    calc.decMode = false;
    recording.fields = FieldTexts{};
    RefreshDisplay(nullptr);
    ASSERT_EQ(recording.events.size(), 1u);
    EXPECT_EQ(recording.events[0], "warning \"Something has gone wrong.\"\n");
    EXPECT_EQ(recording.fields.Get(ID_FIELD_X), "");
    EXPECT_EQ(recording.fields.Get(ID_FIELD_BASE), "");
}

} // namespace
