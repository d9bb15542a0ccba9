// Prints the accurate phase's kernels at the arguments on standard input, one
// line each: a kernel name and its arguments as hexadecimal floats
// ("exp 0x1p-3", "angle 0x1p0 0x1p1 0x1.dac670561bb4fp-2"). Each output line is
// the kernel's value or values as exact Wide numbers, "sign exponent m0 m1 m2 m3"
// with the value (-1)^sign 0.m 2^exponent, so that check_kernel_bounds.py can
// compare them with mpmath.
#include "Kernels.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using namespace elementary;

void Print(const Wide& v) {
    std::printf(" %d %d %016" PRIx64 " %016" PRIx64 " %016" PRIx64 " %016" PRIx64,
                v.negative ? 1 : 0, v.exponent, v.m[0], v.m[1], v.m[2], v.m[3]);
}

} // namespace

int main() {
    char line[512];
    while (std::fgets(line, sizeof line, stdin)) {
        char name[16];
        int used = 0;
        if (std::sscanf(line, "%15s%n", name, &used) != 1) continue;
        double a[3] = {};
        char* text = line + used;
        for (double& value : a) {
            char* end;
            value = std::strtod(text, &end);
            text = end;
        }
        if (std::strcmp(name, "exp") == 0) {
            const ExpReduced e = ExpWide(FromDouble(a[0]));
            std::printf("%d", e.k);
            Print(e.a);
        } else if (std::strcmp(name, "log") == 0) {
            Print(LogWide(a[0], {a[1], 0}));
        } else if (std::strcmp(name, "ddlog") == 0 || std::strcmp(name, "ddlog10") == 0) {
            const DoubleDouble log = name[5] ? Log10Kernel(a[0]) : LogKernel(a[0]);
            Print(Add(FromDouble(log.hi), FromDouble(log.lo)));
        } else if (std::strcmp(name, "ddsincos") == 0) {
            const SinCos values = SinCosKernel({a[0], 0});
            Print(Add(FromDouble(values.sin.hi), FromDouble(values.sin.lo)));
            Print(Add(FromDouble(values.cos.hi), FromDouble(values.cos.lo)));
        } else if (std::strcmp(name, "ddreduce") == 0) {
            const Reduced reduced = ReduceQuadrant(a[0]);
            std::printf("%d", reduced.quadrant);
            Print(Add(FromDouble(reduced.r.hi), FromDouble(reduced.r.lo)));
        } else if (std::strcmp(name, "ddtan") == 0) {
            const DoubleDouble value = MiddleTan(a[0]);
            Print(Add(FromDouble(value.hi), FromDouble(value.lo)));
        } else if (std::strcmp(name, "quicklog") == 0) {
            const DoubleDouble log = QuickLog(a[0]);
            Print(Add(FromDouble(log.hi), FromDouble(log.lo)));
        } else if (std::strcmp(name, "quicklogphase") == 0 ||
                   std::strcmp(name, "quicklog10phase") == 0) {
            // The value, then the bound of the rounding test.
            const BoundedValue log = QuickLogValue(a[0], name[8] == '1');
            Print(Add(FromDouble(log.value.hi), FromDouble(log.value.lo)));
            Print(FromDouble(log.bound));
        } else if (std::strcmp(name, "quickasin") == 0 || std::strcmp(name, "quickatan") == 0) {
            const DoubleDouble value =
                name[6] == 's' ? QuickAsinTaylor(a[0]) : QuickAtanTaylor(a[0]);
            Print(Add(FromDouble(value.hi), FromDouble(value.lo)));
        } else if (std::strcmp(name, "quickhalfangle") == 0) {
            const DoubleDouble value = QuickHalfAngle(a[0]);
            Print(Add(FromDouble(value.hi), FromDouble(value.lo)));
        } else if (std::strcmp(name, "quickreciprocal") == 0) {
            const DoubleDouble value = QuickReciprocalAngle(a[0]);
            Print(Add(FromDouble(value.hi), FromDouble(value.lo)));
        } else if (std::strcmp(name, "quickratioangle") == 0) {
            const DoubleDouble value = QuickRatioAngle(a[0], a[1]);
            Print(Add(FromDouble(value.hi), FromDouble(value.lo)));
        } else if (std::strcmp(name, "quicksincos") == 0) {
            SinCos values;
            if (!QuickSinCos(a[0], &values)) values = {{0, 0}, {0, 0}};
            Print(Add(FromDouble(values.sin.hi), FromDouble(values.sin.lo)));
            Print(Add(FromDouble(values.cos.hi), FromDouble(values.cos.lo)));
        } else if (std::strcmp(name, "quickhypot") == 0) {
            const DoubleDouble root = QuickHypot(a[0], a[1]);
            Print(Add(FromDouble(root.hi), FromDouble(root.lo)));
        } else if (std::strcmp(name, "quicktan") == 0) {
            DoubleDouble value;
            if (!QuickTan(a[0], &value)) value = {0, 0};
            Print(Add(FromDouble(value.hi), FromDouble(value.lo)));
        } else if (std::strcmp(name, "ddexp") == 0 || std::strncmp(name, "quickexp", 8) == 0 ||
                   std::strcmp(name, "quickpow") == 0 || std::strcmp(name, "shortpow") == 0) {
            // The quick exp of w, of 10^x or of pow's y log x (from pow's log
            // or the short log).
            const DoubleDouble w = std::strcmp(name, "quickpow") == 0 ? QuickPowExponent(a[0], a[1])
                                   : std::strcmp(name, "shortpow") == 0
                                       ? ShortPowExponent(a[0], a[1])
                                       : DoubleDouble{a[0], a[1]};
            const ScaledValue e = name[0] == 'd'                         ? ExpKernel(w)
                                  : std::strcmp(name, "quickexp10") == 0 ? QuickExp10Value(a[0])
                                                                         : QuickExpValue(w);
            std::printf("%d", e.exponent);
            Print(Add(FromDouble(e.value.hi), FromDouble(e.value.lo)));
        } else if (std::strcmp(name, "ddatan") == 0) {
            const DoubleDouble angle = AtanKernel({a[0], 0});
            Print(Add(FromDouble(angle.hi), FromDouble(angle.lo)));
        } else if (std::strcmp(name, "sincos") == 0) {
            const WideSinCos values = SinCosWide(FromDouble(a[0]));
            Print(values.sin);
            Print(values.cos);
        } else if (std::strcmp(name, "reduce") == 0) {
            const WideReduction reduced = ReduceWide(a[0]);
            std::printf("%d", reduced.quadrant);
            Print(reduced.r);
        } else if (std::strcmp(name, "angle") == 0) {
            Print(AngleWide(FromDouble(a[0]), FromDouble(a[1]), a[2]));
        } else if (std::strcmp(name, "pow") == 0) {
            const ExpReduced e = ExpWide(Multiply(LogWide(a[0], {a[2], 0}), FromDouble(a[1])));
            std::printf("%d", e.k);
            Print(e.a);
        } else if (std::strcmp(name, "sqrt") == 0) {
            Print(SquareRoot(FromDouble(a[0])));
        } else if (std::strcmp(name, "reciprocal") == 0) {
            Print(Reciprocal(FromDouble(a[0])));
        } else {
            std::fprintf(stderr, "unknown kernel %s\n", name);
            return 1;
        }
        std::printf("\n");
    }
    return 0;
}
