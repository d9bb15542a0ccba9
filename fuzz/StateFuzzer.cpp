// libFuzzer target: the memory file's parser (ReadStateText). An input whose
// first byte is 'b' is a body: the fuzzer puts the right header before the
// rest, so that mutations reach past the checksum. A text that is taken must
// read back the same once written again, and the calculator must run every
// command from the state now and go on from each state before it.
#include "PostedCommands.h"
#include "StateText.h"
#include "kalvo/Calculator.h"
#include "kalvo/Commands.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

HostWindow const kWindow = nullptr;

void Check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "kalvo state fuzz: %s\n", what);
    std::abort();
}

bool SameStates(const KeptState& a, const KeptState& b) {
    if (a.states.size() != b.states.size() || a.tape != b.tape) return false;
    for (std::size_t i = 0; i < a.states.size(); ++i)
        if (!(a.states[i] == b.states[i])) return false;
    return true;
}

} // namespace

void HostSetFieldText(HostWindow, int field, const char* text) {
    Check(field >= ID_FIELD_X && field <= ID_FIELD_BASE, "text for a field that does not exist");
    Check(std::string_view(text).size() < kTextSize, "field text longer than 31 characters");
}
void HostShowWarning(HostWindow, const char*) {
    Check(false, "a state taken from memory raised the warning");
}
void HostBeep(HostWindow, unsigned, unsigned) {}
void HostOpenAbout(HostWindow) {}
void HostCloseWindow(HostWindow) {
    DropPostedCommands();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    if (!text.empty() && text[0] == 'b') text = WithStateHeader(std::string_view(text).substr(1));
    KeptState kept;
    if (ReadStateText(text, kept) != StateProblem::None) return 0;
    Check(!kept.states.empty() && kept.states.size() <= kKeptUndoSteps + 1,
          "a memory of no state, or of too many");
    KeptState again;
    Check(ReadStateText(FormatStateText(kept), again) == StateProblem::None &&
              SameStates(kept, again),
          "the memory written again reads back otherwise");
    for (const Command& command : AllCommands()) {
        RestoreSnapshot(kWindow, kept.states.back());
        PressCommand(kWindow, command.code);
    }
    for (const CalcSnapshot& state : kept.states) {
        RestoreSnapshot(kWindow, state);
        PressCommand(kWindow, ID_ENTER);
    }
    return 0;
}
