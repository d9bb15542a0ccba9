// hypot: quickly in double-double, otherwise exactly.
#include "Binary64.h"
#include "DoubleDouble.h"
#include "Kernels.h"
#include "Wide.h"
#include "kalvo/Elementary.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace elementary {

namespace {

// v = high + low, high with v's leading 26 bits, and 2 high (its exponent
// raised in the integer unit, which leaves the floating-point adders free).
struct Halves {
    double high, twiceHigh, low;
};
[[gnu::always_inline]] inline Halves Split(double v) {
    const std::uint64_t high = std::bit_cast<std::uint64_t>(v) & ~((std::uint64_t{1} << 27) - 1);
    const double highValue = std::bit_cast<double>(high);
    return {highValue, std::bit_cast<double>(high + (std::uint64_t{1} << 52)), v - highValue};
}

// r * r as a pair whose low part is within 2^-102.8 r^2 of the exact error: r
// split by truncation into 26 and 27 bits, so that only the smallest product
// (low^2, below 2^-50 r^2) and the last sum are rounded, with a shorter chain
// after r than Square's.
DoubleDouble TruncatedSquare(double r) {
    const Halves halves = Split(r);
    const double square = r * r;
    return {square, ((halves.high * halves.high - square) + halves.twiceHigh * halves.low) +
                        halves.low * halves.low};
}

// sqrt(x^2 + y^2) as r + step, for x and y (of either sign) whose squares
// and their sum S lie far from overflow and underflow: s = x^2 + y^2 rounded
// (the squares' low parts, from TruncatedSquare, within 2^-102.8 of theirs),
// r = sqrt(s), and one Newton step, (S - r^2)/2r, with 1/2r taken as
// r * (0.5/s), whose division runs beside the square root. S - r^2 is
// ((s - h^2) - 2 h l) + ((S - s) - l^2) for r = h + l split as in
// TruncatedSquare: the first difference exact by Sterbenz's lemma, the second
// because both terms are multiples of 2^-76 r^2 and the result is below
// 2^-49 r^2; so within 2^-100.8 S (the squares' 2^-102.8, l^2's and three
// sums' roundings). With |S - r^2| below 2^-50.4 S and the reciprocal within
// 2^-50.2, the root is within 2^-100.6 of sqrt(S) (the step's error 2^-101.7,
// the residual's 2^-101.8, the neglected (S - r^2)^2/8r^3 2^-104).
[[gnu::always_inline]] inline DoubleDouble InlineQuickHypot(double x, double y) {
    const DoubleDouble x2 = TruncatedSquare(x), y2 = TruncatedSquare(y);
    const DoubleDouble sum = TwoSum(x2.hi, y2.hi);
    const double sumLow = sum.lo + (x2.lo + y2.lo);
    const double halfReciprocal = 0.5 / sum.hi;
    const double r = std::sqrt(sum.hi);
    const Halves halves = Split(r);
    const double residual = ((sum.hi - halves.high * halves.high) - halves.twiceHigh * halves.low) +
                            (sumLow - halves.low * halves.low);
    return {r, residual * (r * halfReciprocal)};
}

// The quick root's bound, over the 2^-100.6 derived above.
constexpr double kQuickHypotError = 0x1p-100;

// sqrt(a^2 + b^2) exactly rounded, for |a| and |b| within 2^60 of each
// other: the sum of squares in Wide is exact (at most 106 + 121 bits), and
// RoundedSquareRoot rounds its root, the exact and midpoint cases included.
// Operands further apart never come here: the quick root of such a pair is
// the larger magnitude (sqrt of its rounded square) with a step below 2^-121
// of it, which the rounding test always decides. Kept out of line, as is
// OutsideHypot, so that the quick path needs no stack frame.
[[gnu::noinline]] double ExactHypot(double a, double b) {
    const Wide wideA = FromDouble(a), wideB = FromDouble(b);
    const Wide squares = Add(Multiply(wideA, wideA), Multiply(wideB, wideB));
    return RoundedSquareRoot(squares);
}

// The quick root takes operands whose binary exponents lie from kQuickLowest
// to kQuickLowest + 511: then their squares' low parts are normal and the sum
// of squares is far from overflow, in any ratio.
constexpr int kQuickLowest = -256;

// hypot for the operands the quick root does not take as they are.
[[gnu::noinline]] double OutsideHypot(double ax, double ay) {
    if (ax == kInfinity || ay == kInfinity) return kInfinity;
    if (ax != ax || ay != ay) return kInvalid;
    const double small = ax < ay ? ax : ay;
    const double large = ax < ay ? ay : ax;
    // Then the sum is large^2 (1 + 2^-120 at most), its root large.
    if (small < large * 0x1p-60 || small == 0) return large;
    // Scaled by a power of two to large's binade, both are in the quick range
    // (small at least 2^-61), and the result scales back exactly, unless it
    // could be subnormal, rounded twice.
    if (large >= 0x1p-1022) {
        const int exponent = static_cast<int>(std::bit_cast<std::uint64_t>(large) >> 52) - 1023;
        const double scale = PowerOfTwo(-exponent);
        const DoubleDouble root = InlineQuickHypot(large * scale, small * scale);
        double result;
        if (Decided(root.hi, root.lo, root.hi * kQuickHypotError, &result))
            return result * PowerOfTwo(exponent);
    }
    return ExactHypot(large, small);
}

} // namespace

DoubleDouble QuickHypot(double x, double y) {
    return InlineQuickHypot(x, y);
}

// sqrt(x^2 + y^2), +infinity if either is infinite (even when the other is a
// NaN), +0 for two zeros.
double Hypot(double x, double y) {
    // The quick root takes the operands as they are, signs and order, so that
    // only a test of their exponents (512 is a power of two) precedes it.
    if ((ExponentAbove(x, kQuickLowest) | ExponentAbove(y, kQuickLowest)) >= 512)
        return OutsideHypot(Magnitude(x), Magnitude(y));
    const DoubleDouble root = InlineQuickHypot(x, y);
    double result;
    if (Decided(root.hi, root.lo, root.hi * kQuickHypotError, &result)) return result;
    return ExactHypot(x, y);
}

} // namespace elementary
