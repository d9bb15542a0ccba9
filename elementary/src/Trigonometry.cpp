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
// add less than 2^(53 + 2 - 192) = 2^-137 to it, 2^(bits - 139) to f. f is
// kept to its 128 bits after n's, f 2^64 = high + low 2^-64 with high signed.
struct ShortProduct {
    int integer;
    std::uint64_t high, low;
};

[[gnu::always_inline]] inline ShortProduct ShortProductOf(double x, int bits) {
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
    const std::uint64_t high = top << bits | middle >> (64 - bits);
    // f < 0: the next integer, minus.
    return {static_cast<int>((top >> (64 - bits)) + (high >> 63)), high,
            middle << bits | p2.low >> (64 - bits)};
}

// The short product's n and f for the middle phase: |f| (for f < 0 the
// complement, short of it by below 2^-128) kept to 106 bits, below |f| by less
// than 2^-105 |f|, and from the window's end within 2^-117 |f| (bits = 2) as
// |f| >= 2^-20. False below that (about one argument in 2^19), where the
// 448-bit reduction must do.
struct Fraction {
    int integer;
    DoubleDouble fraction;
};

bool ReduceShort(double x, Fraction* reduced) {
    const ShortProduct product = ShortProductOf(x, 2);
    const std::uint64_t negative = product.high >> 63;
    const std::uint64_t high = product.high ^ (0 - negative), low = product.low ^ (0 - negative);
    if (high < std::uint64_t{1} << 44) return false;
    const int zeros = std::countl_zero(high);
    const DoubleDouble f = Leading(high << zeros | low >> (64 - zeros), low << zeros, zeros);
    *reduced = {product.integer, negative ? Negate(f) : f};
    return true;
}

} // namespace

// x - q pi/2, within 2^-104 of the exact: the fraction's leading 106 bits
// times pi/2 in double-double (a few units of 2^-106 more), by the short
// reduction where it can, else by the 448-bit one.
Reduced ReduceQuadrant(double x) {
    Fraction reduced;
    if (!ReduceShort(x, &reduced)) {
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
// 2^-63.4 of InlineQuickSinCos and Decided's 2^-65.
constexpr double kQuickSinCosError = 0x1.2p-63;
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

// The quick path's front test takes binary exponents from kShortLowest
// (|x| >= kTinyAngle) to kShortLowest + kShortSpan - 1 (|x| < 32), the range
// of ShortReduction; the other operands go out of line.
constexpr int kShortLowest = -27;
constexpr std::uint64_t kShortSpan = 32;

// x = n pi/128 + t for kTinyAngle <= |x| < 32, n the nearest integer (|n| <=
// 1304), by Cody and Waite's reduction with pi/128 in two parts: p0 of 42
// bits, so that n p0 is exact and so is x - n p0 (Sterbenz's lemma), and p1
// the rest rounded (below 2^-47.7, within 2^-101). t.hi = x - n p0 - n p1
// rounded and t.lo its error by FastTwoSum (exact while |t.hi| >= 2^-30, as
// |n p1| < 2^-37.3). t is within 2^-89.5 of x - n pi/128 (n p1's rounding,
// 2^-91, and n times p1's error, 2^-90.6), |t.lo| <= 2^-53 |t.hi|, |t.hi| <=
// 2^-6.3; n is read from the rounding's bits. That is below 2^-83 of sin a +
// cos a t, and of cos a - sin a t, where a = n pi/128 is no multiple of pi/2
// (both are at least sin(pi/256) then); where it is (n a multiple of 64 but
// 0) the function that vanishes at a is t's own relative: false there when
// |t| < 2^-19 (its error then below 2^-70), and for every other n but 0 when
// |t| < 2^-30. About one argument in 2^19 declines, for the middle phase.
[[gnu::always_inline]] inline bool ShortReduction(double x, int* n, DoubleDouble* t) {
    constexpr double kRoundingShift = 1.5 * 4503599627370496.0;
    const double shifted = x * k128OverPi + kRoundingShift;
    const double nearest = shifted - kRoundingShift;
    const double first = x - nearest * kPiOver128Short[0];
    const double second = nearest * kPiOver128Short[1];
    const double high = first - second;
    const int integer =
        static_cast<int>(static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(shifted)));
    if (Magnitude(high) < 0x1p-19 && integer != 0 &&
        ((integer & 63) == 0 || Magnitude(high) < 0x1p-30))
        return false;
    *n = integer;
    *t = {high, (first - high) - second};
    return true;
}

// x = n pi/128 + t for |x| >= 2^20 by the short product: f 2^63 = a + rest
// 2^-52, a the double nearest to its leading 63 bits and rest exact but for
// the bits below 2^-52 (below 2^-115 of f, 2^-95 |f| as |f| >= 2^-20), then
// t = f pi/128: a times the leading part of pi/128 2^-63 as Dekker's product,
// the other two products rounded (2^-106 |t|). t within 2^-94.9 |t| of the
// exact (with the window's end, 2^-111 |f|), |t.lo| below 3 2^-53 |t.hi|,
// |t| <= pi/256. False where |f| < 2^-20, for ReduceQuadrant to settle.
[[gnu::always_inline]] inline bool ReduceLarge(double x, int* n, DoubleDouble* t) {
    constexpr DoubleDouble kScale = {kPiOverTwo.hi * 0x1p-69, kPiOverTwo.lo * 0x1p-69};
    const ShortProduct product = ShortProductOf(x, 8);
    const std::int64_t h = static_cast<std::int64_t>(product.high) >> 1; // f 2^63
    if (static_cast<std::uint64_t>(h + (std::int64_t{1} << 43)) < std::uint64_t{1} << 44)
        return false;
    // |h| <= 2^62, so that a converts back and |h - a| <= 2^9.
    const double a = static_cast<double>(h);
    const std::int64_t rest =
        (h - static_cast<std::int64_t>(a)) * (std::int64_t{1} << 52) +
        static_cast<std::int64_t>((product.high & 1) << 51 | product.low >> 13);
    const DoubleDouble leading = TwoProduct(a, kScale.hi);
    const DoubleDouble r = {leading.hi, leading.lo + (a * kScale.lo + static_cast<double>(rest) *
                                                                          (kScale.hi * 0x1p-52))};
    *t = x < 0 ? Negate(r) : r;
    *n = x < 0 ? -product.integer : product.integer;
    return true;
}

// What the quick sin, cos and tan of x = a + t, a = n pi/128, share: sin a
// and cos a from the table (every quadrant, so no case needs sorting out), t's
// powers, and sin a + cos a t and cos a - sin a t, each as the FastTwoSum of
// its leading parts (with t's and the table's leading parts of 26 bits, that
// product is exact; the table's term is 0 or at least sin(pi/128), twice
// |t|, so it leads) and the rest, |lo| below 2^-24 |hi|. False where the
// reduction declines: ShortReduction for the quick path's range (kShort),
// else CodyWaite for |x| < 2^20 and ReduceLarge beyond.
struct QuickAngle {
    double t, l, t2, t3, t4;
    double sinA, cosA; // rounded
    DoubleDouble sin, cos;
};

template <bool kShort>
[[gnu::always_inline]] inline bool QuickAngleOf(double x, QuickAngle* angle) {
    int n;
    DoubleDouble r;
    if (!(kShort                       ? ShortReduction(x, &n, &r)
          : Magnitude(x) < kQuickLimit ? CodyWaite(x, &n, &r)
                                       : ReduceLarge(x, &n, &r)))
        return false;
    const double t = r.hi;
    const double t2 = t * t;
    const DoubleDouble sinA = kQuickSinTable[n & 255], cosA = kQuickSinTable[(n + 64) & 255];
    const double tHigh = Truncated(t, 27);
    const double tLow = t - tHigh;
    const DoubleDouble sin = FastTwoSum(sinA.hi, cosA.hi * tHigh);
    const DoubleDouble cos = FastTwoSum(cosA.hi, -sinA.hi * tHigh);
    *angle = {t,
              r.lo,
              t2,
              t * t2,
              t2 * t2,
              sinA.hi + sinA.lo,
              cosA.hi + cosA.lo,
              {sin.hi, sin.lo + (cosA.hi * tLow + cosA.lo * t + sinA.lo)},
              {cos.hi, cos.lo - (sinA.hi * tLow + sinA.lo * t - cosA.lo)}};
    return true;
}

// sin and cos of x = a + t: sin t - t and cos t - 1 from their series in
// doubles to t^7 and t^8 (truncation below 2^-75), by Estrin's scheme; the
// terms beyond QuickAngle's are below 2^-13 of the result, and four roundings
// of them add up to 2^-64 (at most at n = 1, t = -pi/256). t's low part l
// enters to first order, sin and cos of t + l taken as sin t + l and cos t -
// l t: the terms dropped, l t^2/2 and below, are under 2^-65.1 |t| for |l| <=
// 3 2^-53 |t|. 2^-63.4 relative in all. The sums are left unnormalised, |lo|
// below 2^-12 |hi|: Decided needs no more. Inline in sin, cos and tan, so that
// their quick paths need no call.
template <bool kShort>
[[gnu::always_inline]] inline bool InlineQuickSinCos(double x, SinCos* values) {
    QuickAngle a;
    if (!QuickAngleOf<kShort>(x, &a)) return false;
    // sin(t + l) - t = t^3 S + l and cos(t + l) - 1 = t^2 C - l t.
    const double sinSeries = (kSinSeries[1].hi + a.t2 * kSinSeries[2].hi) + a.t4 * kSinSeries[3].hi;
    const double cosSeries = (kCosSeries[1].hi + a.t2 * kCosSeries[2].hi) +
                             a.t4 * (kCosSeries[3].hi + a.t2 * kCosSeries[4].hi);
    const double sinT = a.t3 * sinSeries + a.l, cosT = a.t2 * cosSeries - a.l * a.t;
    // sin(a + t) = sin a + cos a t + (sin a (cos t - 1) + cos a (sin t - t)), and cos alike.
    const double sinLow = a.sin.lo + (a.sinA * cosT + a.cosA * sinT);
    const double cosLow = a.cos.lo + (a.cosA * cosT - a.sinA * sinT);
    values->sin = {a.sin.hi, sinLow};
    values->cos = {a.cos.hi, cosLow};
    return true;
}

// The quick tan's relative error bound: N's and D's 2^-64 each, the
// quotient's 2^-63.5 (InlineQuickTan), 2^-62.2 in all, and Decided's roundings
// with |lo| up to 2^-12 |hi| (2^-66): 2^-62.15.
constexpr double kQuickTanError = 0x1p-62;

// tan(a + t) = N/D, N = sin a + cos a tau and D = cos a - sin a tau for tau =
// tan t = t + tau3: tau3 = t^3 T(t^2) + l (1 + t^2), the series to t^9 by
// Estrin's scheme (truncation below 2^-70.3 |t|). |N| >= |sin a|/2 and |cos a
// tau| <= 1.001 |N| (a at least pi/128 from a multiple of pi, or sin a = 0),
// and so for D, and |tau3| <= 2^-14.3 |t|. N's error, relative: tau3's few
// roundings (5 units of 2^-53), the product's and cos a's (2^-51.7 of
// 2^-14.3, 2^-66.3), the sums with the rest (2^-53 of 2^-14.2 twice, 2^-66.2)
// and QuickAngle's own (below 2^-75): below 2^-64 in all, |N.lo| below 2^-14
// |N.hi|; D alike. Then q, the quotient of the leading parts cut to 26 bits,
// and N/D = q + d/D for d = N - q D = (N.hi - q D1) - q D2 + N.lo - q D.lo,
// D.hi = D1 + D2 cut at 26 bits: the products by q are exact, and so is the
// first difference (Sterbenz's lemma), the second rounded below 2^-24 of tan
// (2^-77). The other roundings, relative to tan: q D.lo, below 2^-14 of it
// (2^-67); its difference with N.lo and the sum with the first, each below
// 2^-53 of a term below 2^-13 (2^-66 each); 1/D as the reciprocal of D.hi +
// D.lo, both rounded, and its product by d (3 times 2^-66): below 2^-63.5 in
// all. The sum left unnormalised, |lo| below 2^-12 |hi|.
template <bool kShort>
[[gnu::always_inline]] inline bool InlineQuickTan(double x, DoubleDouble* value) {
    QuickAngle a;
    if (!QuickAngleOf<kShort>(x, &a)) return false;
    const double tanSeries = (kQuickTanSeries[0] + a.t2 * kQuickTanSeries[1]) +
                             a.t4 * (kQuickTanSeries[2] + a.t2 * kQuickTanSeries[3]);
    const double tau3 = a.t3 * tanSeries + (a.l + a.l * a.t2);
    const DoubleDouble n = {a.sin.hi, a.sin.lo + a.cosA * tau3};
    const DoubleDouble d = {a.cos.hi, a.cos.lo - a.sinA * tau3};
    const double q = Truncated(n.hi / d.hi, 27);
    const double dHigh = Truncated(d.hi, 27);
    const double remainder = ((n.hi - q * dHigh) - q * (d.hi - dHigh)) + (n.lo - q * d.lo);
    *value = {q, remainder * (1 / (d.hi + d.lo))};
    return true;
}

} // namespace

bool QuickSinCos(double x, SinCos* values) {
    return ExponentAbove(x, kShortLowest) < kShortSpan ? InlineQuickSinCos<true>(x, values)
                                                       : InlineQuickSinCos<false>(x, values);
}

bool QuickTan(double x, DoubleDouble* value) {
    return ExponentAbove(x, kShortLowest) < kShortSpan ? InlineQuickTan<true>(x, value)
                                                       : InlineQuickTan<false>(x, value);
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

// sin x, cos x or tan x by the middle phase, in double-double.
DoubleDouble MiddleValue(double x, Function function) {
    Reduced reduced = {{x, 0}, 0};
    if (Magnitude(x) > kPiOverFour) reduced = ReduceQuadrant(x);
    const SinCos values = SinCosKernel(reduced.r);
    return OfQuadrant(values.sin, values.cos, reduced.quadrant, function);
}

// sin x, cos x or tan x by the middle phase, rounded, if its bound cannot move
// the rounding.
bool Middle(double x, Function function, double* result) {
    const DoubleDouble value = MiddleValue(x, function);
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

DoubleDouble MiddleTan(double x) {
    return MiddleValue(x, kTangent);
}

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

namespace {

// The quick phase's rounding test for value within bound times value.hi (the
// bound's sign, value.hi's, does not matter to Decided), then the later ones.
double Settled(double x, Function function, DoubleDouble value, bool quick, double bound) {
    double result;
    if (quick && Decided(value.hi, value.lo, value.hi * bound, &result)) return result;
    return Accurate(x, function);
}

// sin x, cos x or tan x outside the quick path's range: NaNs, infinities, the
// tiny angles and |x| >= 32, kept out of line so that the quick path needs no
// stack frame.
[[gnu::noinline]] double OutsideAngle(double x, Function function) {
    if (!(Magnitude(x) < kInfinity)) return kInvalid; // NaN or infinite
    if (Magnitude(x) < kTinyAngle) return function == kCosine ? 1 : x;
    if (function == kTangent) {
        DoubleDouble value;
        const bool quick = InlineQuickTan<false>(x, &value);
        return Settled(x, function, value, quick, kQuickTanError);
    }
    SinCos values;
    const bool quick = InlineQuickSinCos<false>(x, &values);
    return Settled(x, function, function == kSine ? values.sin : values.cos, quick,
                   kQuickSinCosError);
}

} // namespace

double Sin(double x) {
    if (ExponentAbove(x, kShortLowest) >= kShortSpan) return OutsideAngle(x, kSine);
    SinCos values;
    double result;
    if (InlineQuickSinCos<true>(x, &values) &&
        Decided(values.sin.hi, values.sin.lo, values.sin.hi * kQuickSinCosError, &result))
        return result;
    return Accurate(x, kSine);
}

double Cos(double x) {
    if (ExponentAbove(x, kShortLowest) >= kShortSpan) return OutsideAngle(x, kCosine);
    SinCos values;
    double result;
    if (InlineQuickSinCos<true>(x, &values) &&
        Decided(values.cos.hi, values.cos.lo, values.cos.hi * kQuickSinCosError, &result))
        return result;
    return Accurate(x, kCosine);
}

double Tan(double x) {
    if (ExponentAbove(x, kShortLowest) >= kShortSpan) return OutsideAngle(x, kTangent);
    DoubleDouble value;
    double result;
    if (InlineQuickTan<true>(x, &value) &&
        Decided(value.hi, value.lo, value.hi * kQuickTanError, &result))
        return result;
    return Accurate(x, kTangent);
}

} // namespace elementary
