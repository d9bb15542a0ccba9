#include "Commands.h"

#include "CommandCodes.h"
#include "Operations.h"

#include <array>

namespace {

constexpr std::array<Command, 2 * kButtonCount> kCommandTable{{
    {ID_EXIT, "exit", 0, Exit},
    {ID_RECIPROCAL, "1/x", 0, Reciprocal},
    {ID_SQRT, "sqrt", 0, SquareRoot},
    {ID_LOG, "log", 0, CommonLog},
    {ID_LN, "ln", 0, NaturalLog},
    {ID_X_Y, "x<>y", 0, ExchangeXY},
    {ID_DOWN, "down", 0, RollDown},
    {ID_SIN, "sin", 0, Sine},
    {ID_COS, "cos", 0, Cosine},
    {ID_TAN, "tan", 0, Tangent},
    {ID_ALT, "alt", 0, ArmAlt},
    {ID_FACT, "fact", 0, Factorial},
    {ID_STO, "sto", 0, Store},
    {ID_RCL, "rcl", 0, Recall},
    {ID_CMB, "cmb", 0, FactorialProduct},
    {ID_ENTER, "enter", 0, Enter},
    {ID_CHS, "chs", 0, ChangeSign},
    {ID_EXP, "exp", 0, OpenExponent},
    {ID_BACK, "<-", 0, Backspace},
    {ID_SUBTRACT, "-", 0, Subtract},
    {ID_7, "7", '7', nullptr},
    {ID_8, "8", '8', nullptr},
    {ID_9, "9", '9', nullptr},
    {ID_ADD, "+", 0, Add},
    {ID_4, "4", '4', nullptr},
    {ID_5, "5", '5', nullptr},
    {ID_6, "6", '6', nullptr},
    {ID_MULTIPLY, "*", 0, Multiply},
    {ID_1, "1", '1', nullptr},
    {ID_2, "2", '2', nullptr},
    {ID_3, "3", '3', nullptr},
    {ID_DIVIDE, "\xC3\xB7", 0, Divide}, // U+00F7 in UTF-8
    {ID_0, "0", '0', nullptr},
    {ID_POINT, ".", 0, DecimalPoint},
    {ID_LAST_X, "last x", 0, RecallLastX},

    {ID_ABOUT, "about", 0, About},
    {ID_POWER, "y^x", 0, Power},
    {ID_SQUARE, "x^2", 0, Square},
    {ID_TEN_TO_X, "10^x", 0, TenToX},
    {ID_E_TO_X, "e^x", 0, EToX},
    {ID_X_Z, "x<>z", 0, ExchangeXZ},
    {ID_UP, "up", 0, RollUp},
    {ID_ASIN, "asin", 0, ArcSine},
    {ID_ACOS, "acos", 0, ArcCosine},
    {ID_ATAN, "atan", 0, ArcTangent},
    {ID_ALT_ALT, "", 0, DisarmAlt},
    {ID_MOD, "mod", 0, Remainder},
    {ID_DEC, "dec", 0, DecimalBase},
    {ID_OCT, "oct", 0, OctalBase},
    {ID_HEX, "hex", 0, HexBase},
    {ID_ALT_ENTER, "", 0, AltEnter},
    {ID_FIX, "fix", 0, FixFormat},
    {ID_ENG, "eng", 0, EngFormat},
    {ID_CLST, "clst", 0, ClearStack},
    {ID_R_TO_D, "r->d", 0, RadiansToDegrees},
    {ID_HEX_A, "A", 'A', nullptr},
    {ID_HEX_B, "B", 'B', nullptr},
    {ID_HEX_C, "C", 'C', nullptr},
    {ID_D_TO_R, "d->r", 0, DegreesToRadians},
    {ID_HEX_D, "D", 'D', nullptr},
    {ID_HEX_E, "E", 'E', nullptr},
    {ID_HEX_F, "F", 'F', nullptr},
    {ID_R_TO_P, "r->p", 0, RectToPolar},
    {ID_DEG, "deg", 0, DegMode},
    {ID_RAD, "rad", 0, RadMode},
    {ID_GRAD, "grad", 0, GradMode},
    {ID_P_TO_R, "p->r", 0, PolarToRect},
    {ID_PI, "pi", 0, EnterPi},
    {ID_E, "e", 0, EnterE},
    {ID_X_T, "x<>t", 0, ExchangeXT},
}};

constexpr int kCodeSpan = kLastPrimaryCode + kShiftOffset - kFirstPrimaryCode + 1;

// Table position of each code from kFirstPrimaryCode on, -1 where a code is no command.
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
        const int primary = i < kButtonCount ? command.code : command.code - kShiftOffset;
        if (primary != kFirstPrimaryCode + i % kButtonCount) return false;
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
