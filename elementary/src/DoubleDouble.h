#pragma once
// Double-double arithmetic: a value held as the unevaluated sum hi + lo of two
// IEEE doubles with |lo| <= ulp(hi)/2, about 106 bits. Every operation is plain
// double arithmetic in a fixed order (the build forbids fused multiply-add), so
// its bits are the same on every platform. Relative error bounds are those of
// the classic algorithms (Dekker 1971, Knuth TAOCP 4.2.2): a few units of 2^-106.

#include <bit>
#include <cmath>
#include <cstdint>

namespace elementary {

struct DoubleDouble {
    double hi, lo;
};

// a + b exactly, for any a and b.
constexpr DoubleDouble TwoSum(double a, double b) {
    const double sum = a + b;
    const double bPart = sum - a;
    return {sum, (a - (sum - bPart)) + (b - bPart)};
}

// a + b exactly, when |a| >= |b| or a is 0.
constexpr DoubleDouble FastTwoSum(double a, double b) {
    const double sum = a + b;
    return {sum, b - (sum - a)};
}

// a * b exactly (Dekker's product through Veltkamp's split), for |a|, |b|
// below 2^995 and a product far from underflow.
constexpr DoubleDouble TwoProduct(double a, double b) {
    constexpr double kSplitter = 134217729.0; // 2^27 + 1
    const double aScaled = kSplitter * a;
    const double aHigh = aScaled - (aScaled - a);
    const double aLow = a - aHigh;
    const double bScaled = kSplitter * b;
    const double bHigh = bScaled - (bScaled - b);
    const double bLow = b - bHigh;
    const double product = a * b;
    const double error = ((aHigh * bHigh - product) + aHigh * bLow + aLow * bHigh) + aLow * bLow;
    return {product, error};
}

// v with its last `dropped` significand bits cleared: with dropped = 27, 26
// bits, whose products by other 26-bit values are exact.
constexpr double Truncated(double v, int dropped) {
    const std::uint64_t mask = ~((std::uint64_t{1} << dropped) - 1);
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(v) & mask);
}

// a * a exactly, as TwoProduct with a single split.
constexpr DoubleDouble Square(double a) {
    constexpr double kSplitter = 134217729.0; // 2^27 + 1
    const double scaled = kSplitter * a;
    const double high = scaled - (scaled - a);
    const double low = a - high;
    const double square = a * a;
    return {square, ((high * high - square) + 2 * high * low) + low * low};
}

constexpr DoubleDouble Add(DoubleDouble a, DoubleDouble b) {
    const DoubleDouble high = TwoSum(a.hi, b.hi);
    const DoubleDouble low = TwoSum(a.lo, b.lo);
    const DoubleDouble partial = FastTwoSum(high.hi, high.lo + low.hi);
    return FastTwoSum(partial.hi, partial.lo + low.lo);
}

constexpr DoubleDouble Add(DoubleDouble a, double b) {
    const DoubleDouble sum = TwoSum(a.hi, b);
    return FastTwoSum(sum.hi, sum.lo + a.lo);
}

constexpr DoubleDouble Negate(DoubleDouble a) {
    return {-a.hi, -a.lo};
}

constexpr DoubleDouble Multiply(DoubleDouble a, DoubleDouble b) {
    const DoubleDouble product = TwoProduct(a.hi, b.hi);
    return FastTwoSum(product.hi, product.lo + (a.hi * b.lo + a.lo * b.hi));
}

constexpr DoubleDouble Multiply(DoubleDouble a, double b) {
    const DoubleDouble product = TwoProduct(a.hi, b);
    return FastTwoSum(product.hi, product.lo + a.lo * b);
}

// a / b by three quotient digits, each from the remainder of the last.
constexpr DoubleDouble Divide(DoubleDouble a, DoubleDouble b) {
    const double q1 = a.hi / b.hi;
    DoubleDouble remainder = Add(a, Negate(Multiply(b, q1)));
    const double q2 = remainder.hi / b.hi;
    remainder = Add(remainder, Negate(Multiply(b, q2)));
    const double q3 = remainder.hi / b.hi;
    return Add(FastTwoSum(q1, q2), q3);
}

// The square root of a >= 0 with one Newton step on the double root:
// s + (a - s^2) / 2s, the square taken exactly (the double root may be one
// unit off, as some libraries round it twice: the step corrects it).
inline DoubleDouble SquareRoot(DoubleDouble a) {
    if (a.hi == 0) return a;
    const double root = std::sqrt(a.hi);
    const DoubleDouble square = TwoProduct(root, root);
    const double remainder = ((a.hi - square.hi) - square.lo) + a.lo;
    return FastTwoSum(root, remainder / (2 * root));
}

// Horner's scheme in x over series[0..last]: the terms from `split` up in
// plain doubles on x.hi (they are too small for their rounding to matter), the
// others in double-double.
constexpr DoubleDouble Series(const DoubleDouble* series, int split, int last, DoubleDouble x) {
    double tail = series[last].hi;
    for (int k = last - 1; k >= split; --k)
        tail = series[k].hi + x.hi * tail;
    DoubleDouble sum = {tail, 0};
    for (int k = split - 1; k >= 0; --k)
        sum = Add(series[k], Multiply(sum, x));
    return sum;
}

// hi + lo rounded, if every value within `bound` of hi + lo rounds alike: the
// quick phases' rounding test. The pair need not be normalised: for |lo| below
// 2^-12 |hi| and a bound below 2^-60 |hi|, the roundings of lo + bound and
// lo - bound are below 2^-65 |hi|, which each caller's bound leaves as margin
// over the error it covers.
constexpr bool Decided(double hi, double lo, double bound, double* result) {
    const double up = hi + (lo + bound);
    if (up != hi + (lo - bound)) return false;
    *result = up;
    return true;
}

// 2^exponent, for exponent from -1022 to 1023.
constexpr double PowerOfTwo(int exponent) {
    return std::bit_cast<double>(static_cast<std::uint64_t>(exponent + 1023) << 52);
}

} // namespace elementary
