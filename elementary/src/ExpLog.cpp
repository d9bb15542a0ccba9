// exp, 10^x, log, log10 and pow, each in two steps (Ziv's strategy): a quick
// evaluation in mostly plain doubles with an error bound, kept when the bound
// cannot move its rounding; otherwise double-double kernels (exp of a
// double-double, log of a double) with a relative error below 2^-100, rounded
// to double once at the end.
#include "kalvo/Elementary.h"
#include "ElementaryConstants.h"

#include <bit>
#include <cstdint>
#include <limits>

namespace elementary {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kInvalid = std::bit_cast<double>(std::uint64_t{0xFFF8000000000000});
constexpr double kTwoTo52 = 4503599627370496.0;
constexpr double kTwoTo53 = 9007199254740992.0;
// Beyond these exp overflows to infinity or underflows to zero.
constexpr double kExpOverflowBound = 710;
constexpr double kExpUnderflowBound = -746;

struct Scaled {
    DoubleDouble value; // from 0.5 to 2
    int exponent;
};

// exp(x) = 2^(k/128) * exp(r) with k the integer nearest x*128/ln 2, so that
// |r| <= ln(2)/256 < 2^-8.4. r = x - k*ln(2)/128 is exact to 2^-125 (three
// parts of ln(2)/128, the first exact times k). exp(r) is its Taylor series to
// r^10 (truncation below 2^-118; r^6 on in doubles), 2^(j/128) a table entry.
// For |x.hi| <= 746 the relative error is below 2^-101.
Scaled ExpKernel(DoubleDouble x) {
    constexpr double kRoundingShift = 1.5 * kTwoTo52;
    const double k = (x.hi * k128OverLn2 + kRoundingShift) - kRoundingShift;
    const DoubleDouble kLow = TwoProduct(k, kLn2Over128Parts[1]);
    const DoubleDouble head = TwoSum(x.hi - k * kLn2Over128Parts[0], -kLow.hi);
    const DoubleDouble r = FastTwoSum(head.hi, head.lo - kLow.lo - k * kLn2Over128Parts[2] + x.lo);
    const int n = static_cast<int>(k);
    const DoubleDouble expR = Series(kExpSeries, 6, 10, r);
    return {Multiply(kExp2Table[n & 127], expR), n >> 7};
}

struct LogReduction {
    double m;     // from sqrt(2)/2 to sqrt 2
    int exponent; // x = 2^exponent * m
    int j;        // the nearest integer to 128 m, 91..181
};

// x taken apart without a branch on m: with the bits of sqrt(2)/2 subtracted
// from x's, the exponent field of the difference is the exponent that brings m
// into [sqrt(2)/2, sqrt 2). x is positive and finite.
LogReduction ReduceLog(double x) {
    std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    int shift = 0;
    if (bits >> 52 == 0) { // subnormal: make it normal first
        bits = std::bit_cast<std::uint64_t>(x * kTwoTo52);
        shift = 52;
    }
    constexpr std::uint64_t kHalfRootTwoBits = 0x3FE6A09E667F3BCD;
    const std::int64_t offset = static_cast<std::int64_t>(bits - kHalfRootTwoBits);
    const int exponent = static_cast<int>(offset >> 52);
    const double m = std::bit_cast<double>(bits - (static_cast<std::uint64_t>(exponent) << 52));
    return {m, exponent - shift, static_cast<int>(m * 128 + 0.5)};
}

// log(x) = e*ln 2 + log(1/c) + log(1 + z) for x = 2^e * m as ReduceLog takes
// it apart, m within 1/256 of j/128, c the table's reciprocal of j/128
// and z = m*c - 1 exact in double-double, |z| < 2^-7.4. log(1+z) is its series
// to z^14 (truncation below 2^-107 relative; z^8 on in doubles). c = 1 for m
// near 1, so that log x for x near 1 is log(1+z) alone. The relative error is
// below 2^-100. x is positive and finite.
DoubleDouble LogKernel(double x) {
    const LogReduction reduced = ReduceLog(x);
    const double m = reduced.m;
    const int exponent = reduced.exponent;
    const LogTableEntry& entry = kLogTable[reduced.j - kLogTableFirst];
    const DoubleDouble product = TwoProduct(m, entry.reciprocal);
    const DoubleDouble z = TwoSum(product.hi - 1, product.lo);
    const DoubleDouble log1p = Multiply(Series(kLog1pSeries, 7, 13, z), z);
    const double e = exponent;
    const DoubleDouble eLn2 =
        Add(TwoSum(e * kLn2Parts[0], 0), Add(TwoProduct(e, kLn2Parts[1]), e * kLn2Parts[2]));
    return Add(Add(eLn2, entry.minusLog), log1p);
}

// The quick evaluations' relative error bounds, with a margin over the sums of
// the rounding errors noted at each (2^-66 for exp, 2^-66 for log).
constexpr double kQuickExpError = 0x1p-63;
constexpr double kQuickLogError = 0x1p-65;

// hi + lo rounded, if every value within `bound` of hi + lo rounds alike. The
// pair need not be normalised: for |lo| below 2^-15 |hi| the roundings of
// lo + bound and lo - bound, below 2^-68 |hi|, stay inside the bounds' margins.
bool Decided(double hi, double lo, double bound, double* result) {
    const double up = hi + (lo + bound);
    if (up != hi + (lo - bound)) return false;
    *result = up;
    return true;
}

// exp(x) as ExpKernel takes it apart, with the series in doubles: exp(r) - 1 =
// r + q, q = r^2 (1/2 + r/6 + ... + r^5/720), truncation below 2^-71, rounding
// below 2^-70; r's low part l enters as exp(r + l) = exp(r)(1 + l) (its square
// below 2^-80). `error` is the relative error x brings with it. Gives up near
// overflow and underflow.
bool QuickExp(DoubleDouble x, double error, double* result) {
    constexpr double kRoundingShift = 1.5 * kTwoTo52;
    const double k = (x.hi * k128OverLn2 + kRoundingShift) - kRoundingShift;
    const int n = static_cast<int>(k);
    const int exponent = n >> 7;
    if (exponent < -1020 || exponent > 1022) return false;
    const double head = x.hi - k * kLn2Over128Parts[0];
    const double middle = k * kLn2Over128Parts[1];
    const double r = head - middle;
    const double rLow = ((head - r) - middle) + (x.lo - k * kLn2Over128Parts[2]);
    // By Estrin's scheme: shorter chains of dependent operations than Horner's.
    const auto term = [](int k) { return kExpSeries[k].hi; };
    const double r2 = r * r;
    const double q = r2 * ((term(2) + r * term(3)) + r2 * ((term(4) + r * term(5)) + r2 * term(6)));
    // T = 2^(j/128) = tHigh + tLow, tHigh of 26 bits, so that tHigh * rHigh is
    // exact; the rest is below 2^-17 of the result. |r| < 1, so the sum needs
    // no more than FastTwoSum.
    const DoubleDouble t = kQuickExp2Table[n & 127];
    const double rHigh = Truncated(r, 27);
    const DoubleDouble sum = FastTwoSum(t.hi, t.hi * rHigh);
    const double low =
        sum.lo + (t.hi * (r - rHigh) + t.lo * (1 + r) + (t.hi + t.lo) * (q + rLow * (1 + r + q)));
    const double scale = PowerOfTwo(exponent);
    double value;
    if (!Decided(sum.hi, low, sum.hi * (kQuickExpError + error), &value)) return false;
    *result = value * scale;
    return true;
}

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
// below 2^-25 t^2. Every rounding falls on terms below 2^-16 of the result:
// the relative error is below 2^-66. The sum is left as hi + lo with |lo|
// below 2^-15 |hi|, not normalised: Decided and the callers' products need no
// more, and the last exact sum would lengthen the chain of dependent
// operations. x is positive and finite.
DoubleDouble QuickLog(double x) {
    const LogReduction reduced = ReduceLog(x);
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

// exp(w) for a double-double w whose relative error is below `error`, with
// overflow and underflow.
double ExpOf(DoubleDouble w, double error) {
    if (w.hi > kExpOverflowBound) return kInfinity;
    if (w.hi < kExpUnderflowBound) return 0;
    double quick;
    if (QuickExp(w, error, &quick)) return quick;
    const Scaled result = ExpKernel(w);
    return RoundScaled(result.value, result.exponent);
}

bool IsInteger(double y) {
    const double magnitude = y < 0 ? -y : y;
    return magnitude >= kTwoTo52 || (magnitude + kTwoTo52) - kTwoTo52 == magnitude;
}

bool IsOddInteger(double y) {
    const double magnitude = y < 0 ? -y : y;
    return magnitude < kTwoTo53 && IsInteger(y) && (static_cast<std::uint64_t>(magnitude) & 1) == 1;
}

} // namespace

double Exp(double x) {
    if (x != x) return x + x;
    return ExpOf({x, 0}, 0);
}

// 10^x = exp(x * ln 10), the product kept in double-double.
double Exp10(double x) {
    if (x != x) return x + x;
    if (x > 310) return kInfinity;
    if (x < -330) return 0;
    return ExpOf(Multiply(kLn10, x), 0);
}

double Log(double x) {
    if (x != x) return x + x;
    if (x < 0) return kInvalid;
    if (x == 0) return -kInfinity;
    if (x == kInfinity) return x;
    const DoubleDouble quick = QuickLog(x);
    double result;
    if (Decided(quick.hi, quick.lo, quick.hi * kQuickLogError, &result)) return result;
    return LogKernel(x).hi;
}

double Log10(double x) {
    if (x != x) return x + x;
    if (x < 0) return kInvalid;
    if (x == 0) return -kInfinity;
    if (x == kInfinity) return x;
    // The quick log times 1/ln 10 with one exact product of 26-bit parts; the
    // rest, below 2^-25 of the result, adds an error below 2^-77.
    const DoubleDouble log = QuickLog(x);
    const double logHigh = Truncated(log.hi, 27);
    const DoubleDouble quick = FastTwoSum(logHigh * kInvLn10Halves.hi,
                                          (log.hi - logHigh) * kInvLn10Halves.hi +
                                              (log.hi * kInvLn10Halves.lo + log.lo * kInvLn10.hi));
    double result;
    if (Decided(quick.hi, quick.lo, quick.hi * kQuickLogError, &result)) return result;
    return Multiply(LogKernel(x), kInvLn10).hi;
}

// x^y = exp(y * log|x|) with the sign of x for odd integer y; the special
// operands as in C99 Annex F.
double Pow(double x, double y) {
    if (y == 0 || x == 1) return 1;
    if (x != x || y != y) return x + y;
    const double magnitude = x < 0 ? -x : x;
    const bool odd = IsOddInteger(y);
    if (y == kInfinity || y == -kInfinity) {
        if (magnitude == 1) return 1;
        return (magnitude < 1) == (y < 0) ? kInfinity : 0;
    }
    if (magnitude == 0) {
        const double result = y < 0 ? 1 / magnitude : 0.0;
        return odd && x < 0 ? -result : result;
    }
    if (magnitude == kInfinity) {
        const double result = y < 0 ? 0.0 : kInfinity;
        return odd && x < 0 ? -result : result;
    }
    if (x < 0 && !IsInteger(y)) return kInvalid;
    if (magnitude == 1) return odd && x < 0 ? -1 : 1; // x = -1, where log|x| is 0
    // A first estimate keeps the exact product away from overflow.
    const DoubleDouble quickLog = QuickLog(magnitude);
    const double estimate = quickLog.hi * y;
    double result;
    if (estimate > kExpOverflowBound) {
        result = kInfinity;
    } else if (estimate < kExpUnderflowBound) {
        result = 0;
    } else {
        // The error of the quick log, absolute in y*log|x|, is relative in exp.
        const DoubleDouble w = Multiply(quickLog, y);
        const double error = (w.hi < 0 ? -w.hi : w.hi) * kQuickLogError;
        if (!QuickExp(w, error, &result)) result = ExpOf(Multiply(LogKernel(magnitude), y), 0);
    }
    return odd && x < 0 ? -result : result;
}

} // namespace elementary
