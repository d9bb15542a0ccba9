// The elementary functions against the C library's and, where the build
// links it (KALVO_LLVM_LIBC, its namespace), LLVM's libc's, on the same
// arguments: 1024 of them per function, drawn once from the ranges a
// calculator meets. Each benchmark's time is per call.
#include "kalvo/Elementary.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#ifdef KALVO_LLVM_LIBC
namespace KALVO_LLVM_LIBC {
double exp(double), exp10(double), log(double), log10(double), pow(double, double);
double sin(double), cos(double), tan(double), asin(double), acos(double), atan(double);
double atan2(double, double), hypot(double, double);
} // namespace KALVO_LLVM_LIBC
namespace llvm = KALVO_LLVM_LIBC;
#endif

namespace {

struct Arguments {
    std::vector<double> x, y;
};

// x from `low` to `high`, either uniformly or (logScale) in its binary exponent.
Arguments Draw(double low, double high, bool logScale, double yLow = 0, double yHigh = 0) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> xs(low, high), ys(yLow, yHigh);
    Arguments arguments;
    for (int i = 0; i < 1024; ++i) {
        const double x = xs(random);
        arguments.x.push_back(logScale ? std::exp2(x) : x);
        arguments.y.push_back(ys(random));
    }
    return arguments;
}

template <double (*function)(double)>
void Unary(benchmark::State& state, const Arguments& arguments) {
    for (auto _ : state) {
        for (double x : arguments.x)
            benchmark::DoNotOptimize(function(x));
    }
    state.SetItemsProcessed(state.iterations() * arguments.x.size());
}

template <double (*function)(double, double)>
void Binary(benchmark::State& state, const Arguments& arguments) {
    for (auto _ : state) {
        for (std::size_t i = 0; i < arguments.x.size(); ++i)
            benchmark::DoNotOptimize(function(arguments.x[i], arguments.y[i]));
    }
    state.SetItemsProcessed(state.iterations() * arguments.x.size());
}

// The C library's, through plain functions so that both sides are calls.
double LibExp(double x) {
    return std::exp(x);
}
double LibExp10(double x) {
    return std::pow(10.0, x);
}
double LibLog(double x) {
    return std::log(x);
}
double LibLog10(double x) {
    return std::log10(x);
}
double LibPow(double x, double y) {
    return std::pow(x, y);
}
double LibSin(double x) {
    return std::sin(x);
}
double LibCos(double x) {
    return std::cos(x);
}
double LibTan(double x) {
    return std::tan(x);
}
double LibAsin(double x) {
    return std::asin(x);
}
double LibAcos(double x) {
    return std::acos(x);
}
double LibAtan(double x) {
    return std::atan(x);
}
double LibAtan2(double y, double x) {
    return std::atan2(y, x);
}
double LibHypot(double x, double y) {
    return std::hypot(x, y);
}

const Arguments kExp = Draw(-700, 700, false);
const Arguments kExp10 = Draw(-300, 300, false);
const Arguments kLog = Draw(-1000, 1000, true);
const Arguments kPow = Draw(-8, 8, true, -40, 40);
const Arguments kTrig = Draw(-10, 10, false);
const Arguments kTrigLarge = Draw(20, 1000, true);
const Arguments kUnit = Draw(-1, 1, false);
const Arguments kAtan = Draw(-20, 20, true);
const Arguments kPlane = Draw(-100, 100, false, -100, 100);

template <typename Kind>
void Pair(const char* name, Kind glibc, [[maybe_unused]] Kind llvmLibc, Kind engine,
          const Arguments& arguments) {
    benchmark::RegisterBenchmark((std::string(name) + "_glibc").c_str(), glibc, arguments);
#ifdef KALVO_LLVM_LIBC
    benchmark::RegisterBenchmark((std::string(name) + "_llvmlibc").c_str(), llvmLibc, arguments);
#endif
    benchmark::RegisterBenchmark((std::string(name) + "_engine").c_str(), engine, arguments);
}

#ifdef KALVO_LLVM_LIBC
#define LLVM_UNARY(f) Unary<llvm::f>
#define LLVM_BINARY(f) Binary<llvm::f>
#else
#define LLVM_UNARY(f) nullptr
#define LLVM_BINARY(f) nullptr
#endif

const bool kRegistered = [] {
    Pair("exp", Unary<LibExp>, LLVM_UNARY(exp), Unary<elementary::Exp>, kExp);
    Pair("exp10", Unary<LibExp10>, LLVM_UNARY(exp10), Unary<elementary::Exp10>, kExp10);
    Pair("log", Unary<LibLog>, LLVM_UNARY(log), Unary<elementary::Log>, kLog);
    Pair("log10", Unary<LibLog10>, LLVM_UNARY(log10), Unary<elementary::Log10>, kLog);
    Pair("pow", Binary<LibPow>, LLVM_BINARY(pow), Binary<elementary::Pow>, kPow);
    Pair("sin", Unary<LibSin>, LLVM_UNARY(sin), Unary<elementary::Sin>, kTrig);
    Pair("cos", Unary<LibCos>, LLVM_UNARY(cos), Unary<elementary::Cos>, kTrig);
    Pair("tan", Unary<LibTan>, LLVM_UNARY(tan), Unary<elementary::Tan>, kTrig);
    Pair("sin_large", Unary<LibSin>, LLVM_UNARY(sin), Unary<elementary::Sin>, kTrigLarge);
    Pair("asin", Unary<LibAsin>, LLVM_UNARY(asin), Unary<elementary::Asin>, kUnit);
    Pair("acos", Unary<LibAcos>, LLVM_UNARY(acos), Unary<elementary::Acos>, kUnit);
    Pair("atan", Unary<LibAtan>, LLVM_UNARY(atan), Unary<elementary::Atan>, kAtan);
    Pair("atan2", Binary<LibAtan2>, LLVM_BINARY(atan2), Binary<elementary::Atan2>, kPlane);
    Pair("hypot", Binary<LibHypot>, LLVM_BINARY(hypot), Binary<elementary::Hypot>, kPlane);
    return true;
}();

} // namespace
