// A double's decimal digits from its exact value, and a double read from its
// digits, for the builds that leave out to_chars's and from_chars's tables
// (KALVO_COMPACT_DIGITS): the WebAssembly page, where they would be most of
// what it loads.
#pragma once

#include <charconv>

// |value| (finite, non-zero) as d[0].d[1]...d[17]... x 10^exponent, cut after
// 18 significant digits; `beyond` says whether any digit after them is non-zero.
struct ExactDigits {
    static constexpr int kCount = 18;
    char d[kCount];
    int exponent;
    bool beyond;
};

ExactDigits LeadingExactDigits(double value);

// The fewest significant digits d[0].d[1]...d[count - 1] x 10^exponent that
// read back as |value| (finite, non-zero), the nearest such when there are
// several, ties to even: the digits of to_chars's shortest form.
struct ShortestDigits {
    char d[17];
    int count;
    int exponent;
};

ShortestDigits ShortestExactDigits(double value);

// Reads a double as from_chars does in its general format (an optional '-',
// digits with at most one point and an optional exponent, or inf, infinity,
// nan), correctly rounded, through libc's strtod, which weighs a fifth of
// from_chars. Out of range, leaving `value` as it was, when the value lies
// beyond the largest double or non-zero digits round to zero. Texts longer
// than 64 characters are refused as invalid.
std::from_chars_result ReadDecimal(const char* first, const char* last, double& value);
