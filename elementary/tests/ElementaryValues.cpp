// Prints the engine's elementary functions of the arguments on standard input,
// one line each: a function name and one or two arguments as the 16 hex digits
// of their bits ("sin 3ff0000000000000", "pow 4000000000000000 3fe0000000000000").
// Each output line is the result's 16 hex digits. Standard C++ only, so that
// every platform's build can be compared with every other's byte for byte.
#include "kalvo/Elementary.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

struct Function {
    const char* name;
    double (*unary)(double);
    double (*binary)(double, double);
};

const Function kFunctions[] = {
    {"exp", elementary::Exp, nullptr},     {"exp10", elementary::Exp10, nullptr},
    {"log", elementary::Log, nullptr},     {"log10", elementary::Log10, nullptr},
    {"sin", elementary::Sin, nullptr},     {"cos", elementary::Cos, nullptr},
    {"tan", elementary::Tan, nullptr},     {"asin", elementary::Asin, nullptr},
    {"acos", elementary::Acos, nullptr},   {"atan", elementary::Atan, nullptr},
    {"pow", nullptr, elementary::Pow},     {"atan2", nullptr, elementary::Atan2},
    {"hypot", nullptr, elementary::Hypot},
};

const char* ReadBits(const char* text, const char* end, double* value) {
    while (text < end && *text == ' ')
        ++text;
    std::uint64_t bits = 0;
    const auto result = std::from_chars(text, end, bits, 16);
    if (result.ec != std::errc{}) return nullptr;
    *value = std::bit_cast<double>(bits);
    return result.ptr;
}

} // namespace

int main() {
    char line[256];
    int number = 0;
    while (std::fgets(line, sizeof line, stdin)) {
        ++number;
        const char* end = line + std::strlen(line);
        const char* space = std::strchr(line, ' ');
        const Function* function = nullptr;
        for (const Function& f : kFunctions) {
            if (space && std::strlen(f.name) == static_cast<std::size_t>(space - line) &&
                std::strncmp(f.name, line, space - line) == 0)
                function = &f;
        }
        double x = 0, y = 0;
        const char* rest = function ? ReadBits(space, end, &x) : nullptr;
        if (rest && function->binary) rest = ReadBits(rest, end, &y);
        if (!rest) {
            std::fprintf(stderr, "line %d: expected a function and its arguments in hex\n", number);
            return 1;
        }
        const double result = function->binary ? function->binary(x, y) : function->unary(x);
        std::printf("%016llx\n",
                    static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(result)));
    }
    return 0;
}
