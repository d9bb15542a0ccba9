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
    double m;     // from sqrt(2)/2 to sqrt 2
    int exponent; // x = 2^exponent * m
};

// x taken apart without a branch on m: with the bits of sqrt(2)/2 subtracted
// from x's, the exponent field of the difference is the exponent that brings m
// into [sqrt(2)/2, sqrt 2). `bits` are those of a positive normal double.
[[gnu::always_inline]] inline LogReduction ReduceNormal(std::uint64_t bits) {
    constexpr std::uint64_t kHalfRootTwoBits = 0x3FE6A09E667F3BCD;
    const std::int64_t offset = static_cast<std::int64_t>(bits - kHalfRootTwoBits);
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
// of log, log10 and pow.
constexpr bool IsPositiveNormal(double x) {
    constexpr std::uint64_t kSmallestNormalBits = std::uint64_t{1} << 52;
    constexpr std::uint64_t kInfinityBits = std::uint64_t{0x7FF} << 52;
    return std::bit_cast<std::uint64_t>(x) - kSmallestNormalBits <
           kInfinityBits - kSmallestNormalBits;
}

// The quick evaluations' error bounds, with a margin over the sums of the
// rounding errors noted at each (2^-63.6 for exp and 10^x, 2^-67 for log,
// 2^-66.4 for pow's y log x relative in w and so in exp w, or 2^-74.6 of |y|)
// for Decided's roundings.
constexpr double kQuickExpError = 0x1p-63;
constexpr double kQuickLogError = 0x1p-65;
constexpr double kQuickPowError = 0x1p-66;
constexpr double kQuickPowAbsoluteError = 0x1.8p-75;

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

// log(x) = e*ln 2 - log(c) + log(1 + r) for x = 2^e * m as ReduceLog takes it
// apart and c the quick table's 12-bit reciprocal of the centre of m's
// interval, indexed by m's bits: with m = mHigh + mLow, mHigh its leading 41
// bits, r = (mHigh*c - 1) + mLow*c = t + rLow exactly (both products exact,
// the difference by Sterbenz's lemma), |r| < 2^-7.8. For c = 1, where r may
// be tiny, mHigh is m and rLow 0. e*ln 2 - log(c) has an exact
// leading part (both multiples of 2^-42 below 2^10). log(1 + r) = log(1 + t) + rLow/(1 + t) -
// rLow^2/2 (to 2^-80 of r, rLow < 2^-40), the quotient's series to t^4 (truncation below 2^-78);
// log(1 + t) = t - t^2/2 + t^3 P(t), P the series to t^9 in doubles
// (truncation below 2^-70 of r); t^2/2 = a^2/2 +
// b(t + a)/2 with a the leading 26 bits of t, so a^2/2 is exact and the rest
// below 2^-25 t^2. Every rounding falls on terms below 2^-17.5 of the result
// (|t|^3/3 at most, where |t| is largest next to 1, the result at least |t|):
// P's and t^3's, five units of 2^-53 of it, below 2^-68.2 of the result; the
// last two sums, 2^-69.6; the quotient's truncation below 2^-71.8 (rLow below
// 2^-40, the result above 2^-8 where rLow is not 0), P's below 2^-73.5, the
// rest below 2^-80: the relative error is below 2^-67. The sum is left as
// hi + lo with |lo| below 2^-17.5 |hi|, not normalised: Decided and the callers' products need no
// more, and the last exact sum would lengthen the chain of dependent
// operations. x is positive and finite, taken apart as `reduced`.
[[gnu::always_inline]] inline DoubleDouble QuickLogOf(LogReduction reduced) {
    const int index =
        static_cast<int>((std::bit_cast<std::uint64_t>(reduced.m) - kQuickLogBase) >> 45);
    const QuickLogEntry& entry = kQuickLogTable[index];
    const double mHigh = Truncated(reduced.m, index == kQuickLogOne ? 0 : 12);
    const double t = mHigh * entry.reciprocal - 1;
    const double rLow = (reduced.m - mHigh) * entry.reciprocal;
    const double a = Truncated(t, 27);
    const double b = t - a;
    const auto term = [](int k) { return kLog1pSeries[k].hi; };
    const double t2 = t * t;
    const double p = (term(2) + t * term(3)) + t2 * (term(4) + t * term(5)) +
                     t2 * t2 * ((term(6) + t * term(7)) + t2 * term(8));
    const double e = reduced.exponent;
    // |e*ln 2 - log(c)| >= |t|: for c != 1 |t| is at most half of |log(c)|.
    const DoubleDouble sum = FastTwoSum(e * kLn2Parts[0] + entry.minusLog.hi, t);
    const DoubleDouble head = FastTwoSum(sum.hi, -0.5 * a * a);
    const double oneMinusT = 1 - t;
    // The terms known early first, the polynomial and the exact sums' errors,
    // known last, added last.
    const double early =
        (e * kLn2Parts[1] + entry.minusLog.lo) +
        (rLow * (oneMinusT + t2 * (oneMinusT + t2) - 0.5 * rLow) - 0.5 * b * (t + a));
    return {head.hi, (early + sum.lo) + (t * t2 * p + head.lo)};
}

} // namespace

DoubleDouble QuickLog(double x) {
    return QuickLogOf(ReduceLog(x));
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

// log10 x = log x / ln 10 from the quick log: its leading 26 bits times those
// of 1/ln 10, exact; the rest of both (below 2^-25.9 of the result) and the
// log's low part (below 2^-17.5 of it) times 1/ln 10, rounded below 2^-69 of
// the result in all: within 2^-66.6 with the log's 2^-67, below the quick
// log's rounding bound. The low part, known last, is added last; the pair is
// left unnormalised, as Decided allows, its high part known early.
[[gnu::always_inline]] inline DoubleDouble QuickLog10(DoubleDouble log) {
    const double logHigh = Truncated(log.hi, 27);
    const double early = (log.hi - logHigh) * kInvLn10Halves.hi + log.hi * kInvLn10Halves.lo;
    return {logHigh * kInvLn10Halves.hi, early + log.lo * kInvLn10.hi};
}

// log x, or log10 x if `ten`, once the quick phase could not decide: the
// double-double log or log10 (LogKernel, Log10Kernel), its rounding test at
// 2^-99, then the accurate phase (LogWide, within 2^-240;
// for log10 times 1/ln 10 in Wide, within 2^-240 + 2^-255 + 2^-256 relative).
// log10 of 10^k is k, a double: the rounding tests pass there. Out of line,
// so that the quick phase before it needs no stack frame.
[[gnu::noinline]] double LaterLog(double x, DoubleDouble quick, bool ten) {
    const DoubleDouble middle = ten ? Log10Kernel(x) : LogKernel(x);
    double result;
    if (Decided(middle.hi, middle.lo, Magnitude(middle.hi) * 0x1p-99, &result)) return result;
    const Wide accurate = LogWide(x, quick);
    RoundDecided(ten ? Multiply(accurate, kWideInvLn10) : accurate, kAccurateBits, &result);
    return result;
}

// log x or log10 x by the quick phase, then if need be the later ones; x
// positive and finite, taken apart as `reduced`.
[[gnu::always_inline]] inline double LogOf(double x, LogReduction reduced, bool ten) {
    const DoubleDouble log = QuickLogOf(reduced);
    const DoubleDouble quick = ten ? QuickLog10(log) : log;
    double result;
    if (Decided(quick.hi, quick.lo, Magnitude(quick.hi) * kQuickLogError, &result)) return result;
    return LaterLog(x, log, ten);
}

// log x or log10 x for what the quick path leaves: zero, negative, infinite
// and NaN operands, and subnormal ones.
[[gnu::noinline]] double LogOfOther(double x, bool ten) {
    if (x != x || x < 0) return kInvalid;
    if (x == 0) return -kInfinity;
    if (x == kInfinity) return x;
    return LogOf(x, ReduceLog(x), ten);
}

} // namespace

double Log(double x) {
    if (!IsPositiveNormal(x)) return LogOfOther(x, false);
    return LogOf(x, ReduceNormal(std::bit_cast<std::uint64_t>(x)), false);
}

double Log10(double x) {
    if (!IsPositiveNormal(x)) return LogOfOther(x, true);
    return LogOf(x, ReduceNormal(std::bit_cast<std::uint64_t>(x)), true);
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

// y log x from the quick log: its leading 26 bits times y's leading 26 bits
// and times y's rest, both products exact, and the rest of its high part and
// its low part times y, below 2^-25.9 and 2^-16 of the whole (the log's low
// part below 2^-16 of it). The low part's product and the last sum round
// below 2^-69 |w| each, the rest below 2^-77: w within 2^-68 |w| of the log
// times y, normalised. The low part, known last, is added last.
//
// Where |log x| is not small the quick log's error is better bounded in
// absolute terms: in the terms of QuickLogOf's bound, with |t| < 2^-7.8 and
// rLow below 2^-40, the roundings of P and t^3, five units of 2^-53 of
// |t|^3/3, are below 2^-75.7; the last two sums round below 2^-53 of the low
// part each, |t|^3/3 and units of the high part's last place at most, 2^-76.9;
// the quotient's truncation, rLow t^5, below 2^-79; P's, |t|^10/10, below
// 2^-81; the rest (e ln 2's two parts, log(c)'s rounding, the products by
// rLow and b) below 2^-86: below 2^-75 in all, the low part below 2^-24.9.
// Then TimesLog's low part's product and last sum round below 2^-76.9 |y|
// (and 2^-78.9 |w|), the rest below 2^-77 |w|. So w is within
// min(2^-66.4 |w|, 2^-74.6 |y|) + 2^-76.7 |w| of y log x, the last term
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

// The quick phase inline, for x positive and normal: w = y log x as TimesLog
// bounds it, then the quick exp, its rounding test with that error (and
// 2^-67 for the last term), its range test declining w out of its range.
// For |y| above 2^64 that is every w but 0 (x = 1, w exact) and those its
// products make infinite or NaN; for tiny y the products may underflow, by
// less than 2^-1000 where exp w rounds to 1. The rest out of line.
double Pow(double x, double y) {
    if (IsPositiveNormal(x)) {
        const DoubleDouble log = QuickLogOf(ReduceNormal(std::bit_cast<std::uint64_t>(x)));
        const DoubleDouble w = TimesLog(log, y);
        const double relative = Magnitude(w.hi) * kQuickPowError;
        const double absolute = Magnitude(y) * kQuickPowAbsoluteError;
        const double error = relative < absolute ? relative : absolute;
        constexpr double kBound = kQuickExpError + 0x1p-67;
        double result;
        if (QuickExp(w, kBaseE, kBound + error, &result)) return result;
    }
    return LaterPow(x, y);
}

} // namespace elementary
