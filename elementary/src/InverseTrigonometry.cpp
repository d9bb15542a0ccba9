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

#include <cmath>

namespace elementary {
namespace {

constexpr DoubleDouble kZero = {0, 0};

// The quick angles' relative error bound, with a margin over the 2^-65.9
// their rounding and truncation errors add up to.
constexpr double kQuickAngleError = 0x1p-63;

// c * x exactly as the unevaluated sum of two doubles (the second below 2^-45
// of the first), for c = j/64 with j from 0 to 64 (at most 6 significant bits):
// x split into its leading 46 bits and the rest (Veltkamp), each product exact.
DoubleDouble ProductBySixBits(double c, double x) {
    constexpr double kSplitter = 129.0; // 2^7 + 1
    const double scaled = kSplitter * x;
    const double high = scaled - (scaled - x);
    return {c * high, c * (x - high)};
}

// base + atan(a/b), or base - atan(a/b) when `subtract`, rounded if the error
// bound cannot move the rounding (else `result` holds an estimate); 0 <= a <= b, b from 2^-560 to
// 2^500 and a zero or above 2^-60 b; `ratio` a/b to a few units in the last place; base 0, pi/2 or
// pi, with base >= 2 atan(a/b) when subtracting. As in AtanKernel, atan(a/b) = atan c + atan u with
// c = j/64 the nearest and u = (a - c b)/(b + c a), |u| <= 2^-7: the products by c exact, the
// quotient of the two double-doubles by the reciprocal of the denominator and one correction step.
// atan u = u + u^3 P(u^2), P the series to u^6 in doubles: truncation below 2^-73 of u, rounding
// below 2^-66.6 of u, and |u| is at most atan(a/b) (j = 0: u = a/b; else atan(a/b) >= atan(1/128) >
// 2^-7). The base only adds to the result's size, so the bound is relative to it.
bool QuickAngle(DoubleDouble a, DoubleDouble b, double ratio, DoubleDouble base, bool subtract,
                double* result) {
    const int j = static_cast<int>(ratio * 64 + 0.5);
    const double c = j / 64.0;
    const DoubleDouble ca = ProductBySixBits(c, a.hi);
    const DoubleDouble denominator = FastTwoSum(b.hi, ca.hi);
    const double reciprocal = 1 / denominator.hi;
    const DoubleDouble cb = ProductBySixBits(c, b.hi);
    const DoubleDouble numerator = TwoSum(a.hi, -cb.hi);
    const double numeratorLow = numerator.lo + (a.lo - cb.lo - c * b.lo);
    const double denominatorLow = denominator.lo + (b.lo + ca.lo + c * a.lo);
    const double u = (numerator.hi + numeratorLow) * reciprocal;
    const DoubleDouble ud = TwoProduct(u, denominator.hi);
    const double uLow =
        (((numerator.hi - ud.hi) - ud.lo) + numeratorLow - u * denominatorLow) * reciprocal;
    const double u2 = u * u;
    const double p = (kAtanSeries[1].hi + u2 * kAtanSeries[2].hi) +
                     u2 * u2 * (kAtanSeries[3].hi + u2 * kAtanSeries[4].hi);
    const DoubleDouble atanC = kAtanTable[j];
    const DoubleDouble head = TwoSum(atanC.hi, u);
    const double low = head.lo + (atanC.lo + uLow + u * u2 * p);
    const double sign = subtract ? -1 : 1;
    const DoubleDouble sum = FastTwoSum(base.hi, sign * head.hi);
    *result = sum.hi;
    return Decided(sum.hi, sum.lo + (base.lo + sign * low), Magnitude(sum.hi) * kQuickAngleError,
                   result);
}

} // namespace

// f(v + vLow) for f tabulated as TaylorEntry at j/128 (asin for v <= 1/2,
// atan for v <= 1) and |vLow| <= 2^-52 v: with c = j/128 the nearest and
// d = v - c (exact, |d| <= 2^-8), f(c) + slope*d + d^2 P(d), P the table's
// Taylor coefficients of orders 2 to 9 in doubles (truncation below 2^-76 of
// the result: f's singularities lie at least 1/2 from c). The leading parts
// of slope and d (26 bits each) give the one product needed exactly; the
// other terms are below 2^-15 of the result, vLow enters through the
// derivative slope + 2 a2 d, so the relative error is below 2^-66. The sum
// is left unnormalised, |lo| below 2^-14 |hi|: Decided needs no more.
DoubleDouble QuickTaylor(const TaylorEntry* table, double v, double vLow) {
    // The nearest j from v*256 truncated (both exact), so that d is exact by
    // Sterbenz's lemma: v >= j/256.
    const int j = (static_cast<int>(v * 256) + 1) / 2;
    const TaylorEntry& entry = table[j];
    const double* a = entry.series;
    const double d = v - j / 128.0;
    const double dHigh = Truncated(d, 27);
    const double d2 = d * d;
    const double p = (a[0] + d * a[1]) + d2 * (a[2] + d * a[3]) +
                     d2 * d2 * ((a[4] + d * a[5]) + d2 * (a[6] + d * a[7]));
    const DoubleDouble head = TwoSum(entry.value.hi, entry.slope.hi * dHigh);
    const double low =
        head.lo + (entry.value.lo + entry.slope.hi * (d - dHigh) + entry.slope.lo * d + d2 * p +
                   vLow * (entry.slope.hi + 2 * a[0] * d));
    return {head.hi, low};
}

namespace {

// base + factor * angle rounded, if the quick bound cannot move the rounding
// (else `result` holds an estimate);
// base 0, pi/2 or pi, factor +-1 or +-2, and no cancellation (the result at
// least the size of factor * angle); angle as QuickTaylor leaves it.
bool QuickInverse(DoubleDouble base, double factor, DoubleDouble angle, double* result) {
    if (base.hi == 0) {
        const double hi = factor * angle.hi;
        *result = hi;
        return Decided(hi, factor * angle.lo, Magnitude(hi) * kQuickAngleError, result);
    }
    const DoubleDouble sum = FastTwoSum(base.hi, factor * angle.hi);
    *result = sum.hi;
    return Decided(sum.hi, sum.lo + (base.lo + factor * angle.lo),
                   Magnitude(sum.hi) * kQuickAngleError, result);
}

// For 1/2 < |x| < 1: asin(sqrt((1 - |x|)/2)), whose double is 90 degrees
// minus half of asin |x|, with the root in double-double (1 - |x| exact, the
// root's square exact for its correction).
DoubleDouble QuickHalfAngle(double x) {
    const double z = (1 - Magnitude(x)) * 0.5;
    const double root = std::sqrt(z);
    const DoubleDouble square = Square(root);
    return QuickTaylor(kQuickAsinTable, root, ((z - square.hi) - square.lo) / (2 * root));
}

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

// asin x quickly as QuickTaylor, past 1/2 as pi/2 - 2 asin(sqrt((1 - x)/2));
// else the angle of (sqrt(1 - x^2), |x|).
double Asin(double x) {
    if (x != x) return kInvalid;
    if (Magnitude(x) > 1) return kInvalid;
    if (Magnitude(x) < kTinyAngle) return x;
    const DoubleDouble magnitude = {Magnitude(x), 0};
    if (magnitude.hi == 1) return WithSignOf(kPiOverTwo.hi, x);
    double result;
    const bool decided =
        magnitude.hi <= 0.5
            ? QuickInverse(kZero, 1, QuickTaylor(kQuickAsinTable, magnitude.hi, 0), &result)
            : QuickInverse(kPiOverTwo, -2, QuickHalfAngle(x), &result);
    if (decided) return WithSignOf(result, x);
    double middle;
    if (MiddleAngle(kZero, 1, FirstQuadrantAngle(magnitude, RootOfOneMinusSquare(x)), &middle))
        return WithSignOf(middle, x);
    return WithSignOf(AccurateAngle(FromDouble(magnitude.hi), WideRootOfOneMinusSquare(x), result),
                      x);
}

// acos x quickly as pi/2 - asin x, past 1/2 as 2 asin(sqrt((1 - x)/2)) and
// below -1/2 as pi minus that; else the angle of (x, sqrt(1 - x^2)).
double Acos(double x) {
    if (x != x) return kInvalid;
    if (Magnitude(x) > 1) return kInvalid;
    const DoubleDouble magnitude = {Magnitude(x), 0};
    const bool negative = x < 0;
    if (magnitude.hi == 1) return negative ? kPi.hi : 0;
    double result;
    const bool decided =
        magnitude.hi <= 0.5
            ? QuickInverse(kPiOverTwo, negative ? 1 : -1,
                           QuickTaylor(kQuickAsinTable, magnitude.hi, 0), &result)
            : QuickInverse(negative ? kPi : kZero, negative ? -2 : 2, QuickHalfAngle(x), &result);
    if (decided) return result;
    const DoubleDouble angle = FirstQuadrantAngle(RootOfOneMinusSquare(x), magnitude);
    double middle;
    if (MiddleAngle(negative ? kPi : kZero, negative ? -1 : 1, angle, &middle)) return middle;
    return AccurateAngle(WideRootOfOneMinusSquare(x), FromDouble(x), result);
}

// atan x, or pi/2 - atan(1/x) past 1: quickly as QuickTaylor, else the angle of (1, |x|).
double Atan(double x) {
    if (x != x) return kInvalid;
    const double magnitude = Magnitude(x);
    if (magnitude < kTinyAngle) return x;
    // Beyond 2^60, atan x rounds to pi/2.
    if (magnitude > 0x1p60) return WithSignOf(kPiOverTwo.hi, x);
    double result;
    bool decided;
    if (magnitude <= 1) {
        decided = QuickInverse(kZero, 1, QuickTaylor(kQuickAtanTable, magnitude, 0), &result);
    } else {
        // pi/2 - atan(1/x), 1/x in double-double by the exact remainder 1 - y*x.
        const double y = 1 / magnitude;
        const DoubleDouble product = TwoProduct(y, magnitude);
        const double yLow = ((1 - product.hi) - product.lo) * y;
        decided = QuickInverse(kPiOverTwo, -1, QuickTaylor(kQuickAtanTable, y, yLow), &result);
    }
    if (decided) return WithSignOf(result, x);
    double middle;
    if (MiddleAngle(kZero, 1, FirstQuadrantAngle({magnitude, 0}, {1, 0}), &middle))
        return WithSignOf(middle, x);
    return WithSignOf(AccurateAngle(FromDouble(magnitude), kWideOne, Magnitude(result)), x);
}

// The angle of (x, y) from -pi to pi, the signs of zeros as in C99 Annex F.
double Atan2(double y, double x) {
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
        // Scaled by a power of 2 near 1, where the double-double division is exact to its bits.
        const double scale = large > 0x1p500 ? 0x1p-600 : large < 0x1p-500 ? 0x1p600 : 1;
        const DoubleDouble sy = {ay * scale, 0}, sx = {ax * scale, 0};
        // atan(y/x), pi - atan(y/x), pi/2 - atan(x/y) or pi/2 + atan(x/y).
        const bool decided = ay <= ax
                                 ? QuickAngle(sy, sx, ay / ax, left ? kPi : kZero, left, &estimate)
                                 : QuickAngle(sx, sy, ax / ay, kPiOverTwo, !left, &estimate);
        if (decided) return WithSignOf(estimate, y);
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

} // namespace elementary
