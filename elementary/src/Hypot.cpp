// hypot: quickly in double-double, otherwise exactly.
#include "Binary64.h"
#include "DoubleDouble.h"
#include "Wide.h"
#include "kalvo/Elementary.h"

#include <algorithm>
#include <cmath>

namespace elementary {

namespace {

// r * r as a pair whose low part is within 2^-102.8 r^2 of the exact error: r
// split by truncation into 26 and 27 bits, so that only the smallest product
// (low^2, below 2^-50 r^2) and the last sum are rounded, with a shorter chain
// after r than Square's.
DoubleDouble TruncatedSquare(double r) {
    const double high = Truncated(r, 27);
    const double low = r - high;
    const double square = r * r;
    return {square, ((high * high - square) + 2 * high * low) + low * low};
}

// sqrt(a^2 + b^2) for a >= b > 0 whose squares and their sum s lie far from
// overflow and underflow, if the quick phase decides it: with the squares and
// s in double-double, r = sqrt(s.hi) and one Newton step, r + (s - r^2)/2r,
// with r^2 from TruncatedSquare and 1/2r taken as r * (0.5/s.hi), whose
// division runs beside the square root: within 2^-101.3 of the root (the
// step's square 2^-105, the three squares' and the residual's roundings
// 2^-102.2, the reciprocal's 2^-103, the product's 2^-105), kept when a bound
// of 2^-100 cannot move the rounding.
[[gnu::always_inline]] inline bool QuickHypot(double a, double b, double* result) {
    const DoubleDouble a2 = TruncatedSquare(a), b2 = TruncatedSquare(b);
    const DoubleDouble sum = FastTwoSum(a2.hi, b2.hi);
    const double sumLow = sum.lo + (a2.lo + b2.lo);
    const double halfReciprocal = 0.5 / sum.hi;
    const double r = std::sqrt(sum.hi);
    const DoubleDouble r2 = TruncatedSquare(r);
    const double step = (((sum.hi - r2.hi) - r2.lo) + sumLow) * (r * halfReciprocal);
    return Decided(r, step, r * 0x1p-100, result);
}

// sqrt(large^2 + small^2) exactly rounded: the sum of squares in Wide is exact
// (at most 106 + 121 bits), and RoundedSquareRoot rounds its root, the exact
// and midpoint cases included. Kept out of line, as is OutsideHypot, so that
// the quick path needs no stack frame.
[[gnu::noinline]] double ExactHypot(double large, double small) {
    const Wide wideLarge = FromDouble(large), wideSmall = FromDouble(small);
    const Wide squares = Add(Multiply(wideLarge, wideLarge), Multiply(wideSmall, wideSmall));
    return RoundedSquareRoot(squares);
}

// Below this the square of an operand 2^-60 times smaller keeps its low part
// normal; above it the sum of squares could overflow.
constexpr double kQuickLowest = 0x1p-350;
constexpr double kQuickHighest = 0x1p500;

// hypot for the operands QuickHypot does not take unscaled.
[[gnu::noinline]] double OutsideHypot(double ax, double ay, double large, double small) {
    if (ax == kInfinity || ay == kInfinity) return kInfinity;
    if (ax != ax || ay != ay) return kInvalid;
    // Then the sum is large^2 (1 + 2^-120 at most), its root large.
    if (small < large * 0x1p-60 || small == 0) return large;
    double result;
    // Scaled down by 2^-600 the squares are far from both limits; scaled up
    // the result could be subnormal, rounded twice.
    if (large > kQuickHighest && QuickHypot(large * 0x1p-600, small * 0x1p-600, &result))
        return result * 0x1p600;
    return ExactHypot(large, small);
}

} // namespace

// sqrt(x^2 + y^2), +infinity if either is infinite (even when the other is a
// NaN), +0 for two zeros.
double Hypot(double x, double y) {
    const double ax = Magnitude(x);
    const double ay = Magnitude(y);
    const double small = std::min(ax, ay);
    const double large = std::max(ax, ay);
    // One test for the common case; NaNs and infinities fail the first part.
    if (!(ax + ay <= kQuickHighest && large >= kQuickLowest && small >= large * 0x1p-60))
        return OutsideHypot(ax, ay, large, small);
    double result;
    if (QuickHypot(large, small, &result)) return result;
    return ExactHypot(large, small);
}

} // namespace elementary
