#include "HostAbout.h"

#include "KeyHelp.h"
#include "KeyMap.h"

#include <iterator>

namespace {

constexpr ActionWords kLinuxKeys[] = {{HostAction::Quit, "quits"}};
constexpr ActionWords kBrowserKeys[] = {{HostAction::CloseBox, "closes boxes"}};
constexpr ActionWords kTerminalKeys[] = {{HostAction::CommandLine, "command line"},
                                         {HostAction::Copy, "copies X"},
                                         {HostAction::Quit, "quits"}};

// In AboutHost order.
const HostKeys kHostKeys[] = {
    {AboutHost::Linux, "Kalvo for Linux", KeyHost::Qt, 19, kLinuxKeys},
    {AboutHost::Browser, "Kalvo in the browser", KeyHost::Page, 20, kBrowserKeys},
    {AboutHost::Terminal, "Kalvo for the terminal", KeyHost::Terminal, 28, kTerminalKeys},
};

constexpr const char* kNoteStart = "Four-level stack, LastX, ten registers. Press\n"
                                   "alt, then a key, for the command above it.\n";

struct NamedKey {
    LogicalKey key;
    const char* name;
};
constexpr NamedKey kNamedKeys[] = {{LogicalKey::Enter, "Enter"},
                                   {LogicalKey::Backspace, "Backspace"}};

struct KeyWords {
    std::string name;
    bool typed; // the name is the character that the key types
};

// A key of the key map in words: the character it types, its name, or Alt
// with the digit that its code types.
KeyWords WordsOf(const KeyBinding& binding) {
    for (char c = '!'; c <= '~'; ++c)
        if (KeypadKeyForCharacter(c) == binding.key) return {std::string(1, c), true};
    for (const NamedKey& named : kNamedKeys)
        if (named.key == binding.key) return {named.name, false};
    return {std::string("Alt+") + FindCommand(binding.code)->caption, false};
}

// Whether `next` follows `key` as B follows A: the same but for a last
// character one higher.
bool Follows(const KeyWords& key, const KeyWords& next) {
    const std::string& name = key.name;
    return key.typed == next.typed && name.size() == next.name.size() &&
           name.compare(0, name.size() - 1, next.name, 0, name.size() - 1) == 0 &&
           next.name.back() == name.back() + 1;
}

// "KEY DOES" for the first key of the table that runs `words.action` on
// `host`, or "" when none does.
std::string OwnKeyPhrase(const ActionWords& words, KeyHost host) {
    for (const TypedKey& key : AllTypedKeys())
        if (key.action == words.action && (key.hosts & HostBit(host)) != 0)
            return std::string(key.name) + " " + words.does;
    return "";
}

} // namespace

// Runs of three or more keys are shortened ("0-9", "Alt+A to Alt+F"); the
// typed characters make the first phrase, apart by blanks.
std::vector<std::string> KeyMapPhrases() {
    std::vector<KeyWords> keys;
    for (const KeyBinding& binding : kKeyMap)
        keys.push_back(WordsOf(binding));
    std::string typed;
    std::vector<std::string> phrases;
    for (std::size_t i = 0, end; i < keys.size(); i = end) {
        end = i + 1;
        while (end < keys.size() && Follows(keys[end - 1], keys[end]))
            ++end;
        std::string phrase = keys[i].name;
        if (end - i >= 3)
            phrase += (keys[i].typed ? "-" : " to ") + keys[end - 1].name;
        else
            end = i + 1;
        if (keys[i].typed)
            typed += (typed.empty() ? "" : " ") + phrase;
        else
            phrases.push_back(phrase);
    }
    if (!typed.empty()) phrases.insert(phrases.begin(), typed);
    return phrases;
}

std::vector<std::string> KeyboardLines(const HostKeys& keys) {
    std::vector<std::string> phrases = KeyMapPhrases();
    for (const ActionWords& words : keys.ownKeys)
        if (std::string phrase = OwnKeyPhrase(words, keys.keyHost); !phrase.empty())
            phrases.push_back(std::move(phrase));
    std::vector<std::string> lines{"Keyboard:"};
    std::string line;
    for (std::size_t i = 0; i < phrases.size(); ++i) {
        const std::string phrase = phrases[i] + (i + 1 < phrases.size() ? "," : ".");
        if (!line.empty() && static_cast<int>(line.size() + 1 + phrase.size()) > keys.lineLength) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + phrase;
    }
    lines.push_back(line);
    return lines;
}

const HostKeys& HostKeysOf(AboutHost host) {
    return kHostKeys[static_cast<int>(host)];
}

const AboutLayout& AboutLayoutOf(AboutHost host) {
    struct Texts {
        std::string note;
        std::vector<std::string> keyboard;
        AboutLayout layout;
    };
    static Texts texts[std::size(kHostKeys)];
    Texts& built = texts[static_cast<int>(host)];
    if (built.keyboard.empty()) {
        const HostKeys& keys = HostKeysOf(host);
        built.note = std::string(kNoteStart) + KeyHelpKeys(keys.keyHost) + " lists every key.";
        built.keyboard = KeyboardLines(keys);
        built.layout = kAboutLayout;
        built.layout.centredTexts[1].text = keys.program;
        built.layout.note.text = built.note.c_str();
        for (std::size_t i = 0; i < built.layout.contactLines.size(); ++i)
            built.layout.contactLines[i].text =
                i < built.keyboard.size() ? built.keyboard[i].c_str() : "";
    }
    return built.layout;
}
