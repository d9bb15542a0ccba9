// hypot: the double root rounded exactly in 64-bit integers, or for operands
// far apart quickly in double-double, otherwise exactly.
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

// v with its last 27 significand bits cleared: 26 bits, whose square is exact,
// and v - High(v) exact in 27.
[[gnu::always_inline]] inline double High(double v) {
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(v) & ~((std::uint64_t{1} << 27) - 1));
}

// v^2 - q for v = h + l split by High and q = v^2 rounded, within 2^-75.9 v^2:
// h^2 - q exact by Sterbenz's lemma, and 2 h l + l^2 taken as l (h + v),
// below 2^-24 v^2, in two roundings (2^-76 v^2); the sum's rounding is below
// 2^-105 v^2.
[[gnu::always_inline]] inline double SquareError(double v, double q) {
    const double high = High(v);
    return (high * high - q) + (v - high) * (high + v);
}

// sqrt(x^2 + y^2) as r + step, for x and y (of either sign) whose squares
// and their sum S lie far from overflow and underflow: s = x^2 + y^2 rounded
// and its error exactly (TwoSum) with the squares' (SquareError), r = sqrt(s),
// and one Newton step, (S - r^2)/2r, with 1/2r taken as r * (0.5/s), whose
// division runs beside the square root. S - r^2 is (s - h^2) - l (h + r) +
// (S - s) for r = h + l split by High: the first difference exact, l (h + r)
// as in SquareError (2^-76 S), S - s within the squares' 2^-75.9 S, and the
// last two sums below 2^-104 S: within 2^-74.9 S in all. With |S - r^2| below
// 2^-50.4 S and the reciprocal within 2^-50.2, the root is within 2^-75.8 of
// sqrt(S) (the residual's error over 2r, 2^-75.9; the step's roundings
// 2^-101.7 and the neglected (S - r^2)^2/8r^3 2^-104).
[[gnu::always_inline]] inline DoubleDouble InlineQuickHypot(double x, double y) {
    const double xSquare = x * x, ySquare = y * y;
    const DoubleDouble sum = TwoSum(xSquare, ySquare);
    const double sumLow = sum.lo + (SquareError(x, xSquare) + SquareError(y, ySquare));
    const double halfReciprocal = 0.5 / sum.hi;
    const double r = std::sqrt(sum.hi);
    const double high = High(r);
    const double residual = ((sum.hi - high * high) - (r - high) * (high + r)) + sumLow;
    return {r, residual * (r * halfReciprocal)};
}

// r + step rounded, unless the step lies within 2^-21.8 of half a unit of r
// (u/2, as r < 2^53 u), where the root's error 2^-75.8 r could move it: so
// tested on the step's bits, beside the sum, against those of u/2 (a power
// of two, normal as r >= 2^-256), within 2^32 steps of it (at least 2^-21
// of it on either side). Below a power of two r the unit is u/2 and a
// negative step goes to the exact root. With |step| below 1.21 u, the sum
// rounds the root; about one pair in 2^21 falls through.
[[gnu::always_inline]] inline bool RoundedRoot(DoubleDouble root, double* result) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(root.hi);
    const std::uint64_t step = std::bit_cast<std::uint64_t>(root.lo);
    const std::uint64_t half = (bits & (std::uint64_t{0x7FF} << 52)) - (std::uint64_t{53} << 52);
    constexpr std::uint64_t kWindow = std::uint64_t{1} << 32;
    if ((step << 1 >> 1) - half + kWindow < 2 * kWindow || (bits << 12 == 0 && step >> 63))
        return false;
    *result = root.hi + root.lo;
    return true;
}

// sqrt(a^2 + b^2) exactly rounded, for |a| and |b| within 2^60 of each
// other: the sum of squares in Wide is exact (at most 106 + 121 bits), and
// RoundedSquareRoot rounds its root, the exact and midpoint cases included.
// Operands further apart never come here: the quick root of such a pair is
// the larger magnitude (sqrt of its rounded square) with a step below 2^-121
// of it, which RoundedRoot always decides. Kept out of line, as is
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
        double result;
        if (RoundedRoot(InlineQuickHypot(large * scale, small * scale), &result))
            return result * PowerOfTwo(exponent);
    }
    return ExactHypot(large, small);
}

// hypot for operands in any ratio and of any size: their exponents tested,
// then the quick root, or ExactHypot where it is undecided.
[[gnu::noinline]] double FarHypot(double x, double y) {
    // The quick root takes the operands as they are, signs and order, so that
    // only a test of their exponents (512 is a power of two) precedes it.
    if ((ExponentAbove(x, kQuickLowest) | ExponentAbove(y, kQuickLowest)) >= 512)
        return OutsideHypot(Magnitude(x), Magnitude(y));
    double result;
    if (RoundedRoot(InlineQuickHypot(x, y), &result)) return result;
    return ExactHypot(x, y);
}

} // namespace

DoubleDouble QuickHypot(double x, double y) {
    return InlineQuickHypot(x, y);
}

// sqrt(x^2 + y^2), +infinity if either is infinite (even when the other is a
// NaN), +0 for two zeros.
//
// The root r of s = x^2 + y^2 rounded is within 1.5 units u of the root of
// the exact sum S, for squares and sum normal: each of the three roundings
// is within e = 2^-53/(1 + 2^-53) of its value, so s/S lies in
// [(1 - e)^2, (1 + e)^2] and sqrt(s) within sqrt(s) e/(1 - e) = 2^-53 sqrt(s)
// of sqrt(S), below u as sqrt(s) <= r + u/2 < 2^53 u; and sqrt(s) rounds to r
// within u/2 when r is not a power of two. So the result is r - u, r or
// r + u, and the signs of S - (r -+ u/2)^2, taken exactly in integers, tell
// which. Next to a power of two, at r = 2^k + u, sqrt(s) >= 2^k + u/2 puts
// sqrt(S) above 2^k - 2^-52 u, so that r - u = 2^k is still the nearest
// below; r a power of two (below it the unit halves) goes to FarHypot.
double Hypot(double x, double y) {
    const double xSquare = x * x, ySquare = y * y;
    const double sum = xSquare + ySquare;
    // The smaller square above 2^-8 s and 2^-1022: s and both squares normal
    // and finite (an infinite s fails it, and so does a NaN, as the least is
    // then a NaN), zeros and subnormals fail it.
    const double least = sum * 0x1p-8 < 0x1p-1022 ? 0x1p-1022 : sum * 0x1p-8;
    if (!((xSquare < ySquare ? xSquare : ySquare) > least)) return FarHypot(x, y);
    // s in [2^2k, 2^(2k+2)) for half = k + 512 (k from -511 to 511), so that
    // r, unless a power of two, lies in (2^k, 2^(k+1)) with u = 2^(k-52). On
    // the grid g = u/16 = 2^(k-56), with 2^(56-k) normal: x^2 above 2^(2k-8)
    // (its rounding is monotone) puts |x| above 2^(k-4), its unit at least g,
    // so that x/g is an integer, and below 2^57 as |x| <= r (r is at least the
    // root of x^2 rounded, which is |x|); the same for y.
    const std::uint64_t half = (std::bit_cast<std::uint64_t>(sum) + (std::uint64_t{1} << 52)) >> 53;
    const double scale = std::bit_cast<double>((1591 - half) << 52);
    const std::uint64_t xOnGrid = static_cast<std::uint64_t>(static_cast<std::int64_t>(x * scale));
    const std::uint64_t yOnGrid = static_cast<std::uint64_t>(static_cast<std::int64_t>(y * scale));
    const double root = std::sqrt(sum);
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(root);
    if (bits << 12 == 0) return FarHypot(x, y);
    // r/g = a, and (S - r^2)/g^2 = (x/g)^2 + (y/g)^2 - a^2 an integer below
    // 1.5 u (sqrt(S) + r)/g^2 < 1.5 u 2^(k+2)/g^2 = 1.5 2^62 in magnitude:
    // exact in 64 bits, though each square wraps. The midpoints (a -+ 8) g
    // lie at -+16 a + 64 from it, and a tie (S on a midpoint) goes to the
    // even significand: beyond the midpoint when r is odd.
    const std::uint64_t a = static_cast<std::uint64_t>(static_cast<std::int64_t>(root * scale));
    const std::int64_t residual =
        static_cast<std::int64_t>(xOnGrid * xOnGrid + yOnGrid * yOnGrid - a * a);
    const std::int64_t midpoint =
        static_cast<std::int64_t>(a << 4) - static_cast<std::int64_t>(bits & 1);
    const std::uint64_t rounded = bits + (residual > 64 + midpoint) - (residual < 64 - midpoint);
    return std::bit_cast<double>(rounded);
}

} // namespace elementary
