#include "Operations.h"
#include "RecordingHost.h"
#include "kalvo/Calculator.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
// The quiet NaN with the sign bit set that invalid operations give.
const double kDefaultNaN = std::bit_cast<double>(std::uint64_t{0xFFF8000000000000});
// Stands for a NaN of any sign and payload in the expected values.
const double kAnyNaN = std::bit_cast<double>(std::uint64_t{0x7FF8000000000ABC});
constexpr double kPi = 3.1415927410125732;

struct Stack {
    double x, y, z, t, lastX;
};

struct OperationCase {
    const char* mode; // "deg", "rad" or "grad"
    const char* key;  // the command's caption
    Stack before;
    Stack after; // for "DATA ERROR": the stack as it must stay
    bool dataError;
    double tolerance = 0; // relative, for approximate values; 0: bit for bit
};

// Y = 7, X = 2 over Z = 8, T = 9, with 42 in lastX unless a case says otherwise.
constexpr Stack kPair{2, 7, 8, 9, 42};

const OperationCase kCases[] = {
    // Two operands: Y is the left one; the stack drops.
    {"deg", "+", kPair, {9, 8, 9, 9, 2}, false},
    {"deg", "-", kPair, {5, 8, 9, 9, 2}, false},
    {"deg", "*", kPair, {14, 8, 9, 9, 2}, false},
    {"deg", "/", kPair, {3.5, 8, 9, 9, 2}, false},
    {"deg", "mod", kPair, {2, 8, 9, 9, 2}, false},
    {"deg", "mod", {7, 2, 0, 0, 42}, {1, 0, 0, 0, 7}, false},
    {"deg", "mod", {-7, 2, 0, 0, 42}, {-1, 0, 0, 0, -7}, false},
    {"deg", "mod", {7, 0, 0, 0, 42}, {kDefaultNaN, 0, 0, 0, 7}, false},
    {"deg", "mod", {-0.0, 5, 0, 0, 42}, {0.0, 0, 0, 0, -0.0}, false},
    {"deg", "mod", {3, kInf, 0, 0, 42}, {kDefaultNaN, 0, 0, 0, 3}, false},
    {"deg", "mod", {kInf, 2, 0, 0, 42}, {kDefaultNaN, 0, 0, 0, kInf}, false},
    {"deg", "mod", {kNaN, 2, 0, 0, 42}, {kAnyNaN, 0, 0, 0, kNaN}, false},
    {"deg", "-", {kInf, kInf, 0, 0, 42}, {kDefaultNaN, 0, 0, 0, kInf}, false},
    {"deg", "*", {kNaN, 3, 0, 0, 42}, {kAnyNaN, 0, 0, 0, kNaN}, false},
    {"deg", "*", {1e200, 1e200, 0, 0, 42}, {kInf, 0, 0, 0, 1e200}, false},
    {"deg", "/", {0.0, 7, 8, 9, 42}, {0.0, 7, 8, 9, 42}, true},
    {"deg", "/", {-0.0, 7, 8, 9, 42}, {-0.0, 7, 8, 9, 42}, true},
    {"deg", "/", {kNaN, 7, 8, 9, 42}, {kNaN, 7, 8, 9, 42}, true},
    {"deg", "y^x", {10, 2, 7, 9, 42}, {0x1p10, 7, 9, 9, 10}, false},
    {"deg", "y^x", {3, -8, 0, 0, 42}, {-512, 0, 0, 0, 3}, false},
    {"deg", "y^x", {0.5, -8, 0, 0, 42}, {kAnyNaN, 0, 0, 0, 0.5}, false},
    {"deg", "y^x", {-1, 0, 0, 0, 42}, {kInf, 0, 0, 0, -1}, false},
    {"deg", "y^x", {0, 0, 0, 0, 42}, {1, 0, 0, 0, 0}, false},

    // One operand: Y, Z and T stay.
    {"deg", "1/x", {4, 7, 8, 9, 42}, {0.25, 7, 8, 9, 4}, false},
    {"deg", "1/x", {-kInf, 7, 8, 9, 42}, {-0.0, 7, 8, 9, -kInf}, false},
    {"deg", "1/x", {0.0, 7, 8, 9, 42}, {0.0, 7, 8, 9, 42}, true},
    {"deg", "x^2", {1e200, 7, 8, 9, 42}, {kInf, 7, 8, 9, 1e200}, false},
    {"deg", "sqrt", {2, 7, 8, 9, 42}, {1.4142135623730951, 7, 8, 9, 2}, false},
    {"deg", "sqrt", {-4, 7, 8, 9, 42}, {-4, 7, 8, 9, 42}, true},
    {"deg", "sqrt", {-0.0, 7, 8, 9, 42}, {-0.0, 7, 8, 9, -0.0}, false},
    {"deg", "sqrt", {kInf, 7, 8, 9, 42}, {kInf, 7, 8, 9, kInf}, false},
    {"deg", "log", {100, 7, 8, 9, 42}, {2, 7, 8, 9, 100}, false},
    {"deg", "log", {-0.0, 7, 8, 9, 42}, {-0.0, 7, 8, 9, 42}, true},
    {"deg", "log", {kInf, 7, 8, 9, 42}, {kInf, 7, 8, 9, kInf}, false},
    {"deg", "ln", {1, 7, 8, 9, 42}, {0, 7, 8, 9, 1}, false},
    {"deg", "ln", {0, 7, 8, 9, 42}, {0, 7, 8, 9, 42}, true},
    {"deg", "10^x", {2, 7, 8, 9, 42}, {100, 7, 8, 9, 2}, false},
    {"deg", "10^x", {309, 7, 8, 9, 42}, {kInf, 7, 8, 9, 309}, false},
    {"deg", "e^x", {1, 7, 8, 9, 42}, {2.718281828459045, 7, 8, 9, 1}, false},
    {"deg", "e^x", {710, 7, 8, 9, 42}, {kInf, 7, 8, 9, 710}, false},
    {"deg", "e^x", {-746, 7, 8, 9, 42}, {0, 7, 8, 9, -746}, false},
    {"deg", "e^x", {kInf, 7, 8, 9, 42}, {kInf, 7, 8, 9, kInf}, false},
    {"deg", "e^x", {-kInf, 7, 8, 9, 42}, {0, 7, 8, 9, -kInf}, false},

    // Factorials: lastX is saved before the test.
    {"deg", "fact", {0, 7, 8, 9, 42}, {0, 7, 8, 9, 0}, true},
    {"deg", "fact", {1, 7, 8, 9, 42}, {1, 7, 8, 9, 1}, false},
    {"deg", "fact", {5, 7, 8, 9, 42}, {120, 7, 8, 9, 5}, false},
    {"deg", "fact", {22, 7, 8, 9, 42}, {1124000727777607680000.0, 7, 8, 9, 22}, false},
    {"deg", "fact", {170, 7, 8, 9, 42}, {7.257415615307994e306, 7, 8, 9, 170}, false},
    {"deg", "fact", {171, 7, 8, 9, 42}, {kInf, 7, 8, 9, 171}, false},
    {"deg", "fact", {2147483647, 7, 8, 9, 42}, {kInf, 7, 8, 9, 2147483647}, false},
    {"deg", "fact", {2147483648, 7, 8, 9, 42}, {2147483648, 7, 8, 9, 2147483648}, true},
    {"deg", "fact", {2.5, 7, 8, 9, 42}, {2.5, 7, 8, 9, 2.5}, true},
    {"deg", "fact", {-3, 7, 8, 9, 42}, {-3, 7, 8, 9, -3}, true},
    {"deg", "fact", {kInf, 7, 8, 9, 42}, {kInf, 7, 8, 9, kInf}, true},
    {"deg", "fact", {kNaN, 7, 8, 9, 42}, {kNaN, 7, 8, 9, kNaN}, true},
    {"deg", "fact", {1e300, 7, 8, 9, 42}, {1e300, 7, 8, 9, 1e300}, true},
    {"deg", "cmb", {3, 5, 8, 9, 42}, {48, 5, 8, 9, 3}, false},
    {"deg", "cmb", {1, 1, 8, 9, 42}, {1, 1, 8, 9, 1}, false},
    {"deg", "cmb", {2, 5, 8, 9, 42}, {24, 5, 8, 9, 2}, false},
    {"deg", "cmb", {100, 100, 8, 9, 42}, {kInf, 100, 8, 9, 100}, false},
    {"deg", "cmb", {2147483647, 2147483647, 8, 9, 42}, {kInf, 2147483647, 8, 9, 2147483647}, false},
    {"deg", "cmb", {0, 5, 8, 9, 42}, {0, 5, 8, 9, 0}, true},
    {"deg", "cmb", {3, 0, 8, 9, 42}, {3, 0, 8, 9, 3}, true},
    {"deg", "cmb", {3, kNaN, 8, 9, 42}, {3, kNaN, 8, 9, 3}, true},

    // Moves, bit for bit.
    {"deg", "x<>y", {kNaN, -0.0, 8, 9, 42}, {-0.0, kNaN, 8, 9, 42}, false},
    {"deg", "x<>y", {1, 2, 3, 4, 42}, {2, 1, 3, 4, 42}, false},
    {"deg", "x<>z", {1, 2, 3, 4, 42}, {3, 2, 1, 4, 42}, false},
    {"deg", "x<>t", {1, 2, 3, 4, 42}, {4, 2, 3, 1, 42}, false},
    {"deg", "down", {1, 2, 3, 4, 42}, {2, 3, 4, 1, 42}, false},
    {"deg", "up", {1, 2, 3, 4, 42}, {4, 1, 2, 3, 42}, false},
    {"deg", "lastx", {1, 2, 3, 4, 42}, {42, 2, 3, 4, 42}, false},
    {"deg", "pi", {1, 2, 3, 4, 42}, {kPi, 2, 3, 4, 42}, false},
    {"deg", "e", {1, 2, 3, 4, 42}, {2.718281828459045, 2, 3, 4, 42}, false},
    {"deg", "clst", {1, 2, 3, 4, 42}, {0, 0, 0, 0, 42}, false},

    // Angles pass through the engine's pi.
    {"deg", "sin", {30, 7, 8, 9, 42}, {0.5000000126, 7, 8, 9, 30}, false, 1e-10},
    {"deg", "sin", {180, 7, 8, 9, 42}, {-8.742278e-8, 7, 8, 9, 180}, false, 1e-6},
    {"deg", "cos", {90, 7, 8, 9, 42}, {-4.371139e-8, 7, 8, 9, 90}, false, 1e-6},
    {"deg", "tan", {90, 7, 8, 9, 42}, {-22877332.43, 7, 8, 9, 90}, false, 1e-9},
    {"deg", "tan", {45, 7, 8, 9, 42}, {1.0000000437, 7, 8, 9, 45}, false, 1e-10},
    {"deg", "sin", {kInf, 7, 8, 9, 42}, {kAnyNaN, 7, 8, 9, kInf}, false},
    {"deg", "asin", {1, 7, 8, 9, 42}, {89.9999974955, 7, 8, 9, 42}, false, 1e-11},
    {"deg", "acos", {-1, 7, 8, 9, 42}, {179.999994991, 7, 8, 9, 42}, false, 1e-11},
    {"deg", "asin", {1.0000001, 7, 8, 9, 42}, {1.0000001, 7, 8, 9, 42}, true},
    {"deg", "acos", {-2, 7, 8, 9, 42}, {-2, 7, 8, 9, 42}, true},
    {"deg", "asin", {kNaN, 7, 8, 9, 42}, {kNaN, 7, 8, 9, 42}, true},
    {"deg", "atan", {0.5, 7, 8, 9, 42}, {26.565050437838114, 7, 8, 9, 0.5}, false, 1e-15},
    {"rad", "asin", {1, 7, 8, 9, 42}, {1.5707963267948966, 7, 8, 9, 42}, false},
    {"grad", "sin", {100, 7, 8, 9, 42}, {0.999999999999999, 7, 8, 9, 100}, false, 1e-15},
    {"grad", "asin", {1, 7, 8, 9, 42}, {99.999997217, 7, 8, 9, 42}, false, 1e-11},
    {"rad", "r->d", {kPi, 7, 8, 9, 42}, {179.99999999999997, 7, 8, 9, kPi}, false},
    {"grad", "d->r", {180, 7, 8, 9, 42}, {kPi, 7, 8, 9, 180}, false},
    {"deg", "r->p", {3, 4, 8, 9, 42}, {5, 53.1301008757, 8, 9, 3}, false, 1e-11},
    {"rad", "r->p", {3, 4, 8, 9, 42}, {5, 0.9272952180016122, 8, 9, 3}, false},
    {"deg", "r->p", {-1, 0, 8, 9, 42}, {1, 179.999994991, 8, 9, -1}, false, 1e-11},
    {"deg",
     "r->p",
     {1e200, 1e200, 8, 9, 42},
     {1.414213562373095e200, 44.999998747760955, 8, 9, 1e200},
     false,
     1e-15},
    // The inverse of r->p: X and Y become the point's x and y again.
    {"deg", "p->r", {5, 53.13010087567623, 8, 9, 42}, {3, 4, 8, 9, 5}, false, 1e-15},
    {"rad", "p->r", {2, 0, 8, 9, 42}, {2, 0, 8, 9, 2}, false},
};

std::uint64_t Bits(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

void ExpectValue(const char* name, double actual, double expected, double tolerance,
                 const OperationCase& c) {
    const auto where = [&] {
        return ::testing::Message() << c.mode << " " << c.key << " with x=" << c.before.x
                                    << " y=" << c.before.y << ": " << name << " = " << actual;
    };
    if (Bits(expected) == Bits(kAnyNaN)) {
        EXPECT_TRUE(std::isnan(actual)) << where();
    } else if (tolerance > 0 && expected != 0) {
        EXPECT_NEAR(actual, expected, std::fabs(expected) * tolerance) << where();
    } else {
        EXPECT_EQ(Bits(actual), Bits(expected)) << where() << ", expected " << expected;
    }
}

TEST(Operations, Table) {
    for (const OperationCase& c : kCases) {
        StartRecording();
        PressKeys(c.mode);
        calc.x = c.before.x;
        calc.y = c.before.y;
        calc.z = c.before.z;
        calc.t = c.before.t;
        calc.lastX = c.before.lastX;
        calc.liftOnEntry = false;
        PressKeys(c.key);

        ExpectValue("x", calc.x, c.after.x, c.tolerance, c);
        ExpectValue("y", calc.y, c.after.y, c.tolerance, c);
        ExpectValue("z", calc.z, c.after.z, 0, c);
        ExpectValue("t", calc.t, c.after.t, 0, c);
        ExpectValue("lastX", calc.lastX, c.after.lastX, 0, c);
        EXPECT_EQ(calc.liftOnEntry, !c.dataError) << c.key << " with x=" << c.before.x;
        EXPECT_EQ(recording.fields.Get(ID_FIELD_X) == "DATA ERROR", c.dataError)
            << c.key << " with x=" << c.before.x << " shows " << recording.fields.Get(ID_FIELD_X);
    }
}

// "mod" is exact, as the C library's fmod is: the same bits for operands far
// apart in size, subnormal, signed, and for random bit patterns.
TEST(Operations, RemainderIsExact) {
    constexpr double kTiny = std::numeric_limits<double>::denorm_min();
    constexpr double kHuge = std::numeric_limits<double>::max();
    constexpr double kSmallestNormal = std::numeric_limits<double>::min();
    std::vector<std::pair<double, double>> pairs = {
        {kHuge, kTiny},
        {kHuge, 3},
        {-kHuge, 0.1},
        {1e300, -7e-300},
        {kTiny * 7, kTiny * 2},
        {kTiny * 5, kSmallestNormal},
        {kSmallestNormal, kTiny * 3},
        {6, 3},
        {-6, 3},
        {5.5, -2},
        {0.1, 0.1},
        {1, 0x1p-60},
        {0x1p1023, 0x1.fffffffffffffp-1},
        {3, 10},
        {-0.3, 0.1},
    };
    std::uint64_t state = 0x9E3779B97F4A7C15;
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return std::bit_cast<double>(state);
    };
    while (pairs.size() < 4000) {
        const double dividend = next(), divisor = next();
        if (std::isfinite(dividend) && std::isfinite(divisor) && dividend != 0 && divisor != 0)
            pairs.emplace_back(dividend, divisor);
    }
    for (const auto& [dividend, divisor] : pairs) {
        StartRecording();
        calc.x = dividend;
        calc.y = divisor;
        calc.liftOnEntry = false;
        PressKeys("mod");
        EXPECT_EQ(Bits(calc.x), Bits(std::fmod(dividend, divisor)))
            << std::hexfloat << dividend << " mod " << divisor << " gave " << calc.x;
    }
}

TEST(Operations, DataErrorLeavesTheOtherFields) {
    StartRecording();
    PressKeys("2 enter 3 enter 0");
    const FieldTexts before = recording.fields;
    PressKeys("/");
    EXPECT_EQ(recording.fields.Get(ID_FIELD_X), "DATA ERROR");
    for (int field = ID_FIELD_Y; field <= ID_FIELD_BASE; ++field)
        EXPECT_EQ(recording.fields.Get(field), before.Get(field)) << field;
    EXPECT_FALSE(calc.entering) << "the entry was committed";
    PressKeys("x<>y");
    EXPECT_EQ(recording.fields.Get(ID_FIELD_Y), "0.0000              ")
        << "the next refresh shows X again";
}

TEST(Operations, TypedNumberIsTheOperand) {
    StartRecording();
    PressKeys("4 1/x");
    EXPECT_EQ(calc.x, 0.25);
    EXPECT_EQ(calc.lastX, 4);
    PressKeys("1 2 pi");
    EXPECT_EQ(calc.x, kPi);
    EXPECT_EQ(calc.y, 0.25) << "the typed 12 is dropped; its lift stays made";
    PressKeys("2 enter 3 + lastx");
    EXPECT_EQ(calc.x, 3);
}

TEST(Operations, RollsComeBack) {
    StartRecording();
    calc.x = 1;
    calc.y = 2;
    calc.z = 3;
    calc.t = 4;
    PressKeys("down down down down");
    EXPECT_EQ(calc.x, 1);
    EXPECT_EQ(calc.t, 4);
    PressKeys("down up up");
    EXPECT_EQ(calc.x, 4);
    EXPECT_EQ(calc.y, 1);
    EXPECT_EQ(calc.z, 2);
    EXPECT_EQ(calc.t, 3);
}

TEST(Operations, AngleModeKeepsTheEntryOpen) {
    StartRecording();
    PressKeys("2 enter alt 1 3");
    EXPECT_EQ(calc.x, 2);
    EXPECT_EQ(recording.fields.Get(ID_FIELD_X), "3");
    EXPECT_EQ(calc.y, 2);
    EXPECT_EQ(calc.z, 2) << "deg set liftOnEntry, so the new entry lifted";
    EXPECT_EQ(recording.fields.Get(ID_FIELD_ANGLE), "DEG");
}

TEST(Operations, Registers) {
    StartRecording();
    PressKeys("rcl 5");
    EXPECT_EQ(calc.x, 0);
    PressKeys("7 sto 3 rcl 3");
    EXPECT_EQ(calc.x, 7);
    EXPECT_EQ(calc.reg[3], 7);

    StartRecording();
    calc.reg[3] = 7;
    PressKeys("2 enter 3 + rcl 3");
    EXPECT_EQ(calc.x, 7);
    EXPECT_EQ(calc.y, 5);
    PressKeys("+");
    EXPECT_EQ(calc.x, 12);

    StartRecording();
    calc.reg[3] = 7;
    PressKeys("9 enter 1 2 rcl 3");
    EXPECT_EQ(calc.x, 7);
    EXPECT_EQ(calc.y, 9) << "the typed 12 is replaced";

    StartRecording();
    PressKeys("2 enter 3 + sto 1");
    EXPECT_EQ(calc.reg[1], 5);
    EXPECT_EQ(calc.y, 5);
    PressKeys("4");
    EXPECT_EQ(recording.fields.Get(ID_FIELD_X), "4");
    EXPECT_EQ(calc.y, 5);

    StartRecording();
    PressKeys("1 exp 5 sto 2");
    EXPECT_EQ(calc.reg[2], 100000);
    PressKeys("3 . 5 exp 1 enter");
    EXPECT_EQ(calc.x, 35) << "the next number starts afresh";

    StartRecording();
    PressKeys("alt cmb 1 F sto 2 alt rcl 1 7 sto 0 sto 8");
    EXPECT_EQ(calc.reg[2], 31);
    EXPECT_EQ(calc.reg[0], 15);
    EXPECT_TRUE(calc.regPending) << "octal refuses 8";
    EXPECT_EQ(recording.fields.Get(ID_FIELD_X), "STO _");
    PressKeys("7 clst");
    EXPECT_EQ(calc.reg[7], 15);
    EXPECT_EQ(calc.reg[0], 15) << "clst keeps the registers";
    EXPECT_EQ(calc.reg[1], 0);
}

TEST(Operations, UnknownRegisterOperationWarns) {
    StartRecording();
    PressKeys("sto");
    calc.regOp = 0;
    PressKeys("4");
    EXPECT_EQ(recording.events,
              std::vector<std::string>{"warning \"Something has gone wrong.\"\n"});
    EXPECT_FALSE(calc.regPending);
    for (double reg : calc.reg)
        EXPECT_EQ(reg, 0);
}

} // namespace
