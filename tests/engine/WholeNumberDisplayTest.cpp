// Whole numbers below 2^53 are formatted straight from the integer: the texts
// must be those of the display rules in every format, worked out here from the
// integer's exact digits (rounded half away from zero at the last place shown).
#include "Operations.h"
#include "kalvo/CalcState.h"
#include "kalvo/Calculator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kFieldWidth = 20;
constexpr int kMaxText = kTextSize - 1;

std::string Padded(std::string text) {
    if (text.size() < kFieldWidth) text.resize(kFieldWidth, ' ');
    return text;
}

// What X (longest fixed text 20) or Y (31) shows for `value`.
std::string Expected(std::int64_t value, int precision, bool fixed, int maxFixed) {
    const std::string sign = value < 0 ? "-" : "";
    std::string digits = std::to_string(value < 0 ? -static_cast<std::uint64_t>(value)
                                                  : static_cast<std::uint64_t>(value));
    if (fixed) {
        std::string text = sign + digits;
        if (precision > 0) text += "." + std::string(precision, '0');
        if (static_cast<int>(text.size()) <= maxFixed) return Padded(text);
    }
    int exponent = static_cast<int>(digits.size()) - 1;
    const std::size_t kept = precision + 1;
    if (digits.size() > kept) {
        const bool up = digits[kept] >= '5';
        digits.resize(kept);
        for (int k = static_cast<int>(kept) - 1; up && k >= 0; --k) {
            if (digits[k] != '9') {
                ++digits[k];
                break;
            }
            digits[k] = '0';
            if (k == 0) {
                digits.insert(digits.begin(), '1');
                digits.pop_back();
                ++exponent;
            }
        }
    }
    digits.resize(kept, '0');
    std::string text = sign + digits.substr(0, 1);
    if (precision > 0) text += "." + digits.substr(1);
    const std::string magnitude = std::to_string(exponent);
    return Padded(text + "e+" + std::string(3 - magnitude.size(), '0') + magnitude);
}

std::vector<std::int64_t> Wholes() {
    std::vector<std::int64_t> values;
    for (std::int64_t v = 0; v <= 1200; ++v)
        values.push_back(v);
    for (std::int64_t power = 10; power <= 1000000000000000; power *= 10)
        for (std::int64_t offset : {-1, 0, 1, 4, 5, 6}) {
            values.push_back(power + offset);
            values.push_back(power / 2 * 10 - 1 + offset); // ties and carries: 4999..., 5000...
            values.push_back(power * 9 + power / 10 * 9 + offset);
        }
    constexpr std::int64_t kLargest = (std::int64_t{1} << 53) - 1;
    for (std::int64_t v :
         {kLargest, kLargest - 1, std::int64_t{999999999999999}, std::int64_t{1} << 52})
        values.push_back(v);
    std::uint64_t state = 20240607;
    for (int i = 0; i < 20000; ++i) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        values.push_back(static_cast<std::int64_t>((state >> 11) >> (state % 53)));
    }
    std::erase_if(values, [](std::int64_t v) { return v > kLargest; });
    const std::size_t count = values.size();
    for (std::size_t i = 0; i < count; ++i)
        values.push_back(-values[i]);
    return values;
}

TEST(WholeNumberDisplay, EveryFormat) {
    InitCalculator(nullptr);
    const std::vector<std::int64_t> values = Wholes();
    for (const bool fixed : {true, false}) {
        for (int precision = 0; precision <= 9; ++precision) {
            std::memcpy(calc.displayFormat, fixed ? "%-20. Lf" : "%-20. Le", 9);
            calc.displayFormat[5] = static_cast<char>('0' + precision);
            int failures = 0;
            for (const std::int64_t value : values) {
                calc.entering = false;
                calc.x = calc.y = static_cast<double>(value);
                RefreshDisplay(nullptr);
                const std::string x = Expected(value, precision, fixed, kFieldWidth);
                const std::string y = Expected(value, precision, fixed, kMaxText);
                if ((calc.xText != x || calc.yText != y) && ++failures <= 5) {
                    ADD_FAILURE() << value << " in " << calc.displayFormat << ": X \"" << calc.xText
                                  << "\" (expected \"" << x << "\"), Y \"" << calc.yText
                                  << "\" (expected \"" << y << "\")";
                }
            }
        }
    }
}

} // namespace
