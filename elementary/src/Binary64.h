#pragma once
// The special values and sign handling every function shares.

#include <bit>
#include <cstdint>
#include <limits>

namespace elementary {

inline constexpr double kInfinity = std::numeric_limits<double>::infinity();
// The one NaN every function returns, for an invalid operand and for a NaN
// operand alike: the quiet NaN with the sign bit set.
inline constexpr double kInvalid = std::bit_cast<double>(std::uint64_t{0xFFF8000000000000});

// Below this sin x, tan x, asin x and atan x round to x, and cos x to 1
// (their next terms are below 2^-55 |x|).
inline constexpr double kTinyAngle = 0x1p-27;

// |x|, with -0 giving +0.
constexpr double Magnitude(double x) {
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(x) & ~(std::uint64_t{1} << 63));
}

constexpr bool SignBit(double x) {
    return std::bit_cast<std::uint64_t>(x) >> 63;
}

// x's binary exponent less `lowest` (above -1022), as an unsigned number:
// below 2^k exactly when x is normal with an exponent from lowest to
// lowest + 2^k - 1, so that one test of the bitwise or of two such numbers
// checks two operands (zeros, subnormals, infinities and NaNs fall outside).
constexpr std::uint64_t ExponentAbove(double x, int lowest) {
    return (std::bit_cast<std::uint64_t>(x) << 1 >> 53) - static_cast<std::uint64_t>(1023 + lowest);
}

// -magnitude if sign's sign bit is set, else magnitude: the sign bit flipped
// by a mask rather than a branch, which random signs would often miss.
constexpr double WithSignOf(double magnitude, double sign) {
    constexpr std::uint64_t kSign = std::uint64_t{1} << 63;
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(magnitude) ^
                                 (std::bit_cast<std::uint64_t>(sign) & kSign));
}

} // namespace elementary
