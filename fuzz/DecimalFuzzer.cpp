// libFuzzer target: the decimals of the page's build (kalvo/ExactDecimal.h),
// which reads the numbers of the memory the page keeps and writes them, and
// the display's and the tape's digits, against the C++ library's from_chars
// and to_chars. The input is a text to read and, in its first 8 bytes, a
// double's bits to write.
#include "kalvo/ExactDecimal.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace {

void Check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "kalvo decimal fuzz: %s\n", what);
    std::abort();
}

bool SameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Texts of up to 64 characters read as from_chars reads them; longer ones
// are refused.
void CheckReading(const char* first, const char* last) {
    double expected = 1.5, read = 1.5;
    const auto want = std::from_chars(first, last, expected);
    const auto got = ReadDecimal(first, last, read);
    if (last - first > 64) {
        Check(got.ec == std::errc::invalid_argument && got.ptr == first && read == 1.5,
              "a long text taken");
        return;
    }
    Check(got.ec == want.ec, "another error than from_chars's");
    if (want.ec == std::errc::invalid_argument) return;
    Check(got.ptr == want.ptr, "read to another place than from_chars");
    if (want.ec == std::errc())
        Check(SameBits(read, expected) || (std::isnan(read) && std::isnan(expected)),
              "another value than from_chars's");
}

// The shortest digits are to_chars's; the leading 18 and whether any digit
// follows them are the exact value's (to_chars's with more digits than any
// double has).
void CheckDigits(double value) {
    if (!std::isfinite(value) || value == 0) return;
    char text[1024];
    auto written =
        std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific);
    *written.ptr = '\0';
    std::string mantissa(text, std::strchr(text, 'e'));
    mantissa.erase(std::remove(mantissa.begin(), mantissa.end(), '.'), mantissa.end());
    const ShortestDigits shortest = ShortestExactDigits(value);
    Check(std::string(shortest.d, shortest.count) == mantissa &&
              shortest.exponent == std::atoi(std::strchr(text, 'e') + 1),
          "shortest digits other than to_chars's");

    constexpr int kMoreThanAnyDouble = 800;
    written = std::to_chars(text, text + sizeof text - 1, std::fabs(value),
                            std::chars_format::scientific, kMoreThanAnyDouble);
    Check(written.ec == std::errc(), "to_chars could not write the exact digits");
    *written.ptr = '\0';
    std::string digits(text, std::strchr(text, 'e'));
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    const ExactDigits leading = LeadingExactDigits(value);
    Check(std::string(leading.d, ExactDigits::kCount) == digits.substr(0, ExactDigits::kCount) &&
              leading.exponent == std::atoi(std::strchr(text, 'e') + 1) &&
              leading.beyond ==
                  (digits.find_first_not_of('0', ExactDigits::kCount) != std::string::npos),
          "leading digits other than the exact value's");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    CheckReading(text, text + size);
    if (size >= sizeof(std::uint64_t)) {
        std::uint64_t bits;
        std::memcpy(&bits, data, sizeof bits);
        CheckDigits(std::bit_cast<double>(bits));
    }
    return 0;
}
