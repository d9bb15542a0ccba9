#pragma once

#include <charconv>
#ifdef KALVO_COMPACT_DIGITS
#include "kalvo/ExactDecimal.h"
#endif

// from_chars for a double, in its general format; the builds without
// from_chars's tables read through ReadDecimal instead.
inline std::from_chars_result ReadDouble(const char* first, const char* last, double& value) {
#ifdef KALVO_COMPACT_DIGITS
    return ReadDecimal(first, last, value);
#else
    return std::from_chars(first, last, value);
#endif
}
