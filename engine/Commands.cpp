#include "Commands.h"

#include "Operations.h"

#include <array>

namespace {

constexpr std::array<Command, 70> kCommandTable{{
    {1001, "exit", 0, Exit},
    {1002, "1/x", 0, Reciprocal},
    {1003, "sqrt", 0, SquareRoot},
    {1004, "log", 0, CommonLog},
    {1005, "ln", 0, NaturalLog},
    {1006, "x<>y", 0, ExchangeXY},
    {1007, "down", 0, RollDown},
    {1008, "sin", 0, Sine},
    {1009, "cos", 0, Cosine},
    {1010, "tan", 0, Tangent},
    {1011, "alt", 0, ArmAlt},
    {1012, "fact", 0, Factorial},
    {1013, "sto", 0, Store},
    {1014, "rcl", 0, Recall},
    {1015, "cmb", 0, FactorialProduct},
    {1016, "enter", 0, Enter},
    {1017, "chs", 0, ChangeSign},
    {1018, "exp", 0, OpenExponent},
    {1019, "<-", 0, Backspace},
    {1020, "-", 0, Subtract},
    {1021, "7", '7', nullptr},
    {1022, "8", '8', nullptr},
    {1023, "9", '9', nullptr},
    {1024, "+", 0, Add},
    {1025, "4", '4', nullptr},
    {1026, "5", '5', nullptr},
    {1027, "6", '6', nullptr},
    {1028, "*", 0, Multiply},
    {1029, "1", '1', nullptr},
    {1030, "2", '2', nullptr},
    {1031, "3", '3', nullptr},
    {1032, "\xC3\xB7", 0, Divide}, // U+00F7 in UTF-8
    {1033, "0", '0', nullptr},
    {1034, ".", 0, DecimalPoint},
    {1035, "last x", 0, RecallLastX},

    {1101, "about", 0, About},
    {1102, "y^x", 0, Power},
    {1103, "x^2", 0, Square},
    {1104, "10^x", 0, TenToX},
    {1105, "e^x", 0, EToX},
    {1106, "x<>z", 0, ExchangeXZ},
    {1107, "up", 0, RollUp},
    {1108, "asin", 0, ArcSine},
    {1109, "acos", 0, ArcCosine},
    {1110, "atan", 0, ArcTangent},
    {1111, "", 0, DisarmAlt},
    {1112, "mod", 0, Remainder},
    {1113, "dec", 0, DecimalBase},
    {1114, "oct", 0, OctalBase},
    {1115, "hex", 0, HexBase},
    {1116, "", 0, AltEnter},
    {1117, "fix", 0, FixFormat},
    {1118, "eng", 0, EngFormat},
    {1119, "clst", 0, ClearStack},
    {1120, "r->d", 0, RadiansToDegrees},
    {1121, "A", 'A', nullptr},
    {1122, "B", 'B', nullptr},
    {1123, "C", 'C', nullptr},
    {1124, "d->r", 0, DegreesToRadians},
    {1125, "D", 'D', nullptr},
    {1126, "E", 'E', nullptr},
    {1127, "F", 'F', nullptr},
    {1128, "r->p", 0, RectToPolar},
    {1129, "deg", 0, DegMode},
    {1130, "rad", 0, RadMode},
    {1131, "grad", 0, GradMode},
    {1132, "p->r", 0, PolarToRect},
    {1133, "pi", 0, EnterPi},
    {1134, "e", 0, EnterE},
    {1135, "x<>t", 0, ExchangeXT},
}};

constexpr int kCodeSpan = kLastPrimaryCode + kShiftOffset - kFirstPrimaryCode + 1;

// Table position of each code from 1001 on, -1 where a code is no command.
constexpr std::array<signed char, kCodeSpan> MakeIndex() {
    std::array<signed char, kCodeSpan> index{};
    for (auto& slot : index)
        slot = -1;
    for (int i = 0; i < static_cast<int>(kCommandTable.size()); ++i)
        index[kCommandTable[i].code - kFirstPrimaryCode] = static_cast<signed char>(i);
    return index;
}
constexpr auto kIndex = MakeIndex();

// Every button has its primary and its shifted command, each listed once and
// either typing a character or running a procedure.
constexpr bool TableIsComplete() {
    for (int i = 0; i < static_cast<int>(kCommandTable.size()); ++i) {
        const Command& command = kCommandTable[i];
        const int primary = i < 35 ? command.code : command.code - kShiftOffset;
        if (primary != kFirstPrimaryCode + i % 35) return false;
        if ((command.typed != 0) == (command.run != nullptr)) return false;
    }
    return true;
}
static_assert(TableIsComplete());

} // namespace

const Command* FindCommand(int code) {
    const int slot = code - kFirstPrimaryCode;
    if (slot < 0 || slot >= kCodeSpan || kIndex[slot] < 0) return nullptr;
    return &kCommandTable[kIndex[slot]];
}

std::span<const Command> AllCommands() {
    return kCommandTable;
}
