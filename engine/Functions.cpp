#include "Operations.h"
#include "kalvo/Elementary.h"

#include <cmath>

namespace {

constexpr double kRadFactor = 1;
constexpr double kGradFactor = 200 / kEnginePi;
static_assert(kGradFactor == 63.661975465202275);
constexpr double kRadiansPerDegree = kEnginePi / 180;
static_assert(kRadiansPerDegree == 0.017453293005625408);
// One unit in the last place below the DEG factor.
constexpr double kDegreesPerRadian = 1 / kRadiansPerDegree;
static_assert(kDegreesPerRadian == 57.29577791868204);

// A function of X alone, in the shape every computing command follows.
template <double (*function)(double)> void ApplyUnary(HostWindow window) {
    CommitEntry(window);
    FinishUnary(window, function(calc.x));
}

double ToRadians(double angle) {
    return angle / calc.angleFactor;
}
double FromRadians(double radians) {
    return radians * calc.angleFactor;
}

// "asin" and "acos" take only -1 to 1 and leave lastX alone.
void ApplyInverse(HostWindow window, double (*function)(double)) {
    CommitEntry(window);
    if (!(calc.x >= -1 && calc.x <= 1)) return ShowDataError(window);
    calc.liftOnEntry = true;
    calc.x = FromRadians(function(calc.x));
    RefreshDisplay(window);
}

void SetAngleMode(HostWindow window, double factor, const char* indicator) {
    calc.angleFactor = factor;
    HostSetFieldText(window, ID_FIELD_ANGLE, indicator);
    calc.liftOnEntry = true;
}

double TenTo(double exponent) {
    return elementary::Exp10(exponent);
}
double Sin(double angle) {
    return elementary::Sin(ToRadians(angle));
}
double Cos(double angle) {
    return elementary::Cos(ToRadians(angle));
}
double Tan(double angle) {
    return elementary::Tan(ToRadians(angle));
}
double Atan(double value) {
    return FromRadians(elementary::Atan(value));
}
double Asin(double value) {
    return elementary::Asin(value);
}
double Acos(double value) {
    return elementary::Acos(value);
}
double ScaleToDegrees(double radians) {
    return radians * kDegreesPerRadian;
}
double ScaleToRadians(double degrees) {
    return degrees * kRadiansPerDegree;
}
double Exp(double value) {
    return elementary::Exp(value);
}

} // namespace

void SquareRoot(HostWindow window) {
    CommitEntry(window);
    if (calc.x < 0) return ShowDataError(window);
    FinishUnary(window, std::sqrt(calc.x));
}

void CommonLog(HostWindow window) {
    CommitEntry(window);
    if (calc.x <= 0) return ShowDataError(window);
    FinishUnary(window, elementary::Log10(calc.x));
}

void NaturalLog(HostWindow window) {
    CommitEntry(window);
    if (calc.x <= 0) return ShowDataError(window);
    FinishUnary(window, elementary::Log(calc.x));
}

void Power(HostWindow window) {
    CommitEntry(window);
    FinishBinary(window, elementary::Pow(calc.y, calc.x));
}

void TenToX(HostWindow window) {
    ApplyUnary<TenTo>(window);
}
void EToX(HostWindow window) {
    ApplyUnary<Exp>(window);
}
void Sine(HostWindow window) {
    ApplyUnary<Sin>(window);
}
void Cosine(HostWindow window) {
    ApplyUnary<Cos>(window);
}
void Tangent(HostWindow window) {
    ApplyUnary<Tan>(window);
}
void ArcTangent(HostWindow window) {
    ApplyUnary<Atan>(window);
}
void ArcSine(HostWindow window) {
    ApplyInverse(window, Asin);
}
void ArcCosine(HostWindow window) {
    ApplyInverse(window, Acos);
}
void RadiansToDegrees(HostWindow window) {
    ApplyUnary<ScaleToDegrees>(window);
}
void DegreesToRadians(HostWindow window) {
    ApplyUnary<ScaleToRadians>(window);
}

// X and Y hold the point's coordinates; X takes its radius, Y its angle.
void RectToPolar(HostWindow window) {
    CommitEntry(window);
    const double angle = elementary::Atan2(calc.y, calc.x);
    const double radius = elementary::Hypot(calc.x, calc.y);
    calc.lastX = calc.x;
    calc.liftOnEntry = true;
    calc.x = radius;
    calc.y = FromRadians(angle);
    RefreshDisplay(window);
}

// The inverse of "r->p": X (the radius) and Y (the angle) become the point's
// x and y coordinates, in the order "r->p" reads them.
void PolarToRect(HostWindow window) {
    CommitEntry(window);
    const double angle = ToRadians(calc.y);
    const double radius = calc.x;
    calc.lastX = radius;
    calc.liftOnEntry = true;
    calc.x = radius * elementary::Cos(angle);
    calc.y = radius * elementary::Sin(angle);
    RefreshDisplay(window);
}

void DegMode(HostWindow window) {
    SetAngleMode(window, kDegFactor, "DEG");
}
void RadMode(HostWindow window) {
    SetAngleMode(window, kRadFactor, "RAD");
}
void GradMode(HostWindow window) {
    SetAngleMode(window, kGradFactor, "GRAD");
}
