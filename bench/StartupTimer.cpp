// Times programs from CreateProcess to their main window shown, and on to the
// moment their message loop first waits for input (WaitForInputIdle), then
// closes them. The programs take turns, run after run, so that a drift of the
// machine affects each alike; medians are printed, with the first program's
// ratio to each other.
//
//   startup-timer RUNS PROGRAM CLASS [PROGRAM CLASS ...]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kWarmUpRuns = 2;
constexpr DWORD kTimeoutMilliseconds = 30000;

struct Program {
    std::string path;
    std::string windowClass;
    std::vector<double> shown; // milliseconds from launch
    std::vector<double> idle;
};

constexpr double kMillisecondsPerSecond = 1e3;

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    static const double frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    return static_cast<double>(to.QuadPart - from.QuadPart) * kMillisecondsPerSecond / frequency;
}

// The visible top-level window of this class that belongs to the process.
// Another process's window of the class may still be on its way out.
HWND FindShownWindow(const Program& program, DWORD processId) {
    HWND window = nullptr;
    while ((window = FindWindowExA(nullptr, window, program.windowClass.c_str(), nullptr))) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == processId && IsWindowVisible(window)) return window;
    }
    return nullptr;
}

bool RunOnce(Program& program, bool record) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::string commandLine = "\"" + program.path + "\"";

    LARGE_INTEGER launched, shown, idle, now;
    QueryPerformanceCounter(&launched);
    if (!CreateProcessA(program.path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                        nullptr, nullptr, &startup, &process)) {
        std::fprintf(stderr, "startup-timer: cannot start %s (error %lu)\n", program.path.c_str(),
                     GetLastError());
        return false;
    }
    HWND window = nullptr;
    for (;;) {
        window = FindShownWindow(program, process.dwProcessId);
        QueryPerformanceCounter(&now);
        if (window != nullptr) break;
        if (Milliseconds(launched, now) > kTimeoutMilliseconds ||
            WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) {
            DWORD status = 0;
            GetExitCodeProcess(process.hProcess, &status);
            std::fprintf(stderr, "startup-timer: %s showed no window of class %s (status %lu)\n",
                         program.path.c_str(), program.windowClass.c_str(), status);
            TerminateProcess(process.hProcess, 1);
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
            return false;
        }
    }
    shown = now;
    WaitForInputIdle(process.hProcess, kTimeoutMilliseconds);
    QueryPerformanceCounter(&idle);

    PostMessageA(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.hProcess, kTimeoutMilliseconds) != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);

    if (record) {
        program.shown.push_back(Milliseconds(launched, shown));
        program.idle.push_back(Milliseconds(launched, idle));
    }
    return true;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: startup-timer RUNS PROGRAM CLASS [PROGRAM CLASS ...]\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    std::vector<Program> programs;
    for (int i = 2; i + 1 < argc; i += 2)
        programs.push_back({argv[i], argv[i + 1], {}, {}});

    for (int run = 0; run < kWarmUpRuns + runs; ++run)
        for (Program& program : programs)
            if (!RunOnce(program, run >= kWarmUpRuns)) return 1;

    for (const Program& program : programs) {
        const auto [low, high] = std::minmax_element(program.shown.begin(), program.shown.end());
        std::printf("%s: window shown %.1f ms median (%.1f to %.1f), input idle %.1f ms median, "
                    "%d runs\n",
                    program.path.c_str(), Median(program.shown), *low, *high, Median(program.idle),
                    runs);
    }
    for (std::size_t i = 1; i < programs.size(); ++i)
        std::printf("ratio %s / %s: window shown %.3f, input idle %.3f\n", programs[0].path.c_str(),
                    programs[i].path.c_str(), Median(programs[0].shown) / Median(programs[i].shown),
                    Median(programs[0].idle) / Median(programs[i].idle));
    return 0;
}
