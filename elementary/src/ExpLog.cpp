// exp, 10^x, log, log10 and pow, each in up to three phases (Ziv's strategy):
// a quick evaluation in mostly plain doubles with an error bound, kept when the
// bound cannot move its rounding; for exp, 10^x and pow then double-double
// kernels with a rounding test of their own; otherwise the accurate phase in
// 256-bit arithmetic (Wide) with a bound below 2^-228, and a rounding test
// after it too.
#include "Binary64.h"
#include "Constants.h"
#include "ExpLogTables.h"
#include "Kernels.h"
#include "kalvo/Elementary.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace elementary {
namespace {

constexpr double kTwoTo52 = 4503599627370496.0;
constexpr double kTwoTo53 = 9007199254740992.0;
constexpr double kRoundingShift = 1.5 * kTwoTo52;
// Beyond these exp overflows to infinity or underflows to zero.
constexpr double kExpOverflowBound = 710;
constexpr double kExpUnderflowBound = -746;

struct LogReduction {
    double m;     // from sqrt(2)/2 to sqrt 2, or as ReduceNormal's `lowest` sets
    int exponent; // x = 2^exponent * m
};

constexpr std::uint64_t kHalfRootTwoBits = 0x3FE6A09E667F3BCD;

// x taken apart without a branch on m: with the bits of `lowest` subtracted
// from x's, the exponent field of the difference is the exponent that brings m
// into [lowest, 2 lowest) (by default [sqrt(2)/2, sqrt 2)). `bits` are those
// of a positive normal double.
[[gnu::always_inline]] inline LogReduction ReduceNormal(std::uint64_t bits,
                                                        std::uint64_t lowest = kHalfRootTwoBits) {
    const std::int64_t offset = static_cast<std::int64_t>(bits - lowest);
    const int exponent = static_cast<int>(offset >> 52);
    const double m = std::bit_cast<double>(bits - (static_cast<std::uint64_t>(exponent) << 52));
    return {m, exponent};
}

// As ReduceNormal, for any positive finite x: a subnormal made normal first.
LogReduction ReduceLog(double x) {
    if (std::bit_cast<std::uint64_t>(x) >> 52 != 0)
        return ReduceNormal(std::bit_cast<std::uint64_t>(x));
    const LogReduction reduced = ReduceNormal(std::bit_cast<std::uint64_t>(x * kTwoTo52));
    return {reduced.m, reduced.exponent - 52};
}

// Whether x is positive, normal and finite: the operands of the quick paths
// of log, log10 and pow. The sign and the biased exponent less 1, as an
// unsigned number, are below 0x7FE exactly then; the constants are small
// enough to need no instruction of their own.
constexpr bool IsPositiveNormal(double x) {
    return (std::bit_cast<std::uint64_t>(x) >> 52) - 1 < 0x7FE;
}

// The quick evaluations' error bounds, with a margin over the sums of the
// rounding errors noted at each (2^-63.6 for exp and 10^x, 2^-66.4 for pow's
// y log x relative in w and so in exp w, or 2^-76.8 of |y|, or 2^-68.8 of |y|
// from the short log) for Decided's roundings. log's and log10's bound is
// kQuickLogError of the value and kQuickLogSquareError of r^2, as
// QuickLogPhase derives them.
constexpr double kQuickExpError = 0x1p-63;
constexpr double kQuickLogError = 0x1p-75;
constexpr double kQuickLogSquareError = 0x1p-51;
constexpr double kQuickPowError = 0x1p-66;
constexpr double kQuickPowAbsoluteError = 0x1.8p-77;
constexpr double kShortPowError = 0x1.8p-69;

// The integer nearest to v, for |v| below 2^51.
constexpr double ExpIndex(double v) {
    return (v + kRoundingShift) - kRoundingShift;
}

// A base's constants for the quick exponential: b^x = 2^(k/4096) b^r.
struct QuickBase {
    double scale;         // 4096 log2 b
    const double* parts;  // log_b(2)/4096 in two parts, the first exact times k
    const double* series; // (ln b)^i/i!, i = 1..4: b^r - 1 = r times their series in r
};
constexpr double kExpQuickSeries[] = {kExpSeries[1].hi, kExpSeries[2].hi, kExpSeries[3].hi,
                                      kExpSeries[4].hi};
constexpr QuickBase kBaseE = {k4096OverLn2, kLn2Over4096Parts, kExpQuickSeries};
constexpr QuickBase kBaseTen = {k4096Log2Of10, kLog10Of2Over4096Parts, kExp10Series};

// x.hi 4096 log2 b plus kRoundingShift: the integer k nearest to the product
// (within 1/2 + 2^-29 of the exact x.hi 4096 log2 b for |k| below 2^23) in
// the low bits of its significand, for |k| below 2^51.
[[gnu::always_inline]] inline double ShiftedIndex(double x, const QuickBase& base) {
    return x * base.scale + kRoundingShift;
}

// Whether the shifted index holds a k from -1020 * 4096 to 1023 * 4096 - 1,
// so that 2^(k >> 12) is from 2^-1020 to 2^1022 and b^x, below twice that,
// normal and finite. NaN and infinite x and any other k fail: their shifted
// values are no such double.
[[gnu::always_inline]] inline bool InQuickRange(double shifted) {
    constexpr std::uint64_t kLowest = std::bit_cast<std::uint64_t>(kRoundingShift) - 1020 * 4096;
    return std::bit_cast<std::uint64_t>(shifted) - kLowest < 2043 * 4096;
}

// b^x = 2^(k/4096) b^r for b = e or 10 and |k| below 2^22.1 (InQuickRange
// keeps it below 2^22), r = x - k log_b(2)/4096: x.hi - k p0 exact (k p0 is a
// multiple of 2^-42 for e, 2^-43 for 10; x.hi one of 2^-66, 2^-67, where
// k != 0; the difference below 2^-13.4, 2^-14.7), then x.lo - k p1 (its
// roundings and p1's, times ln b, below 2^-71) and the sum rounded,
// |r ln b| < 2^-13.53. 2^(k/4096) = 2^(k >> 12) T1 T2, T1 = 2^(j/64) = a1 + b1
// and T2 = 2^(i/4096) = a2 + b2 from the tables, a1 and a2 of 26 bits (|b|
// below 2^-26 |a|): a1 a2 exact, the rest a1 b2 + b1 T2 below 2^-25 of it,
// rounded below 2^-76. b^r - 1 = r P(r), P the series to r^3 (truncation
// below |r ln b|^5/120 < 2^-74). The value is a1 a2 + (rest + r T P(r)),
// T = T1 T2 rounded to a double; in units of 2^-53 |r ln b|: the roundings of
// r, of T, of r T, of P's first coefficient (exact for e) and last two sums,
// and of the last product, 6 in all (those of P's smaller terms below 2^-13
// of one), below 2^-63.9; the last sum's below 2^-66.5, the rest below 2^-70.5: within
// 2^-63.6 relative of b^x and the error x.lo brings. The pair is left
// unnormalised, its low part below 2^-13 of its high part.
[[gnu::always_inline]] inline ScaledValue QuickExpOf(DoubleDouble x, double shifted,
                                                     const QuickBase& base) {
    const double k = shifted - kRoundingShift;
    const int n = static_cast<int>(std::bit_cast<std::uint64_t>(shifted));
    const DoubleDouble t1 = kQuickExp2High[(n >> 6) & 63];
    const DoubleDouble t2 = kQuickExp2Low[n & 63];
    const double head = t1.hi * t2.hi;
    const double rest = t1.hi * t2.lo + t1.lo * (t2.hi + t2.lo);
    const double whole = head + rest;
    // k p1 - x.lo rather than x.lo - k p1, the same value: when x.lo is 0 it
    // folds away.
    const double r = (x.hi - k * base.parts[0]) - (k * base.parts[1] - x.lo);
    const double* c = base.series;
    const double p = (c[0] + r * c[1]) + r * r * (c[2] + r * c[3]);
    return {{head, rest + r * whole * p}, n >> 12};
}

// b^x rounded, when the quick exp's rounding test passes with `bound`,
// kQuickExpError and the relative error x brings; false where InQuickRange
// fails.
[[gnu::always_inline]] inline bool QuickExp(DoubleDouble x, const QuickBase& base, double bound,
                                            double* result) {
    const double shifted = ShiftedIndex(x.hi, base);
    if (!InQuickRange(shifted)) return false;
    const ScaledValue e = QuickExpOf(x, shifted, base);
    double value;
    if (!Decided(e.value.hi, e.value.lo, e.value.hi * bound, &value)) return false;
    *result = value * PowerOfTwo(e.exponent);
    return true;
}

} // namespace

ScaledValue QuickExpValue(DoubleDouble x) {
    return QuickExpOf(x, ShiftedIndex(x.hi, kBaseE), kBaseE);
}

ScaledValue QuickExp10Value(double x) {
    return QuickExpOf({x, 0}, ShiftedIndex(x, kBaseTen), kBaseTen);
}

namespace {

bool IsInteger(double y) {
    const double magnitude = y < 0 ? -y : y;
    return magnitude >= kTwoTo52 || (magnitude + kTwoTo52) - kTwoTo52 == magnitude;
}

bool IsOddInteger(double y) {
    const double magnitude = y < 0 ? -y : y;
    return magnitude < kTwoTo53 && IsInteger(y) && (static_cast<std::uint64_t>(magnitude) & 1) == 1;
}

// x^y exactly, when it is a double or a midpoint between two (or rounds to one
// from below 2^-1074): with x = a 2^e, a odd, and y = n/2^k, n odd, that needs
// a = b^(2^k) (so k <= 5 for b >= 3, as b^(2^k) < 2^53) and n > 0, b^n below
// 2^54, 2^k dividing e; or a = 1 and e*y an integer. Then x^y = b^n 2^(e n/2^k).
bool ExactPower(double x, double y, double* result) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    const int biased = static_cast<int>(bits >> 52);
    std::uint64_t a =
        (bits & ((std::uint64_t{1} << 52) - 1)) | (biased ? std::uint64_t{1} << 52 : 0);
    const int zeros = std::countr_zero(a);
    a >>= zeros;
    const int e = (biased ? biased - 1075 : -1074) + zeros;
    if (a == 1) {
        const DoubleDouble product = TwoProduct(e, y);
        if (product.lo != 0 || !IsInteger(product.hi) || Magnitude(product.hi) > 2000) return false;
        *result = Rounded(Scaled(kWideOne, static_cast<int>(product.hi)));
        return true;
    }
    int k = 0;
    double n = y;
    while (!IsInteger(n) && k < 5) {
        n *= 2;
        ++k;
    }
    if (!IsInteger(n) || n <= 0 || n > 64 || e % (1 << k) != 0) return false;
    double b = static_cast<double>(a);
    for (int i = 0; i < k; ++i) {
        const double root = std::sqrt(b);
        if (!IsInteger(root) || root * root != b) return false;
        b = root;
    }
    constexpr std::uint64_t kLimit = std::uint64_t{1} << 54;
    const std::uint64_t base = static_cast<std::uint64_t>(b);
    std::uint64_t power = 1;
    for (int i = 0; i < static_cast<int>(n); ++i) {
        if (power > kLimit / base) return false;
        power *= base;
    }
    *result = Rounded(Scaled(FromInteger(power), e / (1 << k) * static_cast<int>(n)));
    return true;
}

// exp(w) rounded, when the accurate phase decides it within `errorBits`.
bool RoundedExp(const Wide& w, int errorBits, double* result) {
    const ExpReduced e = ExpWide(w);
    return RoundDecided(Scaled(Add(kWideOne, e.a), e.k), errorBits, result);
}

} // namespace

// log(x) = e*ln 2 + log(1/c) + log(1 + z) for x = 2^e * m as ReduceLog takes
// it apart, c the table's reciprocal of j/128 for j the nearest integer to
// 128 m (m within 1/256 of j/128) and z = m*c - 1 exact in double-double (the
// product exact, its difference from 1 by Sterbenz's lemma), |z| < 2^-7.4.
// log(1+z) is its series to z^14 (truncation below 2^-107 relative; z^8 on in
// doubles, below 2^-56 |z| each), Horner's scheme in double-double (a few
// units of 2^-106 per step); e*ln 2 from three parts of ln 2, the first exact
// times e. c = 1 for m near 1, so that log x for x near 1 is log(1+z) alone.
// The relative error is below 2^-100. x is positive and finite.
DoubleDouble LogKernel(double x) {
    const LogReduction reduced = ReduceLog(x);
    const double m = reduced.m;
    const LogTableEntry& entry = kLogTable[static_cast<int>(m * 128 + 0.5) - kLogTableFirst];
    const DoubleDouble product = TwoProduct(m, entry.reciprocal);
    const DoubleDouble z = TwoSum(product.hi - 1, product.lo);
    const DoubleDouble log1p = Multiply(Series(kLog1pSeries, 7, 13, z), z);
    const double e = reduced.exponent;
    const DoubleDouble eLn2 =
        Add(TwoSum(e * kLn2Parts[0], 0), Add(TwoProduct(e, kLn2Parts[1]), e * kLn2Parts[2]));
    return Add(Add(eLn2, entry.minusLog), log1p);
}

// LogKernel's log times 1/ln 10 in double-double: 2^-104 more for the product
// (its two cross terms' and its sum's roundings, the neglected product of the
// low parts) and 2^-106 for 1/ln 10's rounding, within 2^-99.8 in all.
DoubleDouble Log10Kernel(double x) {
    return Multiply(LogKernel(x), kInvLn10);
}

namespace {

// exp(x) = 2^(k/128) * exp(r) with k the integer nearest x*128/ln 2, so that
// |r| <= ln(2)/256 < 2^-8.4. r = x - k*ln(2)/128 is exact to 2^-125 (three
// parts of ln(2)/128, the first exact times k). exp(r) is its Taylor series to
// r^10 (truncation below 2^-118; r^6 on in doubles, each below 2^-50 of the
// result), 2^(j/128) a table entry. For |x.hi| <= 746 the relative error is
// below 2^-101.
} // namespace

ScaledValue ExpKernel(DoubleDouble x) {
    const double k = ExpIndex(x.hi * k128OverLn2);
    const DoubleDouble kLow = TwoProduct(k, kLn2Over128Parts[1]);
    const DoubleDouble head = TwoSum(x.hi - k * kLn2Over128Parts[0], -kLow.hi);
    const DoubleDouble r = FastTwoSum(head.hi, head.lo - kLow.lo - k * kLn2Over128Parts[2] + x.lo);
    const int n = static_cast<int>(k);
    const DoubleDouble expR = Series(kExpSeries, 6, 10, r);
    return {Multiply(kExp2Table[n & 127], expR), n >> 7};
}

namespace {

// exp(w) by the double-double kernel, rounded, if the kernel's 2^-101 and
// `error` (absolute in w) cannot move the rounding; false near overflow and
// for results that are not normal, which the accurate phase rounds.
bool MiddleExp(DoubleDouble w, double error, double* result) {
    const ScaledValue e = ExpKernel(w);
    if (e.exponent < -1020 || e.exponent > 1022) return false;
    if (!Decided(e.value.hi, e.value.lo, e.value.hi * (0x1p-100 + error), result)) return false;
    *result *= PowerOfTwo(e.exponent);
    return true;
}

} // namespace

// With k the integer nearest to w/ln 2 (|k| <= 2^11) and r = w - k ln 2,
// |r| <= ln(2)/2 + 2^-40: t = r 2^-12, exp(t) - 1 = t P(t) with P the series
// to t^15/16! (truncation below t^16/17! < 2^-264 |t|), Horner's scheme in Wide
// (16 products and sums of terms decreasing by 2^13.5, below 2^-252 of the
// result in all), then a <- a(2 + a) twelve times for exp(2t) - 1 = (exp(t) -
// 1)(exp(t) + 1): each step multiplies the relative error by at most 1 + a/2
// (a product of at most e^0.21 over the steps) and adds two roundings, 2^-254:
// a within 2^-248 |a| of exp(r) - 1. r itself is within |k| 2^-256 + 2^-255
// |w| < 2^-243 of w - k ln 2 (ln 2's rounding and the product's), exact for
// k = 0: 2^k (1 + a) within 2^-242 of exp(w) relative.
ExpReduced ExpWide(const Wide& w) {
    const double k = (Estimate(w) * kOneOverLn2 + kRoundingShift) - kRoundingShift;
    const Wide r = Subtract(w, Multiply(FromDouble(k), kWideLn2));
    const Wide t = Scaled(r, -12);
    Wide a = Multiply(t, Polynomial(kWideExpm1Series, 15, t));
    for (int step = 0; step < 12; ++step)
        a = Add(Scaled(a, 1), Multiply(a, a));
    return {static_cast<int>(k), a};
}

// log x = y0 + log(1 + z) for the estimate y0 and z = x exp(-y0) - 1, |z| below
// 2^-39 |log x|: with exp(-y0) = 2^k (1 + a), z = (x 2^k - 1) + x 2^k a, the
// first exact and x 2^k from 0.7 to 1.42. Its error: x 2^k a's rounding and
// 1 + a's error, below 2^-242 (2^-248 |a| for k = 0, where |a| is within 2^-39
// of |log x|), so below 2^-241 |log x| in every case (|log x| > 0.34 where
// k != 0). log(1 + z) = z (1 - z/2 + z^2/3 - z^3/4 + z^4/5), truncation below
// |z|^6 < 2^-234 |z|, rounding below 2^-252 |z|. In all, below 2^-240 |log x|.
Wide LogWide(double x, DoubleDouble estimate) {
    const Wide y0 = Add(FromDouble(estimate.hi), FromDouble(estimate.lo));
    const ExpReduced e = ExpWide(Negate(y0));
    const Wide scaled = Scaled(FromDouble(x), e.k);
    const Wide z = Add(Subtract(scaled, kWideOne), Multiply(scaled, e.a));
    return Add(y0, Multiply(z, Polynomial(kWideLog1pSeries, 4, z)));
}

namespace {

// exp x, or 10^x if `ten`, for what the quick phase leaves: NaN, overflow
// and underflow, 10^x for integers from 0 to 23 (5^x 2^x, exact in Wide as
// 5^23 < 2^54; 10^23 is a midpoint), then the middle phase (w = x, or x ln 10
// in double-double within 2^-102 |w| of the exact, ln 10's rounding included)
// and the accurate one (x ln 10 in Wide within 2^-254 |w| < 2^-244). Out of
// line, so that the quick phase before it needs no stack frame.
[[gnu::noinline]] double LaterExp(double x, bool ten) {
    if (x != x) return kInvalid;
    if (ten && x >= 0 && x <= 23 && IsInteger(x)) {
        std::uint64_t power = 1;
        for (int i = 0; i < static_cast<int>(x); ++i)
            power *= 5;
        return Rounded(Scaled(FromInteger(power), static_cast<int>(x)));
    }
    if (ten && Magnitude(x) > 330) return x > 0 ? kInfinity : 0;
    const DoubleDouble w = ten ? Multiply(kLn10, x) : DoubleDouble{x, 0};
    if (w.hi > kExpOverflowBound || w.hi < kExpUnderflowBound) return w.hi > 0 ? kInfinity : 0;
    const double error = ten ? Magnitude(w.hi) * 0x1p-100 : 0;
    double result;
    if (!MiddleExp(w, error, &result))
        RoundedExp(ten ? Multiply(FromDouble(x), kWideLn10) : FromDouble(x), kAccurateBits,
                   &result);
    return result;
}

} // namespace

// The quick phase inline, its range test declining NaN, infinities and
// results near overflow or not normal; the rest out of line.
double Exp(double x) {
    double result;
    if (QuickExp({x, 0}, kBaseE, kQuickExpError, &result)) return result;
    return LaterExp(x, false);
}

double Exp10(double x) {
    double result;
    if (QuickExp({x, 0}, kBaseTen, kQuickExpError, &result)) return result;
    return LaterExp(x, true);
}

namespace {

// log(x 2^shift) = e ln 2 - log c + log(1 + r) for x = 2^(e - shift) m,
// `bits` x's, as ReduceNormal takes it apart from kShortLogBase (m from 0.706
// to 1.412), c the short table's 9-bit reciprocal for m's interval (its
// number in the bits of x less the base's, as in m's, so that the load waits
// for one step only) and r = m c - 1, |r| < 2^-8.4, exact: with d the
// interval's centre (9 bits) m - d is exact by Sterbenz's lemma and, within
// 2^43 units of m's last place, of 44 bits, so that (m - d) c is exact too;
// d c - 1 is the table's, and their sum m c - 1 is a double. e ln 2 - log c =
// H + L, H = e ln2[0] + (-log c).hi exact (multiples of 2^-42 below 2^10), L
// = e ln2[1] + (-log c).lo; H + r exactly by FastTwoSum (H is 0, or above
// |r|: by the table for e = 0, above 0.34 otherwise). log(1 + r) = r - r^2/2
// + r^3 P(r), P the series 1/3 - r/4 + ... + r^4/7, r^3 P as r^3 (1/3 - r/4)
// + r^5 ((1/5 - r/6) + r^2/7), both halves known as early as r^2/2. The
// value is hi + lo, lo = ((L + the sum's error) - r^2/2) + r^3 P,
// unnormalised (|lo| below 2^-7.8 |hi|), the polynomial, known last, added
// last; its errors are derived, with the rounding test's, at QuickLogPhase.
// r^2 is returned for that bound.
struct ShortLog {
    DoubleDouble value;
    double square;
};

// The reduction the short logs share: r, H + r as `sum` and L as above.
struct ShortReduction {
    double r;
    DoubleDouble sum;
    double low;
};

[[gnu::always_inline]] inline ShortReduction ReduceShort(std::uint64_t bits, int shift) {
    const LogReduction reduced = ReduceNormal(bits, kShortLogBase);
    const std::size_t j = ((bits - kShortLogBase) >> 44) & 255;
    const ShortLogTable& table = kShortLogTable;
    const double r = (reduced.m - table.centre[j]) * table.reciprocal[j] + table.offset[j];
    const double e = reduced.exponent + shift;
    return {r, FastTwoSum(e * kLn2Parts[0] + table.minusLogHigh[j], r),
            e * kLn2Parts[1] + table.minusLogLow[j]};
}

[[gnu::always_inline]] inline ShortLog ShortLogOf(std::uint64_t bits, int shift) {
    const ShortReduction reduced = ReduceShort(bits, shift);
    const double r = reduced.r;
    const auto term = [](int k) { return kLog1pSeries[k].hi; };
    const double r2 = r * r;
    const double r3 = r * r2;
    const double cubic =
        r3 * (term(2) + r * term(3)) + r3 * r2 * ((term(4) + r * term(5)) + r2 * term(6));
    const double early = (reduced.low + reduced.sum.lo) + term(1) * r2;
    return {{reduced.sum.hi, early + cubic}, r2};
}

// pow's log x, from the same reduction (`bits` and `shift` as there), to
// 2^-77 absolute and 2^-67 relative, as y log x needs for |y| up to 2^64:
// log(1 + r) = r - r^2/2 + r^3 P(r), P the series 1/3 - r/4 + ... - r^5/8 by
// Estrin's scheme (truncation below |r|^9/9 (1 + 2^-8) < 2^-78.7); r^2/2 =
// a^2/2 + b(r + a)/2 with a the leading 26 bits of r, a^2/2 exact and added
// to H + r exactly by FastTwoSum (|H + r| is |r|, or above 2^-10 > r^2/2),
// |b| below 2^-25 |r|. Errors, absolute, with |r| < 2^-8.4 and u = 2^-53:
// P's roundings and its coefficients', below 1.5u of |P| < 0.34, and those
// of r^2, r^3 and r^3 P, 3u of |r|^3/3 in all, below 2^-78.2; the two sums
// that carry the polynomial round below u/2 of |lo| < 2^-26.6 each, 2^-79.6
// for both; b(r + a)/2's (below 2^-41.8) and L's, L's sums' and ln2[2] left
// out (|e| 2^-94.4 + 2^-92.9 at most, as above) below 2^-86: below 2^-77 in
// all. Relative: |log x| is above 0.34 for e != 0 and above 2^-10 for e = 0
// and c != 1, so 2^-77 is below 2^-67 of it there; for e = 0 and c = 1
// (|r| < 2^-9, H = L = 0, |log x| > |r| (1 - 2^-10)) the terms scale with
// |r|^3, below 2^-70 relative. The value is hi + lo, unnormalised, |lo| below
// 2^-16.6 |hi|: the polynomial and the exact sums' errors, known last, added
// last.
[[gnu::always_inline]] inline DoubleDouble PowLogOf(std::uint64_t bits, int shift) {
    const ShortReduction reduced = ReduceShort(bits, shift);
    const double r = reduced.r;
    const double a = Truncated(r, 27);
    const double b = r - a;
    const auto term = [](int k) { return kLog1pSeries[k].hi; };
    const double r2 = r * r;
    const double p =
        (term(2) + r * term(3)) + r2 * (term(4) + r * term(5)) + r2 * r2 * (term(6) + r * term(7));
    const DoubleDouble head = FastTwoSum(reduced.sum.hi, -0.5 * a * a);
    const double early = (reduced.low + reduced.sum.lo) - 0.5 * b * (r + a);
    return {head.hi, early + (r * r2 * p + head.lo)};
}

// log10 x = log x / ln 10 from the short log: its leading 26 bits times those
// of 1/ln 10, exact; the rest of both (below 2^-25 of the result) and the
// log's low part times 1/ln 10. The low part, known last, is added last; the
// pair is left unnormalised, as Decided allows, its high part known early.
[[gnu::always_inline]] inline DoubleDouble QuickLog10(DoubleDouble log) {
    const double logHigh = Truncated(log.hi, 27);
    const double early = (log.hi - logHigh) * kInvLn10Halves.hi + log.hi * kInvLn10Halves.lo;
    return {logHigh * kInvLn10Halves.hi, early + log.lo * kInvLn10.hi};
}

// The quick phase's log x, or log10 x if `ten`, and the bound of its rounding
// test, u = 2^-53. Errors of size r^2: the truncation below r^2 |r|^6/8
// (1 + 2^-8) < 0.71u r^2; r^2's rounding, halved, 0.5u r^2; those of r^3 P
// (r^3's two, the first half's three and its product's, below 6u of
// |r|^3/3; the second half's and the sum's below 1.1u |r|^3/3) below 0.02u
// r^2; the sums' with r^2/2 and with r^3 P, and Decided's own of lo +-
// bound, 0.51u r^2 each: 2.76u r^2. Of size |log x|: L's roundings and
// ln2[2] left out, and the four roundings of sums that carry L, below |e|
// 2^-94.4 + 2^-92.9, against |log x| > 0.34 |e| for e != 0 and > 2^-10 for
// e = 0 and c != 1 (for c = 1 and e = 0, H = L = 0): below 2^-83 relative.
// log10 multiplies those by 1/ln 10 (1.2u r^2) and adds the roundings of
// (log.hi - logHigh) / ln 10 (2^-78 |log10 x|) and of the sums and Decided's
// that carry the early part (below 2^-24.7 |log10 x|: 2^-77.7 each), and
// those of log.lo / ln 10 (1/ln 10's, the product's, the last sum's and
// Decided's), below 0.71u r^2: 1.91u r^2 and 2^-75.8 relative. The bound,
// 4u r^2 + 2^-75 |hi|, holds with its own roundings (below 3u of it).
[[gnu::always_inline]] inline BoundedValue QuickLogPhase(const ShortLog& log, bool ten) {
    const DoubleDouble value = ten ? QuickLog10(log.value) : log.value;
    // std::fabs clears the sign bit, with no call: one instruction on a register.
    return {value, std::fabs(value.hi) * kQuickLogError + log.square * kQuickLogSquareError};
}

// log x, or log10 x if `ten`, once the quick phase could not decide: the
// double-double log or log10 (LogKernel, Log10Kernel), its rounding test at
// 2^-99, then the accurate phase (LogWide, within 2^-240, from the middle
// phase's log, or log10 times ln 10, within 2^-51; for log10 times 1/ln 10 in
// Wide, within 2^-240 + 2^-255 + 2^-256 relative). log10 of 10^k is k, a
// double: the rounding tests pass there. Out of line, so that the quick phase
// before it needs no stack frame.
[[gnu::noinline]] double LaterLog(double x, bool ten) {
    const DoubleDouble middle = ten ? Log10Kernel(x) : LogKernel(x);
    double result;
    if (Decided(middle.hi, middle.lo, Magnitude(middle.hi) * 0x1p-99, &result)) return result;
    const Wide accurate = LogWide(x, ten ? DoubleDouble{middle.hi * kLn10.hi, 0} : middle);
    RoundDecided(ten ? Multiply(accurate, kWideInvLn10) : accurate, kAccurateBits, &result);
    return result;
}

// The short logs' operands for any positive finite x: its bits, or those of
// a subnormal made normal and the shift that undoes it.
struct NormalBits {
    std::uint64_t bits;
    int shift;
};

NormalBits Normalised(double x) {
    if (std::bit_cast<std::uint64_t>(x) >> 52 != 0) return {std::bit_cast<std::uint64_t>(x), 0};
    return {std::bit_cast<std::uint64_t>(x * kTwoTo52), -52};
}

// As ShortLogOf, for any positive finite x.
ShortLog ShortLogOfPositive(double x) {
    const NormalBits normal = Normalised(x);
    return ShortLogOf(normal.bits, normal.shift);
}

// log x or log10 x by the quick phase, from x's short log, then if need be
// the later ones; x positive and finite.
[[gnu::always_inline]] inline double LogOf(double x, const ShortLog& log, bool ten) {
    const BoundedValue quick = QuickLogPhase(log, ten);
    double result;
    if (Decided(quick.value.hi, quick.value.lo, quick.bound, &result)) return result;
    return LaterLog(x, ten);
}

// log x or log10 x for what the quick path leaves: zero, negative, infinite
// and NaN operands, and subnormal ones.
[[gnu::noinline]] double LogOfOther(double x, bool ten) {
    if (x != x || x < 0) return kInvalid;
    if (x == 0) return -kInfinity;
    if (x == kInfinity) return x;
    return LogOf(x, ShortLogOfPositive(x), ten);
}

} // namespace

BoundedValue QuickLogValue(double x, bool ten) {
    return QuickLogPhase(ShortLogOfPositive(x), ten);
}

DoubleDouble QuickLog(double x) {
    const NormalBits normal = Normalised(x);
    return PowLogOf(normal.bits, normal.shift);
}

double Log(double x) {
    if (!IsPositiveNormal(x)) return LogOfOther(x, false);
    return LogOf(x, ShortLogOf(std::bit_cast<std::uint64_t>(x), 0), false);
}

double Log10(double x) {
    if (!IsPositiveNormal(x)) return LogOfOther(x, true);
    return LogOf(x, ShortLogOf(std::bit_cast<std::uint64_t>(x), 0), true);
}

namespace {

// x^y = exp(y log|x|) with the sign of x for odd integer y, for what the quick
// path leaves: the special operands as in C99 Annex F; y = 1, 2 and -1, x,
// x*x and 1/x, each correctly rounded by IEEE arithmetic, and y = 1/2 the
// correctly rounded root; negative x as |x|; then the double-double log
// (LogKernel, within 2^-100) times y, w within 2^-100 + 2^-104 of |w|, with
// the quick and the double-double exp; then the accurate phase: y log|x| in
// Wide within 2^-240 |y log|x|| + 2^-255 < 2^-230.4 (|y log|x|| <= 746), exp
// of it within 2^-242 more, so the result within 2^-230.3: kAccuratePowBits.
// Where its rounding test fails, ExactPower settles the exact and midpoint
// cases. No complete list of pow's hardest cases exists; the rest rests on the
// expectation that no inexact x^y lies within 2^-228 of a midpoint: among the
// 2^128 pairs of operands the closest are expected near 2^-181 (2^-53 apart
// on average, 2^-128 of that for the closest).
[[gnu::noinline]] double LaterPow(double x, double y) {
    if (y == 0 || x == 1) return 1;
    if (x != x || y != y) return kInvalid;
    const double magnitude = Magnitude(x);
    const bool negative = SignBit(x) && IsOddInteger(y);
    const double sign = negative ? -1 : 1;
    if (y == kInfinity || y == -kInfinity) {
        if (magnitude == 1) return 1;
        return (magnitude < 1) == (y < 0) ? kInfinity : 0;
    }
    if (magnitude == 0) return sign * (y < 0 ? kInfinity : 0);
    if (magnitude == kInfinity) return sign * (y < 0 ? 0 : kInfinity);
    if (x < 0 && !IsInteger(y)) return kInvalid;
    if (y == 1) return x;
    if (y == 2) return x * x;
    if (y == -1) return 1 / x;
    if (y == 0.5) return RoundedSquareRoot(FromDouble(x));
    if (magnitude == 1) return sign;
    if (x < 0) return sign * Pow(magnitude, y);
    // The log's estimate keeps the exact product away from overflow.
    const DoubleDouble log = LogKernel(x);
    const double estimate = log.hi * y;
    if (estimate > kExpOverflowBound) return kInfinity;
    if (estimate < kExpUnderflowBound) return 0;
    const DoubleDouble w = Multiply(log, y);
    const double error = Magnitude(w.hi) * 0x1p-99;
    double result;
    if (QuickExp(w, kBaseE, kQuickExpError + error, &result) || MiddleExp(w, error, &result))
        return result;
    const Wide accurate = Multiply(LogWide(x, log), FromDouble(y));
    if (!RoundedExp(accurate, kAccuratePowBits, &result)) ExactPower(x, y, &result);
    return result;
}

} // namespace

namespace {

// y log x from pow's log: its leading 26 bits times y's leading 26 bits and
// times y's rest, both products exact, and the rest of its high part and its
// low part times y, below 2^-25.9 and 2^-16 of the whole (the log's low part
// below 2^-16.6 of it). The low part's product and the last sum round below
// 2^-69 |w| each, the rest below 2^-77: w within 2^-68 |w| of the log times
// y, normalised, and with the log's 2^-67 within 2^-66.4 |w| of y log x. The
// low part, known last, is added last.
//
// Where |log x| is not small the log's error is better bounded in absolute
// terms, PowLogOf's 2^-77, its low part below 2^-26.6: then the low part's
// product rounds below 2^-80.6 |y|, and the last sum below 2^-80.6 |y| +
// 2^-78 |w|; the roundings of the product by the high part's rest and of the
// early sum below 2^-79 |w| and 2^-78 |w|. So w is within
// min(2^-66.4 |w|, 2^-76.8 |y|) + 2^-76.7 |w| of y log x, the last term
// below 2^-67 for |w| below 746.
[[gnu::always_inline]] inline DoubleDouble TimesLog(DoubleDouble log, double y) {
    const double logHigh = Truncated(log.hi, 27);
    const double yHigh = Truncated(y, 27);
    const double early = logHigh * (y - yHigh) + (log.hi - logHigh) * y;
    return FastTwoSum(logHigh * yHigh, early + log.lo * y);
}

} // namespace

DoubleDouble QuickPowExponent(double x, double y) {
    return TimesLog(QuickLog(x), y);
}

DoubleDouble ShortPowExponent(double x, double y) {
    return TimesLog(ShortLogOfPositive(x).value, y);
}

namespace {

// pow's quick phase for x positive and normal: w = y log x by TimesLog, from
// pow's log if `exact`, otherwise from the short log, then the quick exp, its
// rounding test with w's error (and 2^-67 for TimesLog's last term), its
// range test declining w out of its range. For |y| above 2^64 that is every
// w but 0 (x = 1, w exact) and those its products make infinite or NaN; for
// tiny y the products may underflow, by less than 2^-1000 where exp w rounds
// to 1.
//
// The short log's error in absolute terms, as QuickLogPhase counts its terms,
// with |r| < 2^-8.4: the truncation below 2^-70.2, r^2's rounding halved and
// the two sums', below 2^-71.8 each, the rest below 2^-78: 2^-69.2. Its low
// part is below 2^-17.7, so that TimesLog's product by it and last sum round
// below 2^-71.7 |y| each more: w within 2^-68.8 |y| + 2^-76.7 |w| of y log x.
[[gnu::always_inline]] inline bool QuickPow(double x, double y, bool exact, double* result) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    const DoubleDouble w = TimesLog(exact ? PowLogOf(bits, 0) : ShortLogOf(bits, 0).value, y);
    double error = Magnitude(y) * kShortPowError;
    if (exact) {
        const double relative = Magnitude(w.hi) * kQuickPowError;
        const double absolute = Magnitude(y) * kQuickPowAbsoluteError;
        error = relative < absolute ? relative : absolute;
    }
    constexpr double kBound = kQuickExpError + 0x1p-67;
    return QuickExp(w, kBaseE, kBound + error, result);
}

// Where the short log's bound was too wide (for x near 1, large |y| or w
// near a midpoint), pow's own log; then the later phases. Out of line, so
// that the first quick phase before it needs no stack frame.
[[gnu::noinline]] double PowAfterShortLog(double x, double y) {
    double result;
    if (IsPositiveNormal(x) && QuickPow(x, y, true, &result)) return result;
    return LaterPow(x, y);
}

} // namespace

double Pow(double x, double y) {
    double result;
    if (IsPositiveNormal(x) && QuickPow(x, y, false, &result)) return result;
    return PowAfterShortLog(x, y);
}

} // namespace elementary
