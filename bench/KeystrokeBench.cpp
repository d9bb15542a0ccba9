// What one keystroke costs inside the engine: DispatchCommand, the commands it
// posts and the display refresh, with a host whose field writes only keep the
// text's address (a window's own drawing is not the engine's cost).
#include "Operations.h"
#include "PostedCommands.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

namespace {

HostWindow const kWindow = nullptr;

constexpr std::array kDigitKeys{ID_1, ID_2, ID_3, ID_4, ID_5, ID_6, ID_7, ID_8, ID_9, ID_0};

// The fields' texts, by address only.
std::array<const char*, kFieldCount> fields;

void StartUp() {
    fields = {};
    StartCalculator(kWindow);
}

void SetStack(double x, double y, double z, double t) {
    calc.x = x;
    calc.y = y;
    calc.z = z;
    calc.t = t;
}

// A digit appended to an open entry. Every 15 digits the entry is cleared and
// begun again outside the timed part, so the text never fills up.
void BM_DigitWhileTyping(benchmark::State& state) {
    StartUp();
    SetStack(1234.5, 2, 3, 4);
    std::size_t typed = 0;
    for (auto _ : state) {
        if (typed % 15 == 0) {
            state.PauseTiming();
            PressCommand(kWindow, ID_CLST);
            PressCommand(kWindow, kDigitKeys[0]);
            state.ResumeTiming();
        }
        PressCommand(kWindow, kDigitKeys[typed++ % kDigitKeys.size()]);
    }
}
BENCHMARK(BM_DigitWhileTyping);

// "enter" with no entry open: the stack lifts and all four levels are shown.
void BM_Enter(benchmark::State& state) {
    StartUp();
    SetStack(1234.5, 678.25, 9, 0.001);
    for (auto _ : state)
        PressCommand(kWindow, ID_ENTER);
}
BENCHMARK(BM_Enter);

// "+" on the same operands every time: sum, lastX, drop and refresh.
void BM_Add(benchmark::State& state) {
    StartUp();
    SetStack(1234, 5678, 91, 0.5);
    for (auto _ : state) {
        calc.x = 1234;
        calc.y = 5678;
        PressCommand(kWindow, ID_ADD);
    }
}
BENCHMARK(BM_Add);

// "sin" of 30 degrees every time.
void BM_Sine(benchmark::State& state) {
    StartUp();
    SetStack(30, 5678, 91, 0.5);
    for (auto _ : state) {
        calc.x = 30;
        PressCommand(kWindow, ID_SIN);
    }
}
BENCHMARK(BM_Sine);

// "fix" and then 9: the prompt, the digit that completes it and the refresh in
// the new format. Two keys per iteration.
void BM_FixNineThenRefresh(benchmark::State& state) {
    StartUp();
    SetStack(3.14159265358979, 2.5e-7, 123456.789, -42);
    for (auto _ : state) {
        PressCommand(kWindow, ID_FIX);
        PressCommand(kWindow, ID_9);
    }
}
BENCHMARK(BM_FixNineThenRefresh);

// One addition as the throughput file types it, "5678 +": four digits and "+",
// five keys and five refreshes. The engine's share of kalvo-cli's time per addition.
void BM_FourDigitAddition(benchmark::State& state) {
    constexpr int kKeys[] = {ID_5, ID_6, ID_7, ID_8, ID_ADD};
    StartUp();
    SetStack(1234, 0, 0, 0);
    for (auto _ : state) {
        for (const int key : kKeys)
            PressCommand(kWindow, key);
        calc.x = 1234; // the sum stays a four-digit number
    }
}
BENCHMARK(BM_FourDigitAddition);

// RefreshDisplay alone, in each base, with small values or with values whose
// fixed-point text is long (X falls back to exponent form; the integer view
// wraps), and with Y, Z and T either changed since the last refresh (all four
// levels formatted) or unchanged (only X formatted, as while typing elsewhere).
void BM_RefreshDisplay(benchmark::State& state) {
    constexpr int kBases[] = {ID_DEC, ID_OCT, ID_HEX};
    constexpr const char* kBaseNames[] = {"dec", "oct", "hex"};
    const auto base = static_cast<std::size_t>(state.range(0));
    const bool large = state.range(1) != 0;
    const bool changed = state.range(2) != 0;
    StartUp();
    PressCommand(kWindow, kBases[base]);
    if (large)
        SetStack(1.2345678901234567e300, -9.87654321e25, std::ldexp(1.0, 70), 1e19);
    else
        SetStack(1.5, -0.25, 42, 3.25);
    state.SetLabel(std::string(kBaseNames[base]) + (large ? " large" : " small") +
                   (changed ? ", all changed" : ", Y Z T unchanged"));
    for (auto _ : state) {
        if (changed) SetStack(calc.x, -calc.y, -calc.z, -calc.t);
        RefreshDisplay(kWindow);
    }
}
BENCHMARK(BM_RefreshDisplay)
    ->ArgsProduct({{0, 1, 2}, {0, 1}, {1, 0}})
    ->ArgNames({"base", "large", "changed"});

} // namespace

void HostSetFieldText(HostWindow, int field, const char* text) {
    fields[static_cast<std::size_t>(field - ID_FIELD_X)] = text;
    benchmark::DoNotOptimize(text);
}
void HostShowWarning(HostWindow, const char*) {}
void HostBeep(HostWindow, unsigned, unsigned) {}
void HostOpenAbout(HostWindow) {}
void HostCloseWindow(HostWindow) {
    DropPostedCommands();
}
