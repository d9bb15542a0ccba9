#include "SpokenNames.h"

#include "ClipboardText.h"

#include <iterator>

namespace {

// Every command once, in code order, and every field once, as the command
// table and the field identifiers run; every name a word or more.
constexpr bool CommandsInCodeOrder() {
    if (std::size(kSpokenCommands) != 2 * kButtonCount) return false;
    for (int i = 0; i < kButtonCount; ++i)
        for (int code : {kFirstPrimaryCode + i, kFirstPrimaryCode + kShiftOffset + i})
            if (kSpokenCommands[CommandPosition(code)].code != code ||
                kSpokenCommands[CommandPosition(code)].name[0] == '\0')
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
    return IsPrimaryCode(code) || IsPrimaryCode(code - kShiftOffset)
               ? &kSpokenCommands[CommandPosition(code)]
               : nullptr;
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
