// asin, acos, atan and atan2, each in three phases (Ziv's strategy): a quick
// evaluation in mostly plain doubles with an error bound, kept when the bound
// cannot move the rounding; then the angle in double-double, with a rounding
// test of its own; otherwise the angle of a point in 256-bit arithmetic
// (Wide), within 2^-233.8, with a rounding test after it too.
#include "Binary64.h"
#include "Constants.h"
#include "InverseTrigonometryTables.h"
#include "Kernels.h"
#include "kalvo/Elementary.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace elementary {
namespace {

constexpr DoubleDouble kZero = {0, 0};

// The quick angles' relative error bound, 2^-63.1 in all: their kernels'
// 2^-64.4, the sums with the bases' low parts below 2^-70 and QuickDecided's
// own 2^-64. acos v = pi/2 - asin v scales asin's error by asin v / acos v:
// below 1 up to v = 1/2, at most 2.11 up to 7/8 (where asin's is 2^-65.4:
// 2^-64.3) and 3.42 up to 15/16 (2^-67 there: 2^-65.2); past 15/16, 2 asin r
// is below a third of pi/2 - 2 asin r and of pi - 2 asin r.
constexpr double kQuickAngleError = 0x1p-63;

// An angle as the quick phase leaves it: hi + lo + tail unnormalised, |lo +
// tail| below 2^-12 |hi|, the tail the last ready.
struct QuickAngle {
    double hi, lo, tail;
};

// f(v) for f tabulated as TaylorEntry at c, `entry` the one for c: asin at
// j/64 for v <= 1/2, asin(1 - t) in t at the doubles of 6 significant bits
// for 1/16 <= v = t <= 1/2, and atan at j/64 for v <= 1; with `withBase`, base
// + scale f(v + vLow) for |vLow| <= 2^-52 v, scale +-1 or +-2, and base 0 or
// at least |scale f| + 1/64 (so that the sums of the leading parts are exact).
// d = v - c is exact (|d| <= 1/128 for asin, 2^-6 c in t, 1/128 for atan),
// and f(v) = f(c) + slope*d + d^2 P(d), P the table's Taylor coefficients of
// orders 2 to 9 in doubles (truncation below 2^-65.8 of f for asin in v, whose
// singularity lies at least 1/2 from c, 2^-67 in t, where it lies at least
// 2^6 |d| from c (2^-68.6 below 1/8), and 2^-69 for atan, whose lie at least 1
// from c: each found by mpmath at the ends of every interval). The leading
// parts of slope and d (26 bits each) give the one product needed exactly;
// vLow enters through the derivative slope + 2 a2 d. d^2 P(d) is below 2^-14.3
// of f for asin in v, 2^-15.4 in t (2^-16.8 below 1/8) and 2^-13.9 for atan,
// with five roundings of at most 2^-53 of it (d^2, the first coefficient's
// sum, the Estrin sum it enters, the product and the last sum), the other
// terms' roundings below 2^-75: so asin's relative error is below 2^-64.4 in
// v, 2^-65.4 in t (2^-67 below 1/8), and atan's below 2^-64.5. The
// base and the scale (a power of two) add no error but the sums of the low
// parts, below 2^-53 of parts below 2^-12 of the result.
template <bool withBase>
[[gnu::always_inline]] inline QuickAngle TaylorAngle(const TaylorEntry& entry, double c, double v,
                                                     DoubleDouble base = {}, double scale = 1,
                                                     double vLow = 0) {
    const double* a = entry.series;
    const double d = v - c;
    // d's leading part from v's 26 leading bits, without waiting for d: vHigh
    // - c is exact (Sterbenz: v >= c/2, or c = 0), in units of 2^-25 of v's
    // binade and at most |d| + one unit, with |d| <= 1/(2 step) <= v for c > 0
    // (2^-6 c in t): 26 bits.
    const double vHigh = Truncated(v, 27);
    const double dHigh = vHigh - c;
    // |slope*dHigh| <= f(c) for c > 0 (and f(0) = 0), and below 1/64 (with
    // |scale| <= 2), so that the sums of the leading parts are exact.
    const double d2 = d * d;
    const double d4 = d2 * d2;
    const double low = (entry.value.lo + entry.slope.hi * (v - vHigh)) + entry.slope.lo * d;
    if constexpr (!withBase) {
        // d^2 P(d) as d^2 ((a2 + d a3) + d^2 (a4 + d a5)) + d^6 ((a6 + d a7) +
        // d^2 (a8 + d a9)).
        const double tail = d2 * ((a[0] + d * a[1]) + d2 * (a[2] + d * a[3])) +
                            (d2 * d4) * ((a[4] + d * a[5]) + d2 * (a[6] + d * a[7]));
        const DoubleDouble head = FastTwoSum(entry.value.hi, entry.slope.hi * dHigh);
        return {head.hi, head.lo + low, tail};
    } else {
        // The same with the powers of d scaled ahead of the coefficients, and
        // base + scale f(c) formed beside them: the latest term, the tail, is
        // then the fewest steps from the result.
        const double scaledD2 = scale * d2;
        const double scaledD4 = scale * d4;
        const double tail =
            (scaledD2 * (a[0] + d * a[1]) + scaledD4 * (a[2] + d * a[3])) +
            ((scaledD2 * d4) * (a[4] + d * a[5]) + (scaledD4 * d4) * (a[6] + d * a[7]));
        const DoubleDouble first = FastTwoSum(base.hi, scale * entry.value.hi);
        const DoubleDouble head = FastTwoSum(first.hi, entry.slope.hi * (scale * dHigh));
        const double derivative = entry.slope.hi + 2 * a[0] * d;
        return {head.hi, ((first.lo + base.lo) + head.lo) + scale * (low + vLow * derivative),
                tail};
    }
}

// TaylorAngle at the nearest c = j/step, for 0 <= v <= 255.5/step: c is v
// rounded to a multiple of 1/step by the addition (the unit of kShift's last
// place), j its last bits.
template <int step, bool withBase>
[[gnu::always_inline]] inline QuickAngle InlineQuickAngle(const TaylorEntry* table, double v,
                                                          DoubleDouble base = {}, double scale = 1,
                                                          double vLow = 0) {
    constexpr double kShift = 0x1.8p52 / step;
    const double shifted = v + kShift;
    return TaylorAngle<withBase>(table[std::bit_cast<std::uint64_t>(shifted) & 0xFF],
                                 shifted - kShift, v, base, scale, vLow);
}

// asin v for 1/2 < v <= 15/16 as TaylorAngle of asin(1 - t), t = 1 - v
// (exact, Sterbenz), at c, t's significand rounded to 5 bits after the point
// by the integer addition (c from 1/16 to 1/2, |t - c| at most 2^-6 c), whose
// entry is kQuickAsinOneFirst + c's steps of 2^-5 from 1/16.
[[gnu::always_inline]] inline QuickAngle InlineAsinPastHalf(double v) {
    const double t = 1 - v;
    constexpr std::uint64_t kUnit = std::uint64_t{1} << 47;
    const std::uint64_t c = (std::bit_cast<std::uint64_t>(t) + kUnit / 2) & ~(kUnit - 1);
    const std::uint64_t index = (c - std::bit_cast<std::uint64_t>(0.0625)) / kUnit;
    return TaylorAngle<false>(kQuickAsinTable[kQuickAsinOneFirst + index], std::bit_cast<double>(c),
                              t);
}

// base + scale angle for an angle without a low part of its argument, base
// at least 1/64 + |scale angle|: the leading sum exact, the others as in
// InlineQuickAngle. Fewer operations than its `withBase` form, which leaves
// the tail fewer steps from the result.
[[gnu::always_inline]] inline QuickAngle Combined(DoubleDouble base, double scale,
                                                  QuickAngle angle) {
    const DoubleDouble sum = FastTwoSum(base.hi, scale * angle.hi);
    return {sum.hi, (sum.lo + base.lo) + scale * angle.lo, scale * angle.tail};
}

// base with the sign of x.
constexpr DoubleDouble SignedBase(DoubleDouble base, double x) {
    return {WithSignOf(base.hi, x), WithSignOf(base.lo, x)};
}

// The angle as one double-double, for the kernels' tests.
constexpr DoubleDouble Joined(QuickAngle angle) {
    return {angle.hi, angle.lo + angle.tail};
}

// hi + lo + tail rounded, if every value within the quick angles' bound of it
// rounds alike (else `result` holds an estimate), as Decided with the bound
// added before the tail: for |lo + tail| below 2^-12 |hi| and a bound below
// 2^-60 |hi|, the two sums' roundings are below 2^-64 |hi|.
[[gnu::always_inline]] inline bool QuickDecided(QuickAngle angle, double* result) {
    const double bound = angle.hi * kQuickAngleError;
    const double up = angle.hi + ((angle.lo + bound) + angle.tail);
    *result = up;
    return up == angle.hi + ((angle.lo - bound) + angle.tail);
}

// For 1/2 < v < 1: sqrt((1 - v)/2) in double-double, whose asin is 90
// degrees minus half of asin v: 1 - v exact; the root's correction (z -
// root^2)/(2 root), whose residual is (z - high^2) - low (root + high) for
// high the root's leading 26 bits (the square exact, so the difference too by
// Sterbenz's lemma; the sum's and the product's roundings 2^-77 z each),
// within 2^-76 z; the reciprocal taken as root * (0.5/z),
// whose division runs beside the square root (within 2^-51 relative, of a
// correction below 2^-53 of the root).
[[gnu::always_inline]] inline DoubleDouble InlineHalfAngleArgument(double v) {
    const double z = (1 - v) * 0.5;
    const double halfReciprocal = 0.5 / z;
    const double root = std::sqrt(z);
    const double high = Truncated(root, 27);
    const double low = root - high;
    return {root, ((z - high * high) - low * (root + high)) * (root * halfReciprocal)};
}

// The end of asin's table in 1 - |x|: beyond it the half angle's root is
// below 0.18.
constexpr double kAsinTableEnd = 0.9375;

// The quick atan2 takes operands whose exponents lie from kQuickLowest to
// kQuickLowest + 511: then the quotient's remainder and the products below
// are far from overflow and underflow.
constexpr int kQuickLowest = -256;

// small/large for 0 < small <= large, both from 2^-256 to 2^256, in
// double-double: the quotient q and its remainder's share, (small - q
// large)/large (the remainder exact, the reciprocal's division beside the
// quotient's, within 2^-52 of a term below 2^-53 q).
[[gnu::always_inline]] inline DoubleDouble InlineRatio(double small, double large) {
    const double reciprocal = 1 / large;
    const double q = small / large;
    const DoubleDouble product = TwoProduct(q, large);
    return {q, ((small - product.hi) - product.lo) * reciprocal};
}

// 1/x in double-double for 1 < x <= 2^60: y = 1/x and y (1 - y x), the
// remainder from both operands' leading 26 bits (the first product exact and
// within 2^-24 of 1, so that its difference from 1 is exact; the next two
// exact, the last below 2^-50), each later sum below 2^-24 in magnitude:
// within 2^-75 of it.
[[gnu::always_inline]] inline DoubleDouble InlineReciprocal(double x) {
    const double y = 1 / x;
    const double yHigh = Truncated(y, 27), xHigh = Truncated(x, 27);
    const double yRest = y - yHigh, xRest = x - xHigh;
    return {y, ((((1 - yHigh * xHigh) - yHigh * xRest) - yRest * xHigh) - yRest * xRest) * y};
}

} // namespace

DoubleDouble QuickAsinTaylor(double v) {
    return Joined(v <= 0.5 ? InlineQuickAngle<64, false>(kQuickAsinTable, v)
                           : InlineAsinPastHalf(v));
}

DoubleDouble QuickAtanTaylor(double v) {
    return Joined(InlineQuickAngle<64, false>(kQuickAtanTable, v));
}

DoubleDouble QuickHalfAngle(double v) {
    const DoubleDouble root = InlineHalfAngleArgument(v);
    return Joined(InlineQuickAngle<64, true>(kQuickAsinTable, root.hi, kZero, 1, root.lo));
}

DoubleDouble QuickReciprocalAngle(double x) {
    const DoubleDouble y = InlineReciprocal(x);
    return Joined(InlineQuickAngle<64, true>(kQuickAtanTable, y.hi, kZero, 1, y.lo));
}

DoubleDouble QuickRatioAngle(double small, double large) {
    const DoubleDouble ratio = InlineRatio(small, large);
    return Joined(InlineQuickAngle<64, true>(kQuickAtanTable, ratio.hi, kZero, 1, ratio.lo));
}

namespace {

// The middle phase's bound: AtanKernel's 2^-101, the quotient's and the
// root's few units of 2^-106 (atan passes a relative error on at most as it
// is), and a margin. The bases pi/2 and pi only add to the result's size.
constexpr double kMiddleError = 0x1p-98;

// The angle of the point (x, y) for x, y >= 0, not both 0, both far from
// overflow and underflow: from 0 to pi/2, in double-double.
DoubleDouble FirstQuadrantAngle(DoubleDouble y, DoubleDouble x) {
    if (y.hi <= x.hi) return AtanKernel(Divide(y, x));
    return Add(kPiOverTwo, Negate(AtanKernel(Divide(x, y))));
}

// base + sign * angle rounded by the middle phase, if its bound cannot move
// the rounding; no cancellation (base 0, or angle at most half of base).
bool MiddleAngle(DoubleDouble base, double sign, DoubleDouble angle, double* result) {
    const DoubleDouble sum = Add(base, {sign * angle.hi, sign * angle.lo});
    return Decided(sum.hi, sum.lo, Magnitude(sum.hi) * kMiddleError, result);
}

// The angle of (x, y) rounded in the accurate phase, for y >= 0.
double AccurateAngle(const Wide& y, const Wide& x, double estimate) {
    double result;
    RoundDecided(AngleWide(y, x, estimate), kAccurateAngleBits, &result);
    return result;
}

// sqrt(1 - x^2) for |x| <= 1 in double-double, from (1 - |x|)(1 + |x|), both
// factors exact: within a few units of 2^-106.
DoubleDouble RootOfOneMinusSquare(double x) {
    const double magnitude = Magnitude(x);
    return SquareRoot(Multiply(TwoSum(1, -magnitude), TwoSum(1, magnitude)));
}

// sqrt(1 - x^2) for |x| <= 1 in Wide: (1 - |x|)(1 + |x|), both factors exact,
// within 2^-255, its root within 2^-250 more.
Wide WideRootOfOneMinusSquare(double x) {
    const Wide magnitude = FromDouble(Magnitude(x));
    return SquareRoot(Multiply(Subtract(kWideOne, magnitude), Add(kWideOne, magnitude)));
}

// atan u = u A(u^2) for |u| <= 2^-9: the series to u^27/27 (truncation below
// u^28/29 < 2^-256 |u|), Horner's scheme in Wide below 2^-252 relative.
Wide AtanSeries(const Wide& u) {
    return Multiply(u, Polynomial(kWideAtanSeries, 13, Multiply(u, u)));
}

} // namespace

// atan t for 0 <= t <= 1: t = c + (t - c) with c = j/64 the nearest (j from
// t*128 truncated, both exact, so that t - c is exact by Sterbenz's lemma:
// t >= j/128), and atan t = atan c + atan u, u = (t - c)/(1 + t*c),
// |u| <= 2^-7. atan u is its series to u^15 (truncation below 2^-110
// relative; u^9 on in doubles, each below 2^-60 of the result), the quotient
// by three digits. The relative error is below 2^-101.
DoubleDouble AtanKernel(DoubleDouble t) {
    const int j = (static_cast<int>(t.hi * 128) + 1) / 2;
    const double c = j / 64.0;
    const DoubleDouble numerator = TwoSum(t.hi - c, t.lo);
    const DoubleDouble denominator = Add(Multiply(t, c), 1.0);
    const DoubleDouble u = Divide(numerator, denominator);
    const DoubleDouble atanU = Multiply(Series(kAtanSeries, 4, 7, Multiply(u, u)), u);
    return Add(kAtanTable[j], atanU);
}

// Below 2^-10: atan(y/x) by the series, the quotient within 2^-250, in all
// within 2^-249. Otherwise the point turned back by the estimate e: with
// (c, s) = (cos e, sin e), within 2^-244 of a rotation by e (SinCosWide),
// atan((y c - x s)/(x c + y s)), the argument below 2^-19, its numerator
// within 2^-253 |(x, y)| and denominator 2^-254 relative, the series below
// 2^-252: the angle within 2^-244 + 2^-252 + 2^-255 absolute, so 2^-233.9
// relative to an angle of at least 2^-10.
Wide AngleWide(const Wide& y, const Wide& x, double estimate) {
    if (!x.negative && estimate < 0x1p-10) return AtanSeries(Divide(y, x));
    const WideSinCos rotation = SinCosWide(FromDouble(estimate));
    const Wide numerator = Subtract(Multiply(y, rotation.cos), Multiply(x, rotation.sin));
    const Wide denominator = Add(Multiply(x, rotation.cos), Multiply(y, rotation.sin));
    return Add(FromDouble(estimate), AtanSeries(Divide(numerator, denominator)));
}

namespace {

// asin x for the arguments the quick phase does not take: NaNs, |x| >= 1 and
// |x| below kTinyAngle.
[[gnu::noinline]] double OutsideAsin(double x) {
    if (x != x || Magnitude(x) > 1) return kInvalid;
    if (Magnitude(x) < kTinyAngle) return x;
    return WithSignOf(kPiOverTwo.hi, x);
}

// asin x past the quick phase: the angle of (sqrt(1 - x^2), |x|), from the
// quick phase's estimate.
[[gnu::noinline]] double LaterAsin(double x, double estimate) {
    const DoubleDouble magnitude = {Magnitude(x), 0};
    double middle;
    if (MiddleAngle(kZero, 1, FirstQuadrantAngle(magnitude, RootOfOneMinusSquare(x)), &middle))
        return WithSignOf(middle, x);
    return WithSignOf(
        AccurateAngle(FromDouble(magnitude.hi), WideRootOfOneMinusSquare(x), estimate), x);
}

// acos x for NaNs and |x| >= 1.
[[gnu::noinline]] double OutsideAcos(double x) {
    if (x != x || Magnitude(x) > 1) return kInvalid;
    return x < 0 ? kPi.hi : 0;
}

// acos x past the quick phase: the angle of (x, sqrt(1 - x^2)).
[[gnu::noinline]] double LaterAcos(double x, double estimate) {
    const bool negative = x < 0;
    const DoubleDouble angle = FirstQuadrantAngle(RootOfOneMinusSquare(x), {Magnitude(x), 0});
    double middle;
    if (MiddleAngle(negative ? kPi : kZero, negative ? -1 : 1, angle, &middle)) return middle;
    return AccurateAngle(WideRootOfOneMinusSquare(x), FromDouble(x), estimate);
}

// atan x for NaNs, |x| below kTinyAngle and beyond 2^60, where atan x
// rounds to pi/2.
[[gnu::noinline]] double OutsideAtan(double x) {
    if (x != x) return kInvalid;
    if (Magnitude(x) < kTinyAngle) return x;
    return WithSignOf(kPiOverTwo.hi, x);
}

// atan x past the quick phase: the angle of (1, |x|).
[[gnu::noinline]] double LaterAtan(double x, double estimate) {
    const double magnitude = Magnitude(x);
    double middle;
    if (MiddleAngle(kZero, 1, FirstQuadrantAngle({magnitude, 0}, {1, 0}), &middle))
        return WithSignOf(middle, x);
    return WithSignOf(AccurateAngle(FromDouble(magnitude), kWideOne, estimate), x);
}

// The bases and factors of the angle of (x, y) from atan(small/large), by
// whether |y| > |x| and x's sign: atan(y/x), pi - atan(y/x), pi/2 - atan(x/y)
// and pi/2 + atan(x/y).
struct Octant {
    DoubleDouble base;
    double factor;
};
inline constexpr Octant kOctants[] = {{kZero, 1}, {kPi, -1}, {kPiOverTwo, -1}, {kPiOverTwo, 1}};

// The angle of (x, y) for x and y from 2^-256 to 2^256 in magnitude, rounded,
// if the quick phase decides it; the octant chosen by index, not by branches
// that random operands would often miss.
[[gnu::always_inline]] inline bool QuickAtan2(double y, double x, double* result) {
    const double ay = Magnitude(y), ax = Magnitude(x);
    const bool steep = ay > ax;
    const double small = steep ? ax : ay;
    const double large = steep ? ay : ax;
    const Octant& octant = kOctants[2 * steep + SignBit(x)];
    const DoubleDouble ratio = InlineRatio(small, large);
    return QuickDecided(InlineQuickAngle<64, true>(kQuickAtanTable, ratio.hi,
                                                   SignedBase(octant.base, y),
                                                   WithSignOf(octant.factor, y), ratio.lo),
                        result);
}

// atan2 past the quick phase, from its estimate (without the sign) of the
// angle: the middle phase unless one operand is below 2^-60 of the other,
// then the accurate one.
[[gnu::noinline]] double LaterAtan2(double y, double x, double estimate) {
    const double ay = Magnitude(y), ax = Magnitude(x);
    const bool left = SignBit(x);
    const double small = ay < ax ? ay : ax;
    const double large = ay < ax ? ax : ay;
    if (small >= large * 0x1p-60) {
        // Scaled by a power of 2 near 1, where the double-double division is exact to its bits.
        const double scale = large > 0x1p500 ? 0x1p-600 : large < 0x1p-500 ? 0x1p600 : 1;
        const DoubleDouble sy = {ay * scale, 0}, sx = {ax * scale, 0};
        double middle;
        if (MiddleAngle(left ? kPi : kZero, left ? -1 : 1, FirstQuadrantAngle(sy, sx), &middle))
            return WithSignOf(middle, y);
    }
    const Wide wideY = FromDouble(ay), wideX = FromDouble(x);
    const Wide angle = AngleWide(wideY, wideX, estimate);
    double result;
    if (!RoundDecided(angle, kAccurateAngleBits, &result) && !left && estimate < 0x1p-10) {
        // atan u < u: where u = y/x is itself a midpoint, the result is the
        // double below it. A quotient of doubles is otherwise at least 2^-108
        // |u| from every midpoint, and atan u within u^3/3 of u.
        const Wide midpoint = NearestMidpoint(angle);
        if (CompareMagnitudes(Multiply(midpoint, wideX), wideY) == 0)
            result = Rounded(Subtract(midpoint, Scaled(midpoint, -200)));
    }
    return WithSignOf(result, y);
}

// atan2 for the operands the quick phase does not take as they are: NaNs,
// zeros and infinities as C99 Annex F gives them; one operand below 2^-60 of
// the other from an estimate; otherwise both scaled by a power of two into
// the quick phase's range (the larger into [1, 2), the smaller above 2^-61).
[[gnu::noinline]] double OutsideAtan2(double y, double x) {
    if (x != x || y != y) return kInvalid;
    const double ay = Magnitude(y);
    const double ax = Magnitude(x);
    const bool left = SignBit(x);
    if (ay == 0) return WithSignOf(left ? kPi.hi : 0, y);
    if (ax == 0) return WithSignOf(kPiOverTwo.hi, y);
    if (ax == kInfinity) {
        if (ay == kInfinity) return WithSignOf(left ? kThreePiOverFour : kPiOverFour, y);
        return left ? WithSignOf(kPi.hi, y) : WithSignOf(0, y);
    }
    if (ay == kInfinity) return WithSignOf(kPiOverTwo.hi, y);
    const double small = ay < ax ? ay : ax;
    const double large = ay < ax ? ax : ay;
    double estimate;
    if (small < large * 0x1p-60) {
        const double ratio = small / large;
        estimate =
            ay < ax ? (left ? kPi.hi - ratio : ratio) : kPiOverTwo.hi + (left ? ratio : -ratio);
    } else {
        // First by 2^600 or 2^-600 at the ends of the range, so that 2^-exponent is a double.
        const double first = large < 0x1p-1000 ? 0x1p600 : large > 0x1p1000 ? 0x1p-600 : 1;
        const int exponent =
            static_cast<int>(std::bit_cast<std::uint64_t>(large * first) >> 52) - 1023;
        const double second = PowerOfTwo(-exponent);
        if (QuickAtan2(y * first * second, x * first * second, &estimate)) return estimate;
        estimate = Magnitude(estimate);
    }
    return LaterAtan2(y, x, estimate);
}

// |x|'s bits: over positive doubles their order is the values', and NaNs lie
// beyond the infinity, so that one unsigned comparison of the bits less a
// range's lower end tests the whole range.
constexpr std::uint64_t MagnitudeBits(double x) {
    return std::bit_cast<std::uint64_t>(Magnitude(x));
}

constexpr std::uint64_t kTinyAngleBits = MagnitudeBits(kTinyAngle);
constexpr std::uint64_t kHalfBits = MagnitudeBits(0.5);
constexpr std::uint64_t kAsinTableEndBits = MagnitudeBits(kAsinTableEnd);
constexpr std::uint64_t kOneBits = MagnitudeBits(1);

// acos's bases past 15/16 in |x|, 0 or pi by x's sign, and the scales' signs
// from x's, with no branch on it.
inline constexpr DoubleDouble kAcosBases[] = {kZero, kPi};

} // namespace

// asin x quickly as TaylorAngle: up to 1/2 in |x| (the first test takes
// those alone), then in 1 - |x|, past 15/16 as pi/2 - 2 asin(sqrt((1 -
// x)/2)); later phases and other arguments out of line.
double Asin(double x) {
    const std::uint64_t bits = MagnitudeBits(x);
    const double magnitude = std::fabs(x);
    double result;
    // The sign last, as rounding commutes with it: a product by +-1, exact,
    // whose factor is ready long before the result.
    const double sign = WithSignOf(1, x);
    if (bits - kTinyAngleBits <= kHalfBits - kTinyAngleBits) {
        if (QuickDecided(InlineQuickAngle<64, false>(kQuickAsinTable, magnitude), &result))
            return result * sign;
    } else if (bits - kTinyAngleBits >= kOneBits - kTinyAngleBits) {
        return OutsideAsin(x);
    } else if (bits <= kAsinTableEndBits) {
        if (QuickDecided(InlineAsinPastHalf(magnitude), &result)) return result * sign;
    } else {
        const DoubleDouble root = InlineHalfAngleArgument(magnitude);
        if (QuickDecided(InlineQuickAngle<64, true>(kQuickAsinTable, root.hi,
                                                    SignedBase(kPiOverTwo, x), WithSignOf(-2, x),
                                                    root.lo),
                         &result))
            return result;
    }
    return LaterAsin(x, Magnitude(result));
}

// acos x quickly as pi/2 - asin x up to 15/16 in |x| (asin as in Asin), past
// it as 2 asin(sqrt((1 - x)/2)) and below -15/16 as pi minus that.
double Acos(double x) {
    const std::uint64_t bits = MagnitudeBits(x);
    const double magnitude = std::fabs(x);
    double result;
    bool decided;
    if (bits <= kHalfBits) {
        decided = QuickDecided(Combined(kPiOverTwo, WithSignOf(-1, x),
                                        InlineQuickAngle<64, false>(kQuickAsinTable, magnitude)),
                               &result);
    } else if (bits >= kOneBits) {
        return OutsideAcos(x);
    } else if (bits <= kAsinTableEndBits) {
        decided = QuickDecided(
            Combined(kPiOverTwo, WithSignOf(-1, x), InlineAsinPastHalf(magnitude)), &result);
    } else {
        const DoubleDouble root = InlineHalfAngleArgument(magnitude);
        decided = QuickDecided(InlineQuickAngle<64, true>(kQuickAsinTable, root.hi,
                                                          kAcosBases[SignBit(x)], WithSignOf(2, x),
                                                          root.lo),
                               &result);
    }
    if (decided) return result;
    return LaterAcos(x, result);
}

// atan x, or pi/2 - atan(1/x) past 1, quickly as InlineQuickAngle.
double Atan(double x) {
    const std::uint64_t bits = MagnitudeBits(x);
    if (bits - kTinyAngleBits > MagnitudeBits(0x1p60) - kTinyAngleBits) return OutsideAtan(x);
    const double magnitude = std::fabs(x);
    double result;
    if (bits <= kOneBits) {
        // The sign last, as rounding commutes with it.
        if (QuickDecided(InlineQuickAngle<64, false>(kQuickAtanTable, magnitude), &result))
            return WithSignOf(result, x);
    } else {
        const DoubleDouble y = InlineReciprocal(magnitude);
        if (QuickDecided(InlineQuickAngle<64, true>(kQuickAtanTable, y.hi,
                                                    SignedBase(kPiOverTwo, x), WithSignOf(-1, x),
                                                    y.lo),
                         &result))
            return result;
    }
    return LaterAtan(x, Magnitude(result));
}

// The angle of (x, y) from -pi to pi, the signs of zeros as in C99 Annex F.
double Atan2(double y, double x) {
    if ((ExponentAbove(x, kQuickLowest) | ExponentAbove(y, kQuickLowest)) >= 512)
        return OutsideAtan2(y, x);
    double result;
    if (QuickAtan2(y, x, &result)) return result;
    return LaterAtan2(y, x, Magnitude(result));
}

} // namespace elementary
