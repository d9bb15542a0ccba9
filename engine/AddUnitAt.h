#pragma once

// Adds one unit at decimal digit `last` of `digits` (its `d` the digits as
// characters, its `exponent` that of the first), carrying; a carry past the
// first digit (or a `last` of -1) leaves 1 followed by zeros, one decimal
// place higher.
template <class DecimalDigits> void AddUnitAt(DecimalDigits& digits, int last) {
    int k = last;
    for (; k >= 0 && digits.d[k] == '9'; --k)
        digits.d[k] = '0';
    if (k >= 0) {
        ++digits.d[k];
    } else {
        digits.d[0] = '1';
        ++digits.exponent;
    }
}
