#include "Wide.h"

#include "DoubleDouble.h"
#include "Limbs.h"

#include <bit>
#include <cmath>
#include <initializer_list>

namespace elementary {
namespace {

// The limbs of v (most significant first) shifted right by `shift` bits into
// `count` limbs, the bits past them dropped.
template <int count>
void ShiftedRight(const std::uint64_t* v, int length, int shift, std::uint64_t* out) {
    const int limbs = shift / 64, bits = shift % 64;
    for (int i = 0; i < count; ++i) {
        const int source = i - limbs;
        const std::uint64_t here = source >= 0 && source < length ? v[source] : 0;
        const std::uint64_t before = source >= 1 && source - 1 < length ? v[source - 1] : 0;
        out[i] = bits == 0 ? here : here >> bits | before << (64 - bits);
    }
}

// Shifts the limbs left until the top bit is set; the shift, or -1 if all are 0.
template <int count> int Normalize(std::uint64_t* v) {
    int shift = 0;
    while (v[0] == 0) {
        for (int i = 0; i + 1 < count; ++i)
            v[i] = v[i + 1];
        v[count - 1] = 0;
        shift += 64;
        if (shift >= 64 * count) return -1;
    }
    const int bits = std::countl_zero(v[0]);
    if (bits > 0) {
        for (int i = 0; i + 1 < count; ++i)
            v[i] = v[i] << bits | v[i + 1] >> (64 - bits);
        v[count - 1] <<= bits;
    }
    return shift + bits;
}

Wide FromSignificand(std::uint64_t significand, int exponent, bool negative) {
    if (significand == 0) return kWideZero;
    const int zeros = std::countl_zero(significand);
    return {{significand << zeros, 0, 0, 0}, exponent + 64 - zeros, negative};
}

// x * 2^k for any k, exact while the result is a normal double.
double TimesPowerOfTwo(double x, int k) {
    while (k > 1000) {
        x *= PowerOfTwo(1000);
        k -= 1000;
    }
    while (k < -1000) {
        x *= PowerOfTwo(-1000);
        k += 1000;
    }
    return x * PowerOfTwo(k);
}

// n * 2^q for n <= 2^53 and q >= -1074, rounded only by overflow.
double Assemble(std::uint64_t n, int q, bool negative) {
    const double count = static_cast<double>(n);
    const double value =
        q >= -1022 ? count * PowerOfTwo(q) : count * PowerOfTwo(q + 64) * PowerOfTwo(-64);
    return negative ? -value : value;
}

// v taken apart at the last place of its double: v = (n + f) 2^q, n the whole
// units, f from 0 to 1 as the round bit and the bits after it (`rest`).
struct Places {
    std::uint64_t n;
    int q;
    bool round;
    std::uint64_t rest[5];
    bool overflow, tiny;
};

Places PlacesOf(const Wide& v) {
    Places places = {};
    const int e = v.exponent;
    if (e > 1024) {
        places.overflow = true;
        return places;
    }
    const int kept = e >= -1021 ? 53 : e + 1074;
    if (kept < -1) {
        places.tiny = true;
        places.q = -1074;
        return places;
    }
    // A value below half of 2^-1074 is 0.0m in units of 2^-1074.
    const int start = kept < 0 ? 1 : 0;
    const int units = kept < 0 ? 0 : kept;
    places.q = e - units - start;
    std::uint64_t bits[5];
    ShiftedRight<5>(v.m, 4, start, bits);
    places.n = units == 0 ? 0 : bits[0] >> (64 - units);
    places.round = (bits[0] >> (63 - units)) & 1;
    // The bits after the round bit, at the top.
    std::uint64_t shifted[6] = {bits[0], bits[1], bits[2], bits[3], bits[4], 0};
    const int drop = units + 1;
    for (int i = 0; i < 5; ++i)
        places.rest[i] =
            shifted[i] << drop | (drop == 64 ? shifted[i + 1] : shifted[i + 1] >> (64 - drop));
    return places;
}

// Whether the leading `count` bits of the limbs all equal `bit`.
bool LeadingBitsAre(const std::uint64_t* v, int count, bool bit) {
    const std::uint64_t all = bit ? ~std::uint64_t{0} : 0;
    for (int i = 0; count > 0 && i < 5; ++i, count -= 64) {
        const std::uint64_t mask = count >= 64 ? ~std::uint64_t{0} : ~(~std::uint64_t{0} >> count);
        if ((v[i] & mask) != (all & mask)) return false;
    }
    // Past the 320 bits held, v's own bits are zeros.
    return count <= 0 || !bit;
}

// A column sum of products: low + high 2^64 + top 2^128.
struct Accumulator {
    std::uint64_t low, high, top;
};

void AddProduct(Accumulator* sum, std::uint64_t a, std::uint64_t b) {
    const Limbs product = MultiplyLimbs(a, b);
    const std::uint64_t low = sum->low + product.low;
    const std::uint64_t high = sum->high + product.high;
    const std::uint64_t carried = high + (low < product.low);
    sum->top += (high < product.high) + (carried < high);
    sum->low = low;
    sum->high = carried;
}

} // namespace

Wide FromDouble(double x) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    const int biased = static_cast<int>(bits >> 52 & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const bool negative = bits >> 63;
    if (biased == 0) return FromSignificand(fraction, -1074, negative);
    return FromSignificand(fraction | std::uint64_t{1} << 52, biased - 1075, negative);
}

Wide FromInteger(std::uint64_t n) {
    return FromSignificand(n, 0, false);
}

double Estimate(const Wide& v) {
    const double value = TimesPowerOfTwo(static_cast<double>(v.m[0]), v.exponent - 64);
    return v.negative ? -value : value;
}

bool IsZero(const Wide& v) {
    return v.m[0] == 0;
}

Wide Negate(Wide v) {
    v.negative = !v.negative;
    return v;
}

Wide Scaled(Wide v, int k) {
    v.exponent += k;
    return v;
}

int CompareMagnitudes(const Wide& a, const Wide& b) {
    if (IsZero(a) || IsZero(b)) return IsZero(a) ? (IsZero(b) ? 0 : -1) : 1;
    if (a.exponent != b.exponent) return a.exponent < b.exponent ? -1 : 1;
    for (int i = 0; i < 4; ++i) {
        if (a.m[i] != b.m[i]) return a.m[i] < b.m[i] ? -1 : 1;
    }
    return 0;
}

Wide Add(const Wide& a, const Wide& b) {
    if (IsZero(b)) return a;
    if (IsZero(a)) return b;
    const bool swap = CompareMagnitudes(a, b) < 0;
    const Wide& large = swap ? b : a;
    const Wide& small = swap ? a : b;
    std::uint64_t x[5] = {large.m[0], large.m[1], large.m[2], large.m[3], 0};
    std::uint64_t y[5];
    ShiftedRight<5>(small.m, 4, large.exponent - small.exponent, y);
    int exponent = large.exponent;
    if (large.negative == small.negative) {
        std::uint64_t carry = 0;
        for (int i = 4; i >= 0; --i) {
            const std::uint64_t sum = x[i] + y[i];
            const std::uint64_t next = sum < x[i];
            x[i] = sum + carry;
            carry = next + (x[i] < carry);
        }
        if (carry) {
            for (int i = 4; i > 0; --i)
                x[i] = x[i] >> 1 | x[i - 1] << 63;
            x[0] = x[0] >> 1 | std::uint64_t{1} << 63;
            exponent += 1;
        }
    } else {
        std::uint64_t borrow = 0;
        for (int i = 4; i >= 0; --i) {
            const std::uint64_t difference = x[i] - y[i];
            const std::uint64_t next = x[i] < y[i];
            x[i] = difference - borrow;
            borrow = next + (difference < borrow);
        }
        const int shift = Normalize<5>(x);
        if (shift < 0) return kWideZero;
        exponent -= shift;
    }
    return {{x[0], x[1], x[2], x[3]}, exponent, large.negative};
}

Wide Subtract(const Wide& a, const Wide& b) {
    return Add(a, Negate(b));
}

// The product by columns from the third lowest up: the two lowest columns'
// three products (below 2^-382 of the result) are left out.
Wide Multiply(const Wide& a, const Wide& b) {
    if (IsZero(a) || IsZero(b)) return kWideZero;
    // Little-endian limbs and columns.
    const std::uint64_t x[4] = {a.m[3], a.m[2], a.m[1], a.m[0]};
    const std::uint64_t y[4] = {b.m[3], b.m[2], b.m[1], b.m[0]};
    Accumulator sum = {0, 0, 0};
    const auto column = [&](int k, std::initializer_list<int> rows) {
        for (int i : rows)
            AddProduct(&sum, x[i], y[k - i]);
        const std::uint64_t limb = sum.low;
        sum = {sum.high, sum.top, 0};
        return limb;
    };
    std::uint64_t p[8];
    p[2] = column(2, {0, 1, 2});
    p[3] = column(3, {0, 1, 2, 3});
    p[4] = column(4, {1, 2, 3});
    p[5] = column(5, {2, 3});
    p[6] = column(6, {3});
    p[7] = sum.low;
    std::uint64_t top[5] = {p[7], p[6], p[5], p[4], p[3]};
    int exponent = a.exponent + b.exponent;
    if (top[0] >> 63 == 0) {
        for (int i = 0; i < 4; ++i)
            top[i] = top[i] << 1 | top[i + 1] >> 63;
        exponent -= 1;
    }
    return {{top[0], top[1], top[2], top[3]}, exponent, a.negative != b.negative};
}

// y <- y + y(1 - d y): the relative error e becomes e^2 plus the roundings,
// 2^-52 -> 2^-104 -> 2^-208 -> below 2^-253 (1 - d y is exact).
Wide Reciprocal(const Wide& d) {
    Wide mantissa = d;
    mantissa.exponent = 0;
    mantissa.negative = false;
    const double leading = static_cast<double>(d.m[0] >> 11) * PowerOfTwo(-53);
    Wide y = FromDouble(1 / leading);
    for (int step = 0; step < 3; ++step) {
        const Wide error = Subtract(kWideOne, Multiply(mantissa, y));
        y = Add(y, Multiply(y, error));
    }
    y.exponent -= d.exponent;
    y.negative = d.negative;
    return y;
}

Wide Divide(const Wide& a, const Wide& d) {
    return Multiply(a, Reciprocal(d));
}

// For t = a's significand (or half of it), from 1/4 to 1: z <- z + z(1 - t z^2)/2,
// the relative error e becoming 3e^2/2 plus the roundings: 2^-52 -> 2^-103 ->
// 2^-205 -> below 2^-252; then sqrt(t) = t z.
Wide SquareRoot(const Wide& a) {
    if (IsZero(a)) return a;
    const bool odd = a.exponent & 1;
    Wide t = a;
    t.exponent = odd ? -1 : 0;
    Wide z = FromDouble(1 / std::sqrt(Estimate(t)));
    for (int step = 0; step < 3; ++step) {
        const Wide error = Subtract(kWideOne, Multiply(t, Multiply(z, z)));
        z = Add(z, Scaled(Multiply(z, error), -1));
    }
    Wide root = Multiply(t, z);
    root.exponent += (a.exponent + odd) / 2;
    return root;
}

Wide Polynomial(const Wide* coefficients, int last, const Wide& x) {
    Wide sum = coefficients[last];
    for (int k = last - 1; k >= 0; --k)
        sum = Add(coefficients[k], Multiply(sum, x));
    return sum;
}

bool RoundDecided(const Wide& v, int errorBits, double* nearest) {
    if (IsZero(v)) {
        *nearest = v.negative ? -0.0 : 0.0;
        return true;
    }
    const Places places = PlacesOf(v);
    if (places.overflow || places.tiny) {
        const double value = places.overflow ? HUGE_VAL : 0.0;
        *nearest = v.negative ? -value : value;
        return true;
    }
    const bool restZero = LeadingBitsAre(places.rest, 320, false);
    const bool up = places.round && (!restZero || (places.n & 1));
    *nearest = Assemble(places.n + up, places.q, v.negative);
    // Within 2^-errorBits |v| < 2^(units - errorBits) units of the last place
    // of a midpoint only if the bits after the round bit, to that depth, all
    // say so.
    const int units = static_cast<int>(64 - std::countl_zero(places.n));
    const int depth = errorBits - (v.exponent - places.q) - 1;
    (void)units;
    return !LeadingBitsAre(places.rest, depth, !places.round);
}

double Rounded(const Wide& v) {
    double nearest;
    RoundDecided(v, 0, &nearest);
    return nearest;
}

double RoundedSquareRoot(const Wide& a) {
    const Wide root = SquareRoot(a);
    double result;
    if (RoundDecided(root, 248, &result)) return result;
    const Wide midpoint = NearestMidpoint(root);
    const int side = CompareMagnitudes(a, Multiply(midpoint, midpoint));
    if (side == 0) return Rounded(midpoint);
    // Just above or below the midpoint, by far less than any double's distance from it.
    const Wide nudge = Scaled(midpoint, -200);
    return Rounded(side > 0 ? Add(midpoint, nudge) : Subtract(midpoint, nudge));
}

Wide NearestMidpoint(const Wide& v) {
    const Places places = PlacesOf(v);
    Wide midpoint = Scaled(FromInteger(2 * places.n + 1), places.q - 1);
    midpoint.negative = v.negative;
    return midpoint;
}

} // namespace elementary
