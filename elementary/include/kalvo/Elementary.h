#pragma once
// Kalvo's elementary functions: each correctly rounded for every argument in
// round-to-nearest, and the same bits on every platform and compiler, since
// each is integer and IEEE double arithmetic in a fixed order (no long double,
// no fused multiply-add, no C runtime function but sqrt as a first estimate
// that the code corrects). Zeros, infinities and NaNs
// follow C99 Annex F; every NaN result, for invalid operands and NaN operands
// alike, is the quiet NaN with the sign bit set.

namespace elementary {

double Exp(double x);
double Exp10(double x); // 10^x
double Log(double x);
double Log10(double x);
double Pow(double x, double y); // x^y
double Sin(double x);           // x in radians, for the trigonometric functions
double Cos(double x);
double Tan(double x);
double Asin(double x);
double Acos(double x);
double Atan(double x);
double Atan2(double y, double x); // the angle of the point (x, y)
double Hypot(double x, double y); // sqrt(x^2 + y^2) without overflow

} // namespace elementary
