// sin, cos and tan, each in three phases (Ziv's strategy): a quick evaluation
// in mostly plain doubles with an error bound, kept when the bound cannot move
// the rounding; then double-double kernels with a rounding test of their own;
// otherwise the accurate phase in 256-bit arithmetic (Wide), within 2^-236,
// with a rounding test after it too. Lefevre and Muller's search of every
// double shows none of these functions needs more than about 2^-120 (their
// hardest cases are in the hard-cases file the tests check).
#include "Binary64.h"
#include "Constants.h"
#include "Kernels.h"
#include "Limbs.h"
#include "TrigonometryTables.h"
#include "kalvo/Elementary.h"

#include <bit>
#include <cstdint>

namespace elementary {
namespace {

// Bits [position, position + 64) of the little-endian 32-bit limbs.
std::uint64_t BitsAt(const std::uint32_t* limbs, int count, int position) {
    const auto limb = [&](int i) { return i < count ? std::uint64_t{limbs[i]} : 0; };
    const int index = position / 32;
    const int shift = position % 32;
    const std::uint64_t low = limb(index) | limb(index + 1) << 32;
    return shift == 0 ? low : low >> shift | limb(index + 2) << (64 - shift);
}

// x*2/pi for finite |x| >= pi/4, by Payne and Hanek's reduction in integers:
// x = m 2^e (m of 53 bits) times the 448 bits of 2/pi from the first that
// reaches the units' two lowest bits (the bits before make multiples of 4).
// The bits after change the fraction by less than 2^(53 - 415) = 2^-362. The
// closest a double comes to a multiple of pi/2 is about 2^-61 (Muller,
// Elementary Functions, 11.3), so the fraction's 384 bits keep at least 320
// correct ones. The fraction is taken to the nearest quadrant: |x| 2/pi =
// quadrant + f, |f| <= 1/2, with `fraction` = |f| normalised (its top bit set)
// times 2^-shift.
struct QuadrantFraction {
    int quadrant;  // of |x|, not yet reduced mod 4
    bool negative; // f < 0
    std::uint64_t fraction[6];
    int shift;
};

QuadrantFraction ReduceToQuadrant(double x) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(Magnitude(x));
    const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | std::uint64_t{1} << 52;
    const int e = static_cast<int>(bits >> 52) - 1075;
    const int first = e >= 2 ? (e - 2) / 32 : 0;
    constexpr int kWords = 14;
    constexpr int kLimbs = kWords + 2;
    std::uint32_t product[kLimbs] = {};
    const std::uint64_t mParts[2] = {m & 0xFFFFFFFF, m >> 32};
    for (int part = 0; part < 2; ++part) {
        std::uint64_t carry = 0;
        for (int i = 0; i < kWords; ++i) {
            const std::uint64_t word = kTwoOverPiWords[2 + first + kWords - 1 - i];
            const std::uint64_t sum = word * mParts[part] + product[i + part] + carry;
            product[i + part] = static_cast<std::uint32_t>(sum);
            carry = sum >> 32;
        }
        product[kWords + part] = static_cast<std::uint32_t>(carry);
    }
    // The bit of weight 1 in x*2/pi.
    const int units = 32 * (first + kWords) - e;
    QuadrantFraction reduced = {};
    reduced.quadrant = static_cast<int>(BitsAt(product, kLimbs, units) & 3);
    std::uint64_t* f = reduced.fraction;
    for (int i = 0; i < 6; ++i)
        f[i] = BitsAt(product, kLimbs, units - 64 * (i + 1));
    reduced.negative = f[0] >> 63;
    if (reduced.negative) { // a fraction of a half or more: the next quadrant, minus
        reduced.quadrant += 1;
        bool borrow = true;
        for (int i = 5; i >= 0; --i) {
            f[i] = ~f[i] + borrow;
            borrow = borrow && f[i] == 0;
        }
    }
    while (f[0] == 0) {
        for (int i = 0; i < 5; ++i)
            f[i] = f[i + 1];
        f[5] = 0;
        reduced.shift += 64;
    }
    const int zeros = std::countl_zero(f[0]);
    if (zeros > 0) {
        for (int i = 0; i < 5; ++i)
            f[i] = f[i] << zeros | f[i + 1] >> (64 - zeros);
        f[5] <<= zeros;
    }
    reduced.shift += zeros;
    return reduced;
}

// The leading 106 bits of (high 2^-64 + low 2^-128) 2^-shift, high's top bit set.
DoubleDouble Leading(std::uint64_t high, std::uint64_t low, int shift) {
    return {static_cast<double>(static_cast<std::int64_t>(high >> 11)) * PowerOfTwo(-53 - shift),
            static_cast<double>(static_cast<std::int64_t>((high & 0x7FF) << 42 | low >> 22)) *
                PowerOfTwo(-106 - shift)};
}

// |x| 2^bits/(2pi) = n + f for finite |x| > pi/4, n an integer (modulo
// 2^bits) and |f| <= 1/2, by Payne and Hanek's reduction on three 64-bit words
// of 2/pi: x = m 2^e (m of 53 bits) times the 192 bits of 2/pi from the one of
// weight 2^(1-e) (the bits before it make multiples of 4), exact in integers,
// is x 2/pi modulo 4 with 190 bits after the point; the bits after the window
// add less than 2^(53 + 2 - 192) = 2^-137 to it. f is its 128 bits after the
// n's (for f < 0 their complement, short of |f| by below 2^-128), kept to 106
// bits: below |f| by less than 2^-105 |f|, and from the window's end within
// 2^(bits - 139), or 2^(bits - 119) |f| as |f| >= 2^-20 for bits <= 8. False
// below that (about one argument in 2^19), where the 448-bit reduction must do.
struct Fraction {
    int integer;
    DoubleDouble fraction;
};

bool ReduceShort(double x, int bits, Fraction* reduced) {
    const std::uint64_t xBits = std::bit_cast<std::uint64_t>(x);
    const std::uint64_t m = (xBits & ((std::uint64_t{1} << 52) - 1)) | std::uint64_t{1} << 52;
    // The window's first bit, e - 2 after the point, counted from the table's start.
    const int start = static_cast<int>(xBits >> 52 & 0x7FF) - 1075 - 2 + 64;
    const std::uint32_t* words = kTwoOverPiWords + start / 32;
    const int shift = start % 32;
    const auto pair = [&](int i) { return std::uint64_t{words[i]} << 32 | words[i + 1]; };
    const auto window = [&](std::uint64_t a, std::uint64_t b) {
        return a << shift | b >> 1 >> (63 - shift);
    };
    const std::uint64_t u0 = pair(0), u1 = pair(2), u2 = pair(4),
                        u3 = std::uint64_t{words[6]} << 32;
    const Limbs p1 = MultiplyLimbs(m, window(u1, u2)), p2 = MultiplyLimbs(m, window(u2, u3));
    // The product's bits 0 to 191 (x 2/pi modulo 4 times 2^190): top, middle and p2.low.
    const std::uint64_t middle = p1.low + p2.high;
    const std::uint64_t top = m * window(u0, u1) + p1.high + (middle < p1.low);
    std::uint64_t high = top << bits | middle >> (64 - bits);
    std::uint64_t low = middle << bits | p2.low >> (64 - bits);
    const std::uint64_t negative = high >> 63; // f < 0: the next integer, minus
    high ^= 0 - negative;
    low ^= 0 - negative;
    if (high < std::uint64_t{1} << 44) return false;
    const int zeros = std::countl_zero(high);
    const DoubleDouble f = Leading(high << zeros | low >> (64 - zeros), low << zeros, zeros);
    *reduced = {static_cast<int>(top >> (64 - bits)) + static_cast<int>(negative),
                negative ? Negate(f) : f};
    return true;
}

} // namespace

// x - q pi/2, within 2^-104 of the exact: the fraction's leading 106 bits
// times pi/2 in double-double (a few units of 2^-106 more), by the short
// reduction where it can, else by the 448-bit one.
Reduced ReduceQuadrant(double x) {
    Fraction reduced;
    if (!ReduceShort(x, 2, &reduced)) {
        const QuadrantFraction full = ReduceToQuadrant(x);
        const DoubleDouble f = Leading(full.fraction[0], full.fraction[1], full.shift);
        reduced = {full.quadrant, full.negative ? Negate(f) : f};
    }
    const DoubleDouble r = Multiply(reduced.fraction, kPiOverTwo);
    // -x = (-q)*pi/2 - r.
    return x < 0 ? Reduced{Negate(r), -reduced.integer & 3} : Reduced{r, reduced.integer & 3};
}

// sin and cos of |r| <= pi/4 + 2^-50 in double-double: r = a + t with a = j/64
// the nearest (j from r*128 truncated, both exact, so that t is exact by
// Sterbenz's lemma: r >= j/128), |t| <= 2^-7, and the sum formulas over the
// table's sin a and cos a. sin t and cos t are their Taylor series to t^11 and
// t^12 (truncation below 2^-110 relative; the terms from t^7 and t^8 on in
// doubles, each below 2^-42 of the result). The relative error of each is
// below 2^-101, from the same sign as r.
SinCos SinCosKernel(DoubleDouble r) {
    const bool negative = r.hi < 0;
    if (negative) r = Negate(r);
    const int j = (static_cast<int>(r.hi * 128) + 1) / 2;
    const DoubleDouble t = TwoSum(r.hi - j / 64.0, r.lo);
    const DoubleDouble t2 = Multiply(t, t);
    const DoubleDouble sinT = Multiply(Series(kSinSeries, 3, 5, t2), t);
    const DoubleDouble cosT = Series(kCosSeries, 4, 6, t2);
    DoubleDouble sin = Add(Multiply(kSinTable[j], cosT), Multiply(kCosTable[j], sinT));
    const DoubleDouble cos =
        Add(Multiply(kCosTable[j], cosT), Negate(Multiply(kSinTable[j], sinT)));
    if (negative) sin = Negate(sin);
    return {sin, cos};
}

namespace {

// The middle phase's bound: the kernel's 2^-101 and the reduction's 2^-104
// (relative to r) with a margin; the quotient for tan adds another 2^-101 and
// its own few units of 2^-106.
constexpr double kMiddleError = 0x1p-98;

// The quick sin and cos's relative error bound, with a margin over the
// 2^-63.9 their rounding errors add up to (four roundings of terms below 2^-13
// of the result, at most at n = 1, t = -pi/256).
constexpr double kQuickSinCosError = 0x1p-62;
constexpr double kQuickLimit = 0x1p20;

// x = n pi/128 + t for kTinyAngle <= |x| < 2^20, n the nearest integer, by
// Cody and Waite's reduction with pi/128 in three parts, the first two of 27
// bits (exact times |n| < 2^26): x - n p0 is exact (Sterbenz's lemma), t.hi =
// (x - n p0 - n p1) - n p2 in two roundings whose errors TwoSum and FastTwoSum
// recover beside the kernel (|n p2| < 2^-57 |x| < 2^-23 |t|, so |t.lo| stays
// below 2^-52 |t|). t is within 2^-109 |x| of x - n pi/128 (p2's error and
// n p2's rounding), |t.hi| <= 2^-6.3. False when |t| < 2^-34 |x|, where that
// error could matter.
[[gnu::always_inline]] inline bool CodyWaite(double x, int* n, DoubleDouble* t) {
    constexpr double kRoundingShift = 1.5 * 4503599627370496.0;
    const double nearest = (x * k128OverPi + kRoundingShift) - kRoundingShift;
    const DoubleDouble first =
        TwoSum(x - nearest * kPiOver128Parts[0], -nearest * kPiOver128Parts[1]);
    const DoubleDouble second = FastTwoSum(first.hi, -nearest * kPiOver128Parts[2]);
    if (Magnitude(second.hi) < Magnitude(x) * 0x1p-34) return false;
    *n = static_cast<int>(nearest);
    *t = {second.hi, first.lo + second.lo};
    return true;
}

// x = n pi/128 + t for |x| >= 2^20 by the short integer reduction: t within
// 2^-104 |t| of the exact (the fraction's 2^-105 and 2^-111, a few units of
// 2^-106 from the product by pi/128), |t| <= pi/256. False where that
// reduction declines.
[[gnu::noinline]] bool ReduceLarge(double x, int* n, DoubleDouble* t) {
    constexpr DoubleDouble kPiOver128 = {kPiOverTwo.hi / 64, kPiOverTwo.lo / 64};
    Fraction reduced;
    if (!ReduceShort(x, 8, &reduced)) return false;
    *t = Multiply(reduced.fraction, kPiOver128);
    *n = reduced.integer;
    if (x < 0) {
        *t = Negate(*t);
        *n = -*n;
    }
    return true;
}

// sin and cos of x = n pi/128 + t, t = t.hi + t.lo as CodyWaite or ReduceLarge
// give it: sin a and cos a, a = n pi/128, from the table (every quadrant, so
// no case needs sorting out), sin t - t and cos t - 1 from their series in
// doubles to t^7 and t^8 (truncation below 2^-75), by Estrin's scheme. With
// t's and the table's leading parts of 26 bits, the one product each needs
// exactly is exact; the other terms are below 2^-13 of the result. The sums
// are left unnormalised, |lo| below 2^-12 |hi|: Decided needs no more. Inline
// in sin, cos and tan, so that their quick paths need no call.
[[gnu::always_inline]] inline bool InlineQuickSinCos(double x, SinCos* values) {
    int n;
    DoubleDouble r;
    if (!(Magnitude(x) < kQuickLimit ? CodyWaite(x, &n, &r) : ReduceLarge(x, &n, &r))) return false;
    const double t = r.hi;
    const double t2 = t * t;
    const double t4 = t2 * t2;
    // sin(t + l) - t = s + l and cos(t + l) - 1 = c - l*t, to 2^-100.
    const double s =
        t * t2 * ((kSinSeries[1].hi + t2 * kSinSeries[2].hi) + t4 * kSinSeries[3].hi) + r.lo;
    const double c = t2 * ((kCosSeries[1].hi + t2 * kCosSeries[2].hi) +
                           t4 * (kCosSeries[3].hi + t2 * kCosSeries[4].hi)) -
                     r.lo * t;
    // sin(a + t) = sin a + cos a * t + (sin a * c + cos a * s), and cos alike.
    const DoubleDouble sinA = kQuickSinTable[n & 255], cosA = kQuickSinTable[(n + 64) & 255];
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

// The quick tan's bound: the quick sin's and cos's 2^-63.9 each and the
// quotient's 2^-61.8 (InlineQuickTan), 2^-61.2 in all, Decided's roundings
// with |lo| up to 2^-11 |hi| (2^-64), 2^-61.07, with a margin.
constexpr double kQuickTanError = 0x1.4p-61;

// sin/cos from the quick sin and cos, S = s.hi + s.lo and C = c.hi + c.lo
// (|lo| below 2^-12 |hi|): q = s.hi/c.hi, taken while the low parts are still
// due, and tan = q + d/C for d = S - q C = (s.hi - q c.hi) + s.lo - q c.lo,
// s.hi - q c.hi exact but for the rounding of its difference with q c.hi's low
// part (Dekker's product; Sterbenz's lemma; below 2^-105 of tan). The other
// roundings, relative to tan: q c.lo, below 2^-12 of it (2^-65); its
// difference with s.lo, the sum with the first, C and the quotient, each
// below 2^-53 of a term below 2^-11 (2^-64 each): below 2^-61.8 in all. The
// sum left unnormalised, |lo| below 2^-11 |hi|.
[[gnu::always_inline]] inline bool InlineQuickTan(double x, DoubleDouble* value) {
    SinCos values;
    if (!InlineQuickSinCos(x, &values)) return false;
    const DoubleDouble sin = values.sin, cos = values.cos;
    const double q = sin.hi / cos.hi;
    const DoubleDouble product = TwoProduct(q, cos.hi);
    const double d = ((sin.hi - product.hi) - product.lo) + (sin.lo - q * cos.lo);
    *value = {q, d / (cos.hi + cos.lo)};
    return true;
}

} // namespace

bool QuickSinCos(double x, SinCos* values) {
    return InlineQuickSinCos(x, values);
}

bool QuickTan(double x, DoubleDouble* value) {
    return InlineQuickTan(x, value);
}

namespace {

enum Function { kSine, kCosine, kTangent };

// sin x, cos x or tan x for x = r + q pi/2 from sin r and cos r, in
// double-double or Wide: tan x = -cos r / sin r in the odd quadrants.
template <typename Number>
Number OfQuadrant(Number sin, Number cos, int quadrant, Function function) {
    const bool odd = quadrant & 1;
    if (function == kTangent) return odd ? Negate(Divide(cos, sin)) : Divide(sin, cos);
    const Number value = (function == kCosine) != odd ? cos : sin;
    return (quadrant + function) & 2 ? Negate(value) : value;
}

// sin x, cos x or tan x by the middle phase, rounded, if its bound cannot move
// the rounding.
bool Middle(double x, Function function, double* result) {
    Reduced reduced = {{x, 0}, 0};
    if (Magnitude(x) > kPiOverFour) reduced = ReduceQuadrant(x);
    const SinCos values = SinCosKernel(reduced.r);
    const DoubleDouble value = OfQuadrant(values.sin, values.cos, reduced.quadrant, function);
    return Decided(value.hi, value.lo, Magnitude(value.hi) * kMiddleError, result);
}

// sin x, cos x or tan x in the accurate phase, rounded.
double Accurate(double x, Function function) {
    double result;
    if (Middle(x, function, &result)) return result;
    WideReduction reduced = {FromDouble(x), 0};
    if (Magnitude(x) > kPiOverFour) reduced = ReduceWide(x);
    const WideSinCos values = SinCosWide(reduced.r);
    RoundDecided(OfQuadrant(values.sin, values.cos, reduced.quadrant, function), kAccurateBits,
                 &result);
    return result;
}

} // namespace

// The fraction in Wide times pi/2: within 2^-322 + 2^-255 + 2^-257 < 2^-254.
WideReduction ReduceWide(double x) {
    const QuadrantFraction reduced = ReduceToQuadrant(x);
    const std::uint64_t* f = reduced.fraction;
    const Wide fraction = {{f[0], f[1], f[2], f[3]}, -reduced.shift, reduced.negative != (x < 0)};
    return {Multiply(fraction, kWidePiOverTwo), (x < 0 ? -reduced.quadrant : reduced.quadrant) & 3};
}

// t = r 2^-12, |t| <= 2^-10: sin t = t S(t^2) and cos t - 1 = t^2 C(t^2), the
// series to t^21/21! and t^20/20! (truncation below t^22/23! < 2^-294 |t| and
// t^22/22! < 2^-269 t^2), Horner's scheme in Wide (terms falling by 2^20 at
// each step: below 2^-252 relative in all); then twelve doublings, sin 2t =
// 2 s (1 + c) and cos 2t - 1 = 2 c (2 + c), each adding two roundings and
// multiplying c's relative error by at most 1 + |c|/(2 + c). For |r| <= pi/4
// (|c| <= 0.3) both within 2^-246 relative; for |r| <= 4 within 2^-244
// absolute.
WideSinCos SinCosWide(const Wide& r) {
    const Wide t = Scaled(r, -12);
    const Wide t2 = Multiply(t, t);
    Wide s = Multiply(t, Polynomial(kWideSinSeries, 10, t2));
    Wide c = Multiply(t2, Polynomial(kWideCosSeries, 9, t2));
    const Wide two = Scaled(kWideOne, 1);
    for (int step = 0; step < 12; ++step) {
        s = Scaled(Multiply(s, Add(kWideOne, c)), 1);
        c = Scaled(Multiply(c, Add(two, c)), 1);
    }
    return {s, Add(kWideOne, c)};
}

double Sin(double x) {
    if (x != x) return kInvalid;
    if (x == kInfinity || x == -kInfinity) return kInvalid;
    if (Magnitude(x) < kTinyAngle) return x;
    SinCos values;
    double result;
    if (InlineQuickSinCos(x, &values) &&
        Decided(values.sin.hi, values.sin.lo, Magnitude(values.sin.hi) * kQuickSinCosError,
                &result))
        return result;
    return Accurate(x, kSine);
}

double Cos(double x) {
    if (x != x) return kInvalid;
    if (x == kInfinity || x == -kInfinity) return kInvalid;
    if (Magnitude(x) < kTinyAngle) return 1;
    SinCos values;
    double result;
    if (InlineQuickSinCos(x, &values) &&
        Decided(values.cos.hi, values.cos.lo, Magnitude(values.cos.hi) * kQuickSinCosError,
                &result))
        return result;
    return Accurate(x, kCosine);
}

double Tan(double x) {
    if (x != x) return kInvalid;
    if (x == kInfinity || x == -kInfinity) return kInvalid;
    if (Magnitude(x) < kTinyAngle) return x;
    DoubleDouble value;
    double result;
    if (InlineQuickTan(x, &value) &&
        Decided(value.hi, value.lo, Magnitude(value.hi) * kQuickTanError, &result))
        return result;
    return Accurate(x, kTangent);
}

} // namespace elementary
