// sin, cos, tan and their inverses, atan2 and hypot, through double-double
// kernels with a relative error below 2^-100, rounded to double once at the
// end; each first tries a quick evaluation in mostly plain doubles and keeps
// it when its error bound cannot move the rounding (Ziv's strategy).
#include "kalvo/Elementary.h"
#include "ElementaryConstants.h"

#include <bit>
#include <cstdint>
#include <limits>

namespace elementary {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kInvalid = std::bit_cast<double>(std::uint64_t{0xFFF8000000000000});
constexpr DoubleDouble kZero = {0, 0};
// Below this sin x, tan x, asin x and atan x round to x, and cos x to 1.
constexpr double kTinyAngle = 0x1p-27;

double Magnitude(double x) {
    return x < 0 ? -x : x;
}

double WithSignOf(double magnitude, double sign) {
    return std::signbit(sign) ? -magnitude : magnitude;
}

struct Reduced {
    DoubleDouble r; // x - q*pi/2, from -pi/4 to pi/4
    int quadrant;   // q mod 4
};

// Bits [position, position + 64) of the little-endian 32-bit limbs.
std::uint64_t BitsAt(const std::uint32_t* limbs, int count, int position) {
    const auto limb = [&](int i) { return i < count ? std::uint64_t{limbs[i]} : 0; };
    const int index = position / 32;
    const int shift = position % 32;
    const std::uint64_t low = limb(index) | limb(index + 1) << 32;
    return shift == 0 ? low : low >> shift | limb(index + 2) << (64 - shift);
}

// Payne and Hanek's reduction in integers: x = m * 2^e (m of 53 bits) times
// 2/pi, with only the 256 bits of 2/pi that reach the units' two lowest bits
// and 192 fraction bits; the bits before are multiples of 4, and those after
// change the fraction by less than 2^-170. The closest a double comes to a
// multiple of pi/2 is about 2^-61 (Muller, Elementary Functions, 11.3), so the
// fraction keeps at least 106 correct bits. |x| >= pi/4, finite; the reduction
// of |x|, negated for negative x.
Reduced ReduceQuadrant(double x) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x) & ~(std::uint64_t{1} << 63);
    const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | std::uint64_t{1} << 52;
    const int e = static_cast<int>(bits >> 52) - 1075;
    const int first = e >= 2 ? (e - 2) / 32 : 0;
    constexpr int kWords = 8;
    constexpr int kLimbs = kWords + 2;
    std::uint32_t product[kLimbs] = {};
    const std::uint64_t mParts[2] = {m & 0xFFFFFFFF, m >> 32};
    for (int part = 0; part < 2; ++part) {
        std::uint64_t carry = 0;
        for (int i = 0; i < kWords; ++i) {
            const std::uint64_t word = kTwoOverPiWords[first + kWords - 1 - i];
            const std::uint64_t sum = word * mParts[part] + product[i + part] + carry;
            product[i + part] = static_cast<std::uint32_t>(sum);
            carry = sum >> 32;
        }
        product[kWords + part] = static_cast<std::uint32_t>(carry);
    }
    // The bit of weight 1 in x*2/pi.
    const int units = 32 * (first + kWords) - e;
    int quadrant = static_cast<int>(BitsAt(product, kLimbs, units) & 3);
    std::uint64_t f[3] = {BitsAt(product, kLimbs, units - 64), BitsAt(product, kLimbs, units - 128),
                          BitsAt(product, kLimbs, units - 192)};
    const bool negative = f[0] >> 63;
    if (negative) { // a fraction of a half or more: the next quadrant, minus
        quadrant += 1;
        f[2] = ~f[2] + 1;
        f[1] = ~f[1] + (f[2] == 0);
        f[0] = ~f[0] + (f[2] == 0 && f[1] == 0);
    }
    int shift = 0;
    while (f[0] == 0) {
        f[0] = f[1];
        f[1] = f[2];
        f[2] = 0;
        shift += 64;
    }
    const int zeros = std::countl_zero(f[0]);
    if (zeros > 0) {
        f[0] = f[0] << zeros | f[1] >> (64 - zeros);
        f[1] = f[1] << zeros | f[2] >> (64 - zeros);
    }
    shift += zeros;
    const double high = static_cast<double>(f[0] >> 11) * PowerOfTwo(-53 - shift);
    const double low =
        static_cast<double>((f[0] & 0x7FF) << 42 | f[1] >> 22) * PowerOfTwo(-106 - shift);
    DoubleDouble r = Multiply(FastTwoSum(high, low), kPiOverTwo);
    if (negative != (x < 0)) r = Negate(r);
    // -x = (-q)*pi/2 - r.
    return {r, (x < 0 ? -quadrant : quadrant) & 3};
}

struct SinCos {
    DoubleDouble sin, cos;
};

// sin and cos of |r| <= pi/4 + 2^-50: r = a + t with a = j/64 the nearest,
// |t| <= 2^-7, and the sum formulas over the table's sin a and cos a. sin t and
// cos t are their Taylor series to t^11 and t^12 (truncation below 2^-110
// relative; the terms from t^7 and t^8 on in doubles). The relative error of
// each is below 2^-101, from the same sign as r.
SinCos SinCosKernel(DoubleDouble r) {
    const bool negative = r.hi < 0;
    if (negative) r = Negate(r);
    const int j = static_cast<int>(r.hi * 64 + 0.5);
    const DoubleDouble t = TwoSum(r.hi - j / 64.0, r.lo);
    const DoubleDouble t2 = Multiply(t, t);
    const DoubleDouble sinT = Multiply(Series(kSinSeries, 3, 5, t2), t);
    const DoubleDouble cosT = Series(kCosSeries, 4, 6, t2);
    DoubleDouble sin = Add(Multiply(kSinTable[j], cosT), Multiply(kCosTable[j], sinT));
    const DoubleDouble cos = Subtract(Multiply(kCosTable[j], cosT), Multiply(kSinTable[j], sinT));
    if (negative) sin = Negate(sin);
    return {sin, cos};
}

// The quick sin and cos's relative error bound, with a margin over the
// 2^-63.9 their rounding errors add up to (four roundings of terms below 2^-13
// of the result, at most at n = 1, t = -pi/256).
constexpr double kQuickSinCosError = 0x1p-62;
constexpr double kQuickLimit = 0x1p20;

// hi + lo rounded, if every value within `bound` of hi + lo rounds alike. The
// pair need not be normalised: for |lo| below 2^-12 |hi| the roundings of
// lo + bound and lo - bound, below 2^-65 |hi|, stay inside the bounds' margins.
bool Decided(double hi, double lo, double bound, double* result) {
    const double up = hi + (lo + bound);
    if (up != hi + (lo - bound)) return false;
    *result = up;
    return true;
}

// sin and cos of x + offset*pi/128 for kTinyAngle <= |x.hi| < 2^20: x = a + t
// with a = n*pi/128, n the nearest integer, by Cody and Waite's reduction
// with pi/128 in three parts (the first two exact times n; t within |x| 2^-104
// of the exact, as a double-double, |t| <= 2^-6.3). sin a and cos a come
// from the table (every quadrant, so no case needs sorting out), sin t - t
// and cos t - 1 from their series in doubles to t^7 and t^8 (truncation below
// 2^-75). With t's and the table's leading parts of 26 bits, the one product
// each needs exactly is exact; the other terms are below 2^-13 of the result.
// False when t is below 2^-34 |x|, where the reduction's error could matter.
// The sums are left unnormalised, |lo| below 2^-12 |hi|: Decided needs no more.
bool QuickSinCosOf(DoubleDouble x, int offset, SinCos* values) {
    constexpr double kRoundingShift = 1.5 * 4503599627370496.0;
    const double n = (x.hi * k128OverPi + kRoundingShift) - kRoundingShift;
    const DoubleDouble middle = TwoSum(x.hi - n * kPiOver128Parts[0], -n * kPiOver128Parts[1]);
    const DoubleDouble r = TwoSum(middle.hi, (middle.lo - n * kPiOver128Parts[2]) + x.lo);
    if (Magnitude(r.hi) < Magnitude(x.hi) * 0x1p-34) return false;
    const double t = r.hi;
    const double t2 = t * t;
    // sin(t + l) - t = s + l and cos(t + l) - 1 = c - l*t, to 2^-100.
    const double s =
        t * t2 * (kSinSeries[1].hi + t2 * (kSinSeries[2].hi + t2 * kSinSeries[3].hi)) + r.lo;
    const double c =
        t2 * (kCosSeries[1].hi +
              t2 * (kCosSeries[2].hi + t2 * (kCosSeries[3].hi + t2 * kCosSeries[4].hi))) -
        r.lo * t;
    // sin(a + t) = sin a + cos a * t + (sin a * c + cos a * s), and cos alike.
    const int i = static_cast<int>(n) + offset;
    const DoubleDouble sinA = kQuickSinTable[i & 255], cosA = kQuickSinTable[(i + 64) & 255];
    const double sinASum = sinA.hi + sinA.lo, cosASum = cosA.hi + cosA.lo;
    const double tHigh = Truncated(t, 27);
    const double tLow = t - tHigh;
    const DoubleDouble sin = TwoSum(sinA.hi, cosA.hi * tHigh);
    const DoubleDouble cos = TwoSum(cosA.hi, -sinA.hi * tHigh);
    const double sinLow =
        sin.lo + (cosA.hi * tLow + cosA.lo * t + sinA.lo + (sinASum * c + cosASum * s));
    const double cosLow =
        cos.lo - (sinA.hi * tLow + sinA.lo * t - cosA.lo) + (cosASum * c - sinASum * s);
    values->sin = {sin.hi, sinLow};
    values->cos = {cos.hi, cosLow};
    return true;
}

// sin x and cos x as QuickSinCosOf, from 2^20 on after Payne and Hanek's
// reduction to the quadrant q and x - q*pi/2 (within 2^-106 of the exact).
bool QuickSinCos(double x, SinCos* values) {
    if (Magnitude(x) < kQuickLimit) return QuickSinCosOf({x, 0}, 0, values);
    const Reduced reduced = ReduceQuadrant(x);
    return QuickSinCosOf(reduced.r, 64 * reduced.quadrant, values);
}

// The kernel's values at x - q*pi/2 for |x| >= kTinyAngle, finite.
SinCos SinCosReduced(double x, int* quadrant) {
    if (Magnitude(x) <= kPiOverFour) {
        *quadrant = 0;
        return SinCosKernel({x, 0});
    }
    const Reduced reduced = ReduceQuadrant(x);
    *quadrant = reduced.quadrant;
    return SinCosKernel(reduced.r);
}

// atan t for 0 <= t <= 1: t = c + (t - c) with c = j/64 the nearest, and
// atan t = atan c + atan u, u = (t - c)/(1 + t*c), |u| <= 2^-7. atan u is its
// series to u^15 (truncation below 2^-110 relative; u^9 on in doubles). The
// relative error is below 2^-101.
DoubleDouble AtanKernel(DoubleDouble t) {
    const int j = static_cast<int>(t.hi * 64 + 0.5);
    const double c = j / 64.0;
    const DoubleDouble numerator = TwoSum(t.hi - c, t.lo);
    const DoubleDouble denominator = Add(Multiply(t, c), 1.0);
    const DoubleDouble u = Divide(numerator, denominator);
    const DoubleDouble atanU = Multiply(Series(kAtanSeries, 4, 7, Multiply(u, u)), u);
    return Add(kAtanTable[j], atanU);
}

// The angle of the point (x, y) for x, y >= 0, not both 0, both far from
// overflow and underflow or y/x tiny: from 0 to pi/2.
DoubleDouble FirstQuadrantAngle(DoubleDouble y, DoubleDouble x) {
    if (y.hi <= x.hi) return AtanKernel(Divide(y, x));
    return Subtract(kPiOverTwo, AtanKernel(Divide(x, y)));
}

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
// bound cannot move the rounding; 0 <= a <= b, b from 2^-560 to 2^500 and a
// zero or above 2^-60 b; `ratio` a/b to a few units in the last place; base
// 0, pi/2 or pi, with base >= 2 atan(a/b) when subtracting. As in AtanKernel,
// atan(a/b) = atan c + atan u with c = j/64 the nearest and
// u = (a - c b)/(b + c a), |u| <= 2^-7: the products by c exact, the quotient
// of the two double-doubles by the reciprocal of the denominator and one
// correction step. atan u = u + u^3 P(u^2), P the series to u^6 in doubles:
// truncation below 2^-73 of u, rounding below 2^-66.6 of u, and |u| is at most
// atan(a/b) (j = 0: u = a/b; else atan(a/b) >= atan(1/128) > 2^-7). The base
// only adds to the result's size, so the bound is relative to it.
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
    return Decided(sum.hi, sum.lo + (base.lo + sign * low), Magnitude(sum.hi) * kQuickAngleError,
                   result);
}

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
    const int j = static_cast<int>(v * 128 + 0.5);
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

// base + factor * angle rounded, if the quick bound cannot move the rounding;
// base 0, pi/2 or pi, factor +-1 or +-2, and no cancellation (the result at
// least the size of factor * angle); angle as QuickTaylor leaves it.
bool QuickInverse(DoubleDouble base, double factor, DoubleDouble angle, double* result) {
    if (base.hi == 0) {
        const double hi = factor * angle.hi;
        return Decided(hi, factor * angle.lo, Magnitude(hi) * kQuickAngleError, result);
    }
    const DoubleDouble sum = FastTwoSum(base.hi, factor * angle.hi);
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

// sqrt(1 - x^2) for |x| <= 1, from (1 - |x|)(1 + |x|) in double-double.
DoubleDouble RootOfOneMinusSquare(double x) {
    const double magnitude = Magnitude(x);
    return SquareRoot(Multiply(TwoSum(1, -magnitude), TwoSum(1, magnitude)));
}

// n/d for double-doubles by one quotient digit q and one correction from the
// remainder n - q*d: q*d.hi from the 26-bit leading parts of q and d.hi and
// their rests, three products exact and the fourth within 2^-106 of q*d.hi,
// the remainder's roundings below 2^-76 of n. The relative error is below
// 2^-75, the sum left unnormalised (|lo| below 2^-50 |hi|).
DoubleDouble QuickQuotient(DoubleDouble n, DoubleDouble d) {
    const double reciprocal = 1 / d.hi;
    const double q = n.hi * reciprocal;
    const double qHigh = Truncated(q, 27), dHigh = Truncated(d.hi, 27);
    const double qLow = q - qHigh, dLow = d.hi - dHigh;
    // n.hi - qHigh*dHigh is exact (Sterbenz's lemma), the other terms below 2^-25 of n.
    const double remainder =
        (n.hi - qHigh * dHigh) - ((dHigh * qLow + dLow * qHigh) + dLow * qLow) + (n.lo - q * d.lo);
    return {q, remainder * reciprocal};
}

} // namespace

double Sin(double x) {
    if (x != x) return x + x;
    if (x == kInfinity || x == -kInfinity) return kInvalid;
    if (Magnitude(x) < kTinyAngle) return x;
    int quadrant;
    SinCos values;
    double result;
    if (QuickSinCos(x, &values) && Decided(values.sin.hi, values.sin.lo,
                                           Magnitude(values.sin.hi) * kQuickSinCosError, &result))
        return result;
    values = SinCosReduced(x, &quadrant);
    result = (quadrant & 1 ? values.cos : values.sin).hi;
    return quadrant & 2 ? -result : result;
}

double Cos(double x) {
    if (x != x) return x + x;
    if (x == kInfinity || x == -kInfinity) return kInvalid;
    if (Magnitude(x) < kTinyAngle) return 1;
    int quadrant;
    SinCos values;
    double result;
    if (QuickSinCos(x, &values) && Decided(values.cos.hi, values.cos.lo,
                                           Magnitude(values.cos.hi) * kQuickSinCosError, &result))
        return result;
    values = SinCosReduced(x, &quadrant);
    result = (quadrant & 1 ? values.sin : values.cos).hi;
    return (quadrant + 1) & 2 ? -result : result;
}

// sin/cos, or -cos/sin in the odd quadrants of the kernel's reduction; the
// quick quotient's error is within three times the quick bound.
double Tan(double x) {
    if (x != x) return x + x;
    if (x == kInfinity || x == -kInfinity) return kInvalid;
    if (Magnitude(x) < kTinyAngle) return x;
    int quadrant;
    SinCos values;
    if (QuickSinCos(x, &values)) {
        const DoubleDouble value = QuickQuotient(FastTwoSum(values.sin.hi, values.sin.lo),
                                                 FastTwoSum(values.cos.hi, values.cos.lo));
        double result;
        if (Decided(value.hi, value.lo, Magnitude(value.hi) * 3 * kQuickSinCosError, &result))
            return result;
    }
    values = SinCosReduced(x, &quadrant);
    if (quadrant & 1) return -Divide(values.cos, values.sin).hi;
    return Divide(values.sin, values.cos).hi;
}

// asin x quickly as QuickTaylor, past 1/2 as pi/2 - 2 asin(sqrt((1 - x)/2));
// else atan(x / sqrt(1 - x^2)), or pi/2 - atan(sqrt(1 - x^2) / x) past 1/sqrt 2.
double Asin(double x) {
    if (x != x) return x + x;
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
    const DoubleDouble root = RootOfOneMinusSquare(x);
    return WithSignOf(FirstQuadrantAngle(magnitude, root).hi, x);
}

// acos x quickly as pi/2 - asin x, past 1/2 as 2 asin(sqrt((1 - x)/2)) and
// below -1/2 as pi minus that; else the angle of (x, sqrt(1 - x^2)).
double Acos(double x) {
    if (x != x) return x + x;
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
    const DoubleDouble root = RootOfOneMinusSquare(x);
    const DoubleDouble angle = FirstQuadrantAngle(root, magnitude);
    return negative ? Subtract(kPi, angle).hi : angle.hi;
}

// atan x, or pi/2 - atan(1/x) past 1: quickly as QuickTaylor, else by AtanKernel.
double Atan(double x) {
    if (x != x) return x + x;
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
    return WithSignOf(FirstQuadrantAngle({magnitude, 0}, {1, 0}).hi, x);
}

// The angle of (x, y) from -pi to pi, the signs of zeros as in C99 Annex F.
double Atan2(double y, double x) {
    if (x != x || y != y) return x + y;
    const double ay = Magnitude(y);
    const double ax = Magnitude(x);
    const bool left = std::signbit(x);
    if (ay == 0) return left ? WithSignOf(kPi.hi, y) : y;
    if (ax == 0) return WithSignOf(kPiOverTwo.hi, y);
    if (ax == kInfinity) {
        if (ay == kInfinity) return WithSignOf(left ? kThreePiOverFour : kPiOverFour, y);
        return left ? WithSignOf(kPi.hi, y) : WithSignOf(0, y);
    }
    if (ay == kInfinity) return WithSignOf(kPiOverTwo.hi, y);
    double small = ay < ax ? ay : ax;
    double large = ay < ax ? ax : ay;
    DoubleDouble angle;
    if (small < large * 0x1p-60) {
        // atan of the ratio is the ratio, correctly rounded by the division.
        const double ratio = small / large;
        if (ay < ax && !left) return WithSignOf(ratio, y);
        angle = ay < ax ? DoubleDouble{ratio, 0} : Subtract(kPiOverTwo, {ratio, 0});
    } else {
        // Scaled by a power of 2 near 1, where the double-double division is exact to its bits.
        const double scale = large > 0x1p500 ? 0x1p-600 : large < 0x1p-500 ? 0x1p600 : 1;
        const DoubleDouble sy = {ay * scale, 0}, sx = {ax * scale, 0};
        // atan(y/x), pi - atan(y/x), pi/2 - atan(x/y) or pi/2 + atan(x/y).
        double result;
        const bool decided = ay <= ax
                                 ? QuickAngle(sy, sx, ay / ax, left ? kPi : kZero, left, &result)
                                 : QuickAngle(sx, sy, ax / ay, kPiOverTwo, !left, &result);
        if (decided) return WithSignOf(result, y);
        angle = FirstQuadrantAngle(sy, sx);
    }
    if (left) angle = Subtract(kPi, angle);
    return WithSignOf(angle.hi, y);
}

// sqrt(x^2 + y^2) with the squares and their sum s in double-double, scaled
// by a power of 2 away from overflow and underflow; infinity if either is
// infinite. The quick way: r = sqrt(s.hi) and one Newton step, r + (s - r^2)/2r
// with r^2 exact, within 2^-100 of the root; kept when the step cannot move
// the rounding and the result is not subnormal.
double Hypot(double x, double y) {
    const double ax = Magnitude(x);
    const double ay = Magnitude(y);
    if (ax == kInfinity || ay == kInfinity) return kInfinity;
    if (x != x || y != y) return x + y;
    const double small = ay < ax ? ay : ax;
    const double large = ay < ax ? ax : ay;
    // Then the sum is large^2 (1 + 2^-120 at most), its root large.
    if (small < large * 0x1p-60 || small == 0) return large;
    const int scale = large > 0x1p500 ? -600 : large < 0x1p-500 ? 600 : 0;
    const double factor = PowerOfTwo(scale);
    const double a = large * factor;
    const double b = small * factor;
    const DoubleDouble a2 = Square(a), b2 = Square(b);
    const DoubleDouble sum = FastTwoSum(a2.hi, b2.hi);
    const double sumLow = sum.lo + (a2.lo + b2.lo);
    const double r = std::sqrt(sum.hi);
    const DoubleDouble r2 = Square(r);
    const double step = (((sum.hi - r2.hi) - r2.lo) + sumLow) / (2 * r);
    double result;
    if (scale <= 0 && Decided(r, step, r * 0x1p-100, &result)) return result * PowerOfTwo(-scale);
    const DoubleDouble root = SquareRoot({sum.hi, sumLow});
    // root from 1 to 2 times a power of 2, rounded once.
    const int exponent = static_cast<int>(std::bit_cast<std::uint64_t>(root.hi) >> 52) - 1023;
    const double unit = PowerOfTwo(-exponent);
    return RoundScaled({root.hi * unit, root.lo * unit}, exponent - scale);
}

} // namespace elementary
