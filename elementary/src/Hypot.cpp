// hypot: quickly in double-double, otherwise exactly.
#include "Binary64.h"
#include "DoubleDouble.h"
#include "Wide.h"
#include "kalvo/Elementary.h"

#include <cmath>

namespace elementary {

// sqrt(x^2 + y^2), +infinity if either is infinite. Quickly: with the squares
// and their sum s in double-double, scaled by a power of 2 away from overflow
// and underflow, r = sqrt(s.hi) and one Newton step, r + (s - r^2)/2r with r^2
// exact: within 2^-104 of the root (the step's square 2^-107, the sum's and
// quotient's roundings 2^-105), kept when a bound of 2^-100 cannot move the
// rounding and the result is not subnormal. Otherwise exactly: x^2 + y^2 in
// Wide is exact (at most 106 + 121 bits), and RoundedSquareRoot rounds its
// root, the exact and midpoint cases included.
double Hypot(double x, double y) {
    const double ax = Magnitude(x);
    const double ay = Magnitude(y);
    if (ax == kInfinity || ay == kInfinity) return kInfinity;
    if (x != x || y != y) return kInvalid;
    const double small = ay < ax ? ay : ax;
    const double large = ay < ax ? ax : ay;
    // Then the sum is large^2 (1 + 2^-120 at most), its root large.
    if (small < large * 0x1p-60 || small == 0) return large;
    const int scale = large > 0x1p500 ? -600 : large < 0x1p-500 ? 600 : 0;
    const double factor = PowerOfTwo(scale);
    const double a = large * factor;
    const double b = small * factor;
    const DoubleDouble a2 = Square(a), b2 = Square(b);
    const DoubleDouble sum = FastTwoSum(a2.hi, b2.hi);
    const double sumLow = sum.lo + (a2.lo + b2.lo);
    const double r = std::sqrt(sum.hi);
    const DoubleDouble r2 = Square(r);
    const double step = (((sum.hi - r2.hi) - r2.lo) + sumLow) / (2 * r);
    double result;
    if (scale <= 0 && Decided(r, step, r * 0x1p-100, &result)) return result * PowerOfTwo(-scale);
    const Wide wideLarge = FromDouble(large), wideSmall = FromDouble(small);
    const Wide squares = Add(Multiply(wideLarge, wideLarge), Multiply(wideSmall, wideSmall));
    return RoundedSquareRoot(squares);
}

} // namespace elementary
