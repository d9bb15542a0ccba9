#include "kalvo/Calculator.h"
#include "kalvo/Commands.h"

#include "CommandTable.h"
#include "Operations.h"

#include <cstring>
#include <iterator>

CalcState calc;

namespace {

constexpr char kInitialFormat[] = "%-20.4Lf";

// What a command does: types its character, or runs its procedure.
struct Action {
    char typed;
    void (*run)(HostWindow window);
};

// In the order of AllCommands(), found by CommandPosition.
#define ACTION(code, caption, typed, run) Action{typed, run},
constexpr Action kActions[] = {KALVO_COMMANDS(ACTION)};
#undef ACTION

constexpr bool EachTypesOrRuns() {
    for (const Action& action : kActions)
        if ((action.typed != 0) == (action.run != nullptr)) return false;
    return true;
}
static_assert(std::size(kActions) == 2 * kButtonCount && EachTypesOrRuns());

bool PrefixWaits() {
    return calc.fixPending || calc.engPending || calc.regPending;
}

} // namespace

void InitCalculator(HostWindow window) {
    std::memcpy(calc.displayFormat, kInitialFormat, sizeof kInitialFormat);
    calc.lastX = calc.x = calc.y = calc.z = calc.t = 0;
    ResetStackTexts();
    calc.altArmed = false;
    DiscardEntry();
    calc.decMode = true;
    calc.octMode = calc.hexMode = false;
    calc.fixPending = calc.engPending = calc.regPending = calc.liftOnEntry = false;
    calc.angleFactor = kDegFactor;
    HostPostCommand(window, ID_DEG);
    for (double& r : calc.reg)
        r = 0;
}

bool DispatchCommand(HostWindow window, int code) {
    const Command* command = FindCommand(code);
    if (!command) return false;

    // After "alt" the next primary key runs the command printed above it.
    if (calc.altArmed && IsPrimaryCode(code)) {
        HostPostCommand(window, code + kShiftOffset);
        calc.altArmed = false;
        HostSetFieldText(window, ID_FIELD_ALT, " ");
        return true;
    }
    // A waiting prefix takes only a digit; any other key cancels it and is lost.
    if (PrefixWaits() && !IsDigitKey(*command)) {
        RefreshDisplay(window);
        calc.engPending = calc.fixPending = calc.regPending = false;
        return true;
    }
    const Action& action = kActions[CommandPosition(code)];
    if (action.typed)
        AppendEntryChar(window, action.typed);
    else
        action.run(window);
    return true;
}

EntryStatus CurrentEntryStatus() {
    const NumberBase base = calc.octMode   ? NumberBase::Octal
                            : calc.hexMode ? NumberBase::Hexadecimal
                                           : NumberBase::Decimal;
    return {calc.entering, calc.altArmed || PrefixWaits(), base};
}

const CalcState& CurrentState() {
    return calc;
}

void ArmAlt(HostWindow window) {
    calc.altArmed = true;
    HostSetFieldText(window, ID_FIELD_ALT, "ALT");
}

// "alt" pressed while armed: the ALT rule has already disarmed the prefix.
void DisarmAlt(HostWindow window) {
    HostSetFieldText(window, ID_FIELD_ALT, " ");
}

void AltEnter(HostWindow window) {
    HostPostCommand(window, ID_ENTER);
}

void Exit(HostWindow window) {
    HostCloseWindow(window);
}

void About(HostWindow window) {
    HostOpenAbout(window);
}
