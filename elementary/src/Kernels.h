#pragma once
// The accurate phase's kernels, shared between the functions and open to the
// tests that check their error bounds. Each bound is derived at its definition.

#include "DoubleDouble.h"
#include "Wide.h"

namespace elementary {

// The quick kernels, for the tests of their bounds: pow's log x within 2^-67
// relative and 2^-77 absolute, the sum left unnormalised; the Taylor
// expansions of asin (v <= 15/16, in 1 - v past 1/2) and atan (v <= 1) from
// their tables within 2^-64.4 and 2^-64.5, as are asin(sqrt((1 - v)/2)) for
// 1/2 < v < 1, atan(small/large) for 0 < small <= large from 2^-256 to 2^256
// and atan(1/x) for 1 < x <= 2^60 (the root's and the quotients' low parts
// within the expansions' precondition); sin and cos within 2^-63.4, and tan
// within 2^-62.2, or false where the quick reduction's error could matter.
DoubleDouble QuickLog(double x);
// log x, or log10 x if `ten`, as the quick phase of log and log10 forms it
// (unnormalised) for x positive and finite, and the bound its rounding test
// uses, absolute.
struct BoundedValue {
    DoubleDouble value;
    double bound;
};
BoundedValue QuickLogValue(double x, bool ten);
DoubleDouble QuickAsinTaylor(double v);
DoubleDouble QuickAtanTaylor(double v);
DoubleDouble QuickHalfAngle(double v);
DoubleDouble QuickRatioAngle(double small, double large);
DoubleDouble QuickReciprocalAngle(double x);
struct SinCos;
bool QuickSinCos(double x, SinCos* values);
bool QuickTan(double x, DoubleDouble* value);
// hypot's quick root r + step, within 2^-75.8 of sqrt(x^2 + y^2), for |x|
// and |y| from 2^-256 to 2^256.
DoubleDouble QuickHypot(double x, double y);

// The bounds the accurate phase's rounding tests use: each a little above the
// kernel's derived bound (and checked by the tests against mpmath).
inline constexpr int kAccurateBits = 236;      // exp, 10^x, log, log10, sin, cos, tan
inline constexpr int kAccurateAngleBits = 233; // asin, acos, atan, atan2
inline constexpr int kAccuratePowBits = 228;

// exp(w) = 2^k (1 + a), for |w| < 2^11.
struct ExpReduced {
    int k;
    Wide a;
};
ExpReduced ExpWide(const Wide& w);
// log x for x > 0 finite, from an estimate within 2^-40 |log x| (or 2^-40 when
// |log x| < 1).
Wide LogWide(double x, DoubleDouble estimate);

// exp x for a double-double x, |x.hi| <= 746, in double-double: the value
// (from 1 to 2) times 2^exponent, within 2^-101 relative: the middle phase of
// exp, 10^x and pow.
struct ScaledValue {
    DoubleDouble value;
    int exponent;
};
ScaledValue ExpKernel(DoubleDouble x);
// The quick exp of x, |x.hi| below 746, as ExpKernel gives it but
// unnormalised (the low part below 2^-13 of the value), within 2^-63.6
// relative and the error x.lo brings; 10^x's quick value likewise, for |x|
// below 310; y log x as pow's quick phase forms it from pow's log, within
// 2^-67 + 2^-68 relative (TimesLog in ExpLog.cpp bounds it in absolute terms
// too), and from the short log, within 2^-68.8 |y| + 2^-76.7 |w| (QuickPow
// there).
ScaledValue QuickExpValue(DoubleDouble x);
ScaledValue QuickExp10Value(double x);
DoubleDouble QuickPowExponent(double x, double y);
DoubleDouble ShortPowExponent(double x, double y);

// log x in double-double, within 2^-100 relative, for x > 0 finite: the
// middle phase of log and pow, between the quick phase and the accurate one.
DoubleDouble LogKernel(double x);
// log10 x likewise, within 2^-99.8: log10's middle phase.
DoubleDouble Log10Kernel(double x);

// The middle phase of sin, cos and tan: x - q pi/2 in double-double, from
// -pi/4 to pi/4, within 2^-104 of it relative, and q mod 4 (finite |x| >= pi/4);
// sin and cos in double-double of |r| <= pi/4 + 2^-50, within 2^-101 relative.
struct Reduced {
    DoubleDouble r;
    int quadrant;
};
Reduced ReduceQuadrant(double x);
struct SinCos {
    DoubleDouble sin, cos;
};
SinCos SinCosKernel(DoubleDouble r);
// tan x from those, for finite |x| >= 2^-27, within 2^-99.5 relative (the
// kernel's 2^-101 twice, the reduction's 2^-104 twice, the quotient's few
// units of 2^-106).
DoubleDouble MiddleTan(double x);

// sin r and cos r for |r| <= 4.
struct WideSinCos {
    Wide sin, cos;
};
WideSinCos SinCosWide(const Wide& r);
// x - q pi/2 from -pi/4 to pi/4 and q mod 4, for finite |x| >= pi/4.
struct WideReduction {
    Wide r;
    int quadrant;
};
WideReduction ReduceWide(double x);

// atan t for 0 <= t <= 1 in double-double, within 2^-101 relative: the middle
// phase of the angles.
DoubleDouble AtanKernel(DoubleDouble t);

// The angle of the point (x, y) for y >= 0, not both 0, from 0 to pi, from an
// estimate within 2^-20 of it.
Wide AngleWide(const Wide& y, const Wide& x, double estimate);

} // namespace elementary
