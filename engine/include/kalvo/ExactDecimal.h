// A double's decimal digits from its exact value, for the builds that leave
// out to_chars's tables (KALVO_COMPACT_DIGITS): the WebAssembly page, where
// they would be most of what it loads.
#pragma once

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
