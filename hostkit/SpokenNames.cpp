#include "SpokenNames.h"

#include "ClipboardText.h"

#include <iterator>

namespace {

constexpr int kPrimaryCount = kButtonCount;

// Every command once, in code order, and every field once, as the command
// table and the field identifiers run; every name a word or more.
constexpr bool CommandsInCodeOrder() {
    if (std::size(kSpokenCommands) != 2 * kPrimaryCount) return false;
    for (int i = 0; i < kPrimaryCount; ++i)
        if (kSpokenCommands[i].code != kFirstPrimaryCode + i ||
            kSpokenCommands[kPrimaryCount + i].code != kFirstPrimaryCode + kShiftOffset + i ||
            kSpokenCommands[i].name[0] == '\0' ||
            kSpokenCommands[kPrimaryCount + i].name[0] == '\0')
            return false;
    return true;
}
static_assert(CommandsInCodeOrder());

constexpr bool FieldsInIdentifierOrder() {
    if (std::size(kSpokenFields) != ID_FIELD_BASE - ID_FIELD_X + 1) return false;
    for (int i = 0; i < static_cast<int>(std::size(kSpokenFields)); ++i)
        if (kSpokenFields[i].field != ID_FIELD_X + i) return false;
    return true;
}
static_assert(FieldsInIdentifierOrder());

const SpokenCommand* FindSpoken(int code) {
    int index = -1;
    if (IsPrimaryCode(code)) index = code - kFirstPrimaryCode;
    if (IsPrimaryCode(code - kShiftOffset))
        index = kPrimaryCount + code - kShiftOffset - kFirstPrimaryCode;
    return index >= 0 ? &kSpokenCommands[index] : nullptr;
}

void AppendWithHint(std::string& text, const SpokenCommand& command) {
    text += command.name;
    if (command.hint) {
        text += "; ";
        text += command.hint;
    }
}

} // namespace

const char* SpokenNameOf(int code) {
    if (const SpokenCommand* command = FindSpoken(code)) return command->name;
    if (code >= ID_FIELD_X && code <= ID_FIELD_BASE) return kSpokenFields[code - ID_FIELD_X].name;
    return "";
}

// A shifted command without a caption ("alt" and "enter" while armed) is no
// other command than its button's, and goes unsaid.
std::string SpokenDescriptionOf(int button) {
    if (!IsPrimaryCode(button)) return "";
    std::string text;
    AppendWithHint(text, *FindSpoken(button));
    if (FindCommand(button + kShiftOffset)->caption[0] != '\0') {
        text += "; with alt: ";
        AppendWithHint(text, *FindSpoken(button + kShiftOffset));
    }
    return text;
}

std::string_view SpokenFieldText(std::string_view text) {
    return CopiedText(text);
}
