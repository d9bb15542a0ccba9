#include "KeyHelp.h"

#include "KeypadLayout.h"
#include "kalvo/Commands.h"

#include <string_view>

namespace {

struct ActionMeaning {
    HostAction action;
    const char* meaning;
};
constexpr ActionMeaning kActionMeanings[] = {
    {HostAction::KeyHelp, "these keys"},
    {HostAction::Copy, "copy X"},
    {HostAction::Paste, "paste a number"},
    {HostAction::PressFocused, "press the focused key"},
    {HostAction::MoveFocus, "move the focus"},
    {HostAction::CommandLine, "type key tokens"},
    {HostAction::CloseBox, "close a box"},
    {HostAction::Quit, "quit"},
    {HostAction::Undo, "undo"},
    {HostAction::Redo, "redo"},
    {HostAction::Tape, "show or hide the tape"},
    {HostAction::CopyTape, "copy the tape as keys"},
    {HostAction::ScrollTape, "scroll the tape"},
};

// The names joined with ", ", then `qualifier` when there were any.
class KeyList {
  public:
    void Add(std::string_view name) {
        if (!text.empty()) text += ", ";
        text += name;
    }
    std::string Qualified(const char* qualifier) const {
        return text.empty() ? text : text + qualifier;
    }

  private:
    std::string text;
};

void Append(std::string& keys, const std::string& more) {
    if (more.empty()) return;
    if (!keys.empty()) keys += "; ";
    keys += more;
}

// The main keyboard's printable characters that stand for keypad keys.
constexpr char kFirstPrintable = ' ' + 1, kLastPrintable = '~';

std::string KeysOf(int code, KeyHost host) {
    KeyList always, outsideHex, inHex;
    for (char c = kFirstPrintable; c <= kLastPrintable; ++c)
        if (const auto key = KeypadKeyForCharacter(c); key && CodeForKey(*key) == code)
            always.Add(std::string_view(&c, 1));
    for (const KeyBinding& binding : kKeyMap)
        if (binding.code == code) always.Add(LogicalKeyName(binding.key));
    for (const TypedKey& key : AllTypedKeys()) {
        if ((key.hosts & HostBit(host)) == 0) continue;
        if (key.code == code && key.hexCode == code)
            always.Add(key.name);
        else if (key.code == code)
            outsideHex.Add(key.name);
        else if (key.hexCode == code)
            inHex.Add(key.name);
    }
    std::string keys = always.Qualified("");
    Append(keys, outsideHex.Qualified(" outside HEX"));
    Append(keys, inHex.Qualified(" in HEX"));
    return keys;
}

} // namespace

std::string KeyHelpKeys(KeyHost host) {
    std::string keys;
    for (const TypedKey& key : AllTypedKeys())
        if (key.action == HostAction::KeyHelp && (key.hosts & HostBit(host)) != 0)
            keys += (keys.empty() ? "" : " or ") + std::string(key.name);
    return keys;
}

std::string KeyHelpTitle() {
    return std::string(kKeypadLayout.title) + " keys";
}

std::string KeyHelpNote() {
    std::string alt;
    for (const TypedKey& key : AllTypedKeys())
        if (key.code == ID_ALT) alt = key.name;
    return alt + " is alt: then a key runs the command printed above it";
}

std::vector<KeyHelpLine> KeyHelp(KeyHost host) {
    std::vector<KeyHelpLine> lines;
    for (const Command& command : AllCommands()) {
        std::string keys = KeysOf(command.code, host);
        if (!keys.empty()) lines.push_back({std::move(keys), command.caption, HostAction::None});
    }
    for (const ActionMeaning& action : kActionMeanings) {
        KeyList keys;
        for (const TypedKey& key : AllTypedKeys())
            if (key.action == action.action && (key.hosts & HostBit(host)) != 0) keys.Add(key.name);
        std::string text = keys.Qualified("");
        if (!text.empty()) lines.push_back({std::move(text), action.meaning, action.action});
    }
    return lines;
}
