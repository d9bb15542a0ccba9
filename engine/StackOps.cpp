#include "Operations.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {

constexpr double kEngineE = 2.718281828459045;
// The quiet NaN with the sign bit set that invalid operations produce.
const double kDefaultNaN = std::bit_cast<double>(std::uint64_t{0xFFF8000000000000});
constexpr double kLargestFactorialArgument = 2147483647;

// A whole number from 1 to 2147483647; tested without converting, so that
// infinities, NaNs and huge values never reach an integer.
bool IsFactorialArgument(double value) {
    return value >= 1 && value <= kLargestFactorialArgument && value == std::trunc(value);
}

// product x 1 x 2 x ... x n, rounded at every step; once the product is
// infinite the remaining factors cannot change it.
double MultiplyUpTo(double product, int n) {
    for (int i = 1; i <= n && !std::isinf(product); ++i)
        product *= i;
    return product;
}

// A finite nonzero magnitude as significand x 2^exponent, the significand a
// whole number below 2^53.
struct Binary64Parts {
    std::uint64_t significand;
    int exponent;
};

constexpr std::uint64_t kImplicitBit = std::uint64_t{1} << 52;
constexpr int kSubnormalExponent = -1074;

Binary64Parts PartsOf(double magnitude) {
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const int biased = static_cast<int>(bits >> 52);
    if (biased == 0) return {bits, kSubnormalExponent};
    return {(bits & (kImplicitBit - 1)) | kImplicitBit, biased - 1075};
}

// significand x 2^exponent for a significand below 2^53 and an exponent of
// at least -1074: always a double, normal or subnormal.
double FromParts(std::uint64_t significand, int exponent) {
    if (significand == 0) return 0.0;
    while (significand < kImplicitBit && exponent > kSubnormalExponent) {
        significand <<= 1;
        --exponent;
    }
    if (significand < kImplicitBit) return std::bit_cast<double>(significand);
    return std::bit_cast<double>((static_cast<std::uint64_t>(exponent + 1075) << 52) |
                                 (significand - kImplicitBit));
}

// |dividend| - n |divisor| for the largest whole n that leaves it >= 0, with
// the dividend's sign: exact, as the C library's fmod, which it replaces so
// that no host needs the maths library for it. Both are finite and nonzero.
// Past the first test the dividend's exponent is at least the divisor's; the
// power of two between them is taken 11 bits at a time, so that the shifted
// remainder, below 2^53, stays below 2^64.
double ExactRemainder(double dividend, double divisor) {
    if (std::fabs(dividend) < std::fabs(divisor)) return dividend;
    const Binary64Parts x = PartsOf(std::fabs(dividend));
    const Binary64Parts y = PartsOf(std::fabs(divisor));
    std::uint64_t remainder = x.significand % y.significand;
    for (int shift = x.exponent - y.exponent; shift > 0 && remainder != 0;) {
        const int step = shift < 11 ? shift : 11;
        remainder = (remainder << step) % y.significand;
        shift -= step;
    }
    return std::copysign(FromParts(remainder, y.exponent), dividend);
}

// The truncating remainder of dividend / divisor; a zero dividend gives +0,
// and a zero divisor or any infinite operand gives the default NaN.
double TruncatingRemainder(double dividend, double divisor) {
    if (std::isnan(dividend) || std::isnan(divisor)) return dividend + divisor;
    if (divisor == 0 || std::isinf(dividend) || std::isinf(divisor)) return kDefaultNaN;
    if (dividend == 0) return 0.0;
    return ExactRemainder(dividend, divisor);
}

bool IsZeroOrNaN(double value) {
    return value == 0 || std::isnan(value);
}

void FinishMove(HostWindow window) {
    calc.liftOnEntry = true;
    RefreshDisplay(window);
}

void Exchange(HostWindow window, double& level) {
    CommitEntry(window);
    std::swap(calc.x, level);
    FinishMove(window);
}

// "last x", "pi" and "e": an open entry is dropped unread and X is overwritten.
void RecallValue(HostWindow window, double value) {
    DiscardEntry();
    calc.x = value;
    FinishMove(window);
}

} // namespace

void DropStack() {
    calc.y = calc.z;
    calc.z = calc.t;
}

void ShowDataError(HostWindow window) {
    ShowInFieldX(window, "DATA ERROR");
}

void FinishUnary(HostWindow window, double result) {
    calc.lastX = calc.x;
    calc.liftOnEntry = true;
    calc.x = result;
    RefreshDisplay(window);
}

void FinishBinary(HostWindow window, double result) {
    calc.lastX = calc.x;
    calc.liftOnEntry = true;
    calc.x = result;
    DropStack();
    RefreshDisplay(window);
}

void Add(HostWindow window) {
    CommitEntry(window);
    FinishBinary(window, calc.y + calc.x);
}

void Subtract(HostWindow window) {
    CommitEntry(window);
    FinishBinary(window, calc.y - calc.x);
}

void Multiply(HostWindow window) {
    CommitEntry(window);
    FinishBinary(window, calc.y * calc.x);
}

void Divide(HostWindow window) {
    CommitEntry(window);
    if (IsZeroOrNaN(calc.x)) return ShowDataError(window);
    FinishBinary(window, calc.y / calc.x);
}

// X is the dividend and Y the divisor, the other way round from "-" and "÷".
void Remainder(HostWindow window) {
    CommitEntry(window);
    FinishBinary(window, TruncatingRemainder(calc.x, calc.y));
}

void Reciprocal(HostWindow window) {
    CommitEntry(window);
    if (IsZeroOrNaN(calc.x)) return ShowDataError(window);
    FinishUnary(window, 1 / calc.x);
}

void Square(HostWindow window) {
    CommitEntry(window);
    FinishUnary(window, calc.x * calc.x);
}

// lastX takes X before the test, so a refused argument is still saved.
void Factorial(HostWindow window) {
    CommitEntry(window);
    calc.lastX = calc.x;
    if (!IsFactorialArgument(calc.x)) return ShowDataError(window);
    calc.x = MultiplyUpTo(1, static_cast<int>(calc.x));
    FinishMove(window);
}

// x!·y!/(x·y), which equals (x-1)!·(y-1)! but for rounding; Y keeps y.
void FactorialProduct(HostWindow window) {
    CommitEntry(window);
    calc.lastX = calc.x;
    if (!IsFactorialArgument(calc.x) || !IsFactorialArgument(calc.y)) return ShowDataError(window);
    const int x = static_cast<int>(calc.x);
    const int y = static_cast<int>(calc.y);
    const double product = MultiplyUpTo(MultiplyUpTo(1, x), y);
    calc.x = product / static_cast<double>(std::int64_t{x} * y);
    FinishMove(window);
}

void ExchangeXY(HostWindow window) {
    Exchange(window, calc.y);
}
void ExchangeXZ(HostWindow window) {
    Exchange(window, calc.z);
}
void ExchangeXT(HostWindow window) {
    Exchange(window, calc.t);
}

void RollDown(HostWindow window) {
    CommitEntry(window);
    const double oldX = calc.x;
    calc.x = calc.y;
    calc.y = calc.z;
    calc.z = calc.t;
    calc.t = oldX;
    FinishMove(window);
}

void RollUp(HostWindow window) {
    CommitEntry(window);
    const double oldT = calc.t;
    calc.t = calc.z;
    calc.z = calc.y;
    calc.y = calc.x;
    calc.x = oldT;
    FinishMove(window);
}

void RecallLastX(HostWindow window) {
    RecallValue(window, calc.lastX);
}
void EnterPi(HostWindow window) {
    RecallValue(window, kEnginePi);
}
void EnterE(HostWindow window) {
    RecallValue(window, kEngineE);
}

void ClearStack(HostWindow window) {
    DiscardEntry();
    calc.x = calc.y = calc.z = calc.t = 0;
    FinishMove(window);
}
