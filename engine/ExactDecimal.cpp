#include "kalvo/ExactDecimal.h"

#include "AddUnitAt.h"

#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <strings.h>

// The exact decimal value is worked out whole in base 10^9: the significand
// times 2^e, or for a negative e times 5^-e with the point -e places further
// left. No tables, a few hundred bytes of code, at some microseconds for the
// extreme values.
ExactDigits LeadingExactDigits(double value) {
    constexpr std::uint32_t kLimbBase = 1000000000;
    constexpr int kLimbDigits = 9;
    constexpr int kMostLimbs = 90; // 2^53 * 5^1074 has 767 digits
    constexpr int kTwoStep = 29;   // limb * 2^29 fits in 64 bits
    constexpr int kFiveStep = 12;  // and limb * 5^12
    constexpr std::uint32_t kFiveToStep = 244140625;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    const int biased = static_cast<int>(bits >> 52 & 0x7FF);
    std::uint64_t significand = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased != 0) significand |= std::uint64_t{1} << 52;
    int binaryExponent = (biased != 0 ? biased : 1) - 1075;

    std::uint32_t limbs[kMostLimbs]; // least significant first
    int count = 0;
    for (; significand != 0; significand /= kLimbBase)
        limbs[count++] = static_cast<std::uint32_t>(significand % kLimbBase);
    auto multiply = [&](std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (int i = 0; i < count; ++i) {
            const std::uint64_t product = std::uint64_t{limbs[i]} * factor + carry;
            limbs[i] = static_cast<std::uint32_t>(product % kLimbBase);
            carry = product / kLimbBase;
        }
        for (; carry != 0; carry /= kLimbBase)
            limbs[count++] = static_cast<std::uint32_t>(carry % kLimbBase);
    };
    int pointShift = 0; // the value is the integer in limbs times 10^-pointShift
    for (; binaryExponent >= kTwoStep; binaryExponent -= kTwoStep)
        multiply(std::uint32_t{1} << kTwoStep);
    if (binaryExponent > 0) multiply(std::uint32_t{1} << binaryExponent);
    for (; binaryExponent <= -kFiveStep; binaryExponent += kFiveStep, pointShift += kFiveStep)
        multiply(kFiveToStep);
    if (binaryExponent < 0) {
        std::uint32_t factor = 1;
        for (int k = binaryExponent; k < 0; ++k)
            factor *= 5;
        multiply(factor);
        pointShift -= binaryExponent;
    }

    // The digits from the most significant limb down.
    ExactDigits digits{};
    int written = 0;
    int total = 0;
    for (int i = count - 1; i >= 0; --i) {
        char limb[kLimbDigits];
        std::uint32_t rest = limbs[i];
        for (int k = kLimbDigits - 1; k >= 0; --k, rest /= 10)
            limb[k] = static_cast<char>('0' + rest % 10);
        int from = 0;
        if (i == count - 1)
            while (from < kLimbDigits - 1 && limb[from] == '0')
                ++from;
        total += kLimbDigits - from;
        for (; from < kLimbDigits; ++from) {
            if (written < ExactDigits::kCount)
                digits.d[written++] = limb[from];
            else if (limb[from] != '0')
                digits.beyond = true;
        }
    }
    for (; written < ExactDigits::kCount; ++written)
        digits.d[written] = '0';
    digits.exponent = total - 1 - pointShift;
    return digits;
}

namespace {

// Whether the digits read back as `magnitude`.
bool ReadsBackAs(const ShortestDigits& digits, double magnitude) {
    char text[32];
    char* out = text;
    *out++ = digits.d[0];
    *out++ = '.';
    std::memcpy(out, digits.d + 1, digits.count - 1);
    out += digits.count - 1;
    *out++ = 'e';
    out = std::to_chars(out, text + sizeof text, digits.exponent).ptr;
    double read = 0;
    ReadDecimal(text, out, read);
    return read == magnitude;
}

} // namespace

// Of the two n-digit neighbours of the exact value, the nearer (ties to even)
// is taken if it reads back, else the farther, else n + 1 digits are tried:
// the farther counts where the gaps to the neighbouring doubles differ, at a
// power of two. The nearest 17 digits always read back.
ShortestDigits ShortestExactDigits(double value) {
    constexpr int kMostDigits = 17;
    const double magnitude = std::fabs(value);
    const ExactDigits exact = LeadingExactDigits(value);
    for (int count = 1;; ++count) {
        ShortestDigits down{};
        std::memcpy(down.d, exact.d, count);
        down.count = count;
        down.exponent = exact.exponent;
        const char next = exact.d[count];
        bool rest = exact.beyond;
        for (int k = count + 1; k < ExactDigits::kCount; ++k)
            rest = rest || exact.d[k] != '0';
        if (next == '0' && !rest) return down; // exact
        ShortestDigits up = down;
        AddUnitAt(up, count - 1);
        const bool odd = (down.d[count - 1] - '0') % 2 != 0;
        const bool upNearer = next > '5' || (next == '5' && (rest || odd));
        const ShortestDigits& nearer = upNearer ? up : down;
        const ShortestDigits& farther = upNearer ? down : up;
        if (count == kMostDigits || ReadsBackAs(nearer, magnitude)) return nearer;
        if (ReadsBackAs(farther, magnitude)) return farther;
    }
}

std::from_chars_result ReadDecimal(const char* first, const char* last, double& value) {
    constexpr std::size_t kLongest = 64;
    const std::size_t length = static_cast<std::size_t>(last - first);
    if (length > kLongest) return {first, std::errc::invalid_argument};
    char text[kLongest + 1];
    std::memcpy(text, first, length);
    text[length] = '\0';
    const char* p = text + (text[0] == '-');
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const bool number = isDigit(p[0]) || (p[0] == '.' && isDigit(p[1]));
    if (!number && strncasecmp(p, "inf", 3) != 0 && strncasecmp(p, "nan", 3) != 0)
        return {first, std::errc::invalid_argument};   // blanks, '+' and the like
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) { // strtod would read on in hexadecimal
        value = p != text ? -0.0 : 0.0;
        return {first + (p - text) + 1, std::errc()};
    }
    char* end = nullptr;
    errno = 0;
    const double read = std::strtod(text, &end);
    const char* const stop = first + (end - text);
    if (errno == ERANGE && (std::isinf(read) || read == 0))
        return {stop, std::errc::result_out_of_range};
    value = read;
    return {stop, std::errc()};
}
