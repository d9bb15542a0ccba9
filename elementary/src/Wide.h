#pragma once
// Binary floating point with a 256-bit significand, for the accurate phase of
// every function: (-1)^negative * 0.m * 2^exponent, m in four 64-bit limbs,
// most significant first, its top bit set unless the value is 0. The exponent
// is an int, so no intermediate overflows or underflows. Integer arithmetic
// only, so the bits are the same on every platform.
//
// Each operation truncates its exact result to 256 bits: Multiply, Reciprocal
// and SquareRoot have a relative error below kWideUnit = 2^-255 (Reciprocal
// and SquareRoot below 2^-250); Add an absolute error below 2^-255 of the
// larger operand, and none at all when the exact sum fits in 256 bits (as sums
// of values of up to 128 bits within 2^128 of each other do).

#include <cstdint>

namespace elementary {

struct Wide {
    std::uint64_t m[4];
    int exponent;
    bool negative;
};

inline constexpr Wide kWideZero = {{0, 0, 0, 0}, 0, false};
inline constexpr Wide kWideOne = {{std::uint64_t{1} << 63, 0, 0, 0}, 1, false};

// x exactly, for any finite x.
Wide FromDouble(double x);
// A 64-bit unsigned integer exactly.
Wide FromInteger(std::uint64_t n);
// The double nearest to v's leading 64 bits, for estimates (|v| from 2^-1000 to 2^1000).
double Estimate(const Wide& v);

bool IsZero(const Wide& v);
Wide Negate(Wide v);
// v * 2^k, exactly.
Wide Scaled(Wide v, int k);
Wide Add(const Wide& a, const Wide& b);
Wide Subtract(const Wide& a, const Wide& b);
Wide Multiply(const Wide& a, const Wide& b);
// 1/d and a/d by Newton's iteration from the double reciprocal, three steps.
Wide Reciprocal(const Wide& d);
Wide Divide(const Wide& a, const Wide& d);
// The root of a >= 0 by Newton's iteration on 1/sqrt from the double root.
Wide SquareRoot(const Wide& a);
// Horner's scheme: the sum of coefficients[k] * x^k, k = 0..last.
Wide Polynomial(const Wide* coefficients, int last, const Wide& x);

// v rounded to the nearest double, ties to even: infinity past the largest
// double, a subnormal rounded once from v. True when every value within
// 2^-errorBits |v| of v rounds alike (the rounding test); `nearest` is written
// either way.
bool RoundDecided(const Wide& v, int errorBits, double* nearest);
// v exact, rounded to the nearest double as RoundDecided rounds.
double Rounded(const Wide& v);
// The rounding boundary nearest to v: the midpoint of the two doubles around
// it, exact (at most 54 significant bits), as the rounding of v to half units
// in the last place of its binade (or of 2^-1074 for subnormals).
Wide NearestMidpoint(const Wide& v);
// The square root of an exact a >= 0, correctly rounded: where the root within
// 2^-250 cannot decide, the midpoint m nearest to it does, the root lying above
// m, at it or below it as m^2 (exact, at most 108 bits) is below a, equal to it
// or above it. No library square root is needed to be correctly rounded (some
// are not, x87 ones rounding twice).
double RoundedSquareRoot(const Wide& a);
// The sign of |a| - |b|: -1, 0 or 1.
int CompareMagnitudes(const Wide& a, const Wide& b);

} // namespace elementary
