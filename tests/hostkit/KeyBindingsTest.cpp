// The key table as a whole: no key bound twice on a host, none on a key the
// platform or the keyboard map keeps, every command reachable in every base,
// and a help that lists every entry.
#include "KeyBindings.h"
#include "KeyHelp.h"
#include "kalvo/Commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

const char* HostName(KeyHost host) {
    switch (host) {
    case KeyHost::Qt:
        return "Qt";
    case KeyHost::Page:
        return "page";
    case KeyHost::Terminal:
        return "terminal";
    }
    return "";
}

std::vector<const TypedKey*> KeysOf(KeyHost host) {
    std::vector<const TypedKey*> keys;
    for (const TypedKey& key : AllTypedKeys())
        if (key.hosts & HostBit(host)) keys.push_back(&key);
    return keys;
}

// The keys that each platform keeps for itself: the window system's and the
// toolkit's (focus, clipboard, undo, quit), the browser's (every Ctrl chord,
// find, reload, the address bar, full screen, the developer tools, quick
// find), the terminal's (the signals, flow control, its own copy and paste,
// kalvo-term's command line and copy key).
std::set<std::string> ReservedKeys(KeyHost host) {
    std::set<std::string> keys = {"Tab", "Shift+Tab", "Space", "Escape"};
    switch (host) {
    case KeyHost::Qt:
        keys.insert({"Ctrl+A", "Ctrl+C", "Ctrl+V", "Ctrl+X", "Ctrl+Z", "Ctrl+Shift+Z", "Ctrl+Y",
                     "Ctrl+Q", "Ctrl+W", "Ctrl+Insert", "Shift+Insert"});
        break;
    case KeyHost::Page:
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            keys.insert(std::string("Ctrl+") + letter);
            keys.insert(std::string("Ctrl+Shift+") + letter);
        }
        keys.insert(
            {"F3", "F5", "F6", "F7", "F10", "F11", "F12", "'", "/", "Ctrl+Insert", "Shift+Insert"});
        break;
    case KeyHost::Terminal:
        keys.insert({":", "y", "Ctrl+C", "Ctrl+D", "Ctrl+Z", "Ctrl+S", "Ctrl+Q", "Ctrl+\\",
                     "Ctrl+Insert", "Shift+Insert", "Ctrl+Shift+V"});
        break;
    }
    return keys;
}

TEST(KeyBindings, NoKeyBoundTwiceOnAHost) {
    for (KeyHost host : kKeyHosts) {
        std::set<std::string_view> names;
        for (const TypedKey* key : KeysOf(host))
            EXPECT_TRUE(names.insert(key->name).second)
                << key->name << " is bound twice on the " << HostName(host);
    }
}

TEST(KeyBindings, CommandsLeaveThePlatformsKeysAlone) {
    for (KeyHost host : kKeyHosts) {
        const std::set<std::string> reserved = ReservedKeys(host);
        for (const TypedKey* key : KeysOf(host))
            if (key->action == HostAction::None) {
                EXPECT_EQ(reserved.count(std::string(key->name)), 0u)
                    << key->name << " is the " << HostName(host) << "'s own key";
            }
    }
}

// kalvo-term's own chords stay off the bytes that a terminal, the line
// discipline or a multiplexer takes, and off those that Backspace, Tab and
// Enter send; only the ways out take Ctrl+C and Ctrl+D.
TEST(KeyBindings, TerminalChordsLeaveTheTerminalsKeysAlone) {
    const std::set<std::string> taken = {"Ctrl+A", "Ctrl+B", "Ctrl+H", "Ctrl+I", "Ctrl+J",
                                         "Ctrl+M", "Ctrl+S", "Ctrl+Q", "Ctrl+Z", "Ctrl+\\"};
    for (const TypedKey* key : KeysOf(KeyHost::Terminal)) {
        EXPECT_EQ(taken.count(std::string(key->name)), 0u) << key->name;
        if (key->name == "Ctrl+C" || key->name == "Ctrl+D") {
            EXPECT_EQ(key->action, HostAction::Quit) << key->name;
        }
    }
}

// The keyboard map and the main keyboard's digits and operators come first;
// a table entry with one of their names would never be reached.
TEST(KeyBindings, NoEntryShadowedByTheKeyboardMap) {
    for (const TypedKey& key : AllTypedKeys()) {
        if (key.name.size() == 1) {
            EXPECT_FALSE(KeypadKeyForCharacter(key.name[0])) << key.name;
        }
        for (const KeyBinding& binding : kKeyMap)
            EXPECT_NE(key.name, LogicalKeyName(binding.key));
    }
}

// The codes that the keys reach in one base: the keyboard map's, the main
// keyboard's characters', and the table's.
std::set<int> CodesReached(KeyHost host, NumberBase base) {
    std::set<int> codes;
    for (const KeyBinding& binding : kKeyMap)
        codes.insert(binding.code);
    for (const TypedKey* key : KeysOf(host))
        if (const int code = CodeOf(*key, base)) codes.insert(code);
    return codes;
}

TEST(KeyBindings, EveryCommandHasAKeyInEveryBase) {
    for (KeyHost host : kKeyHosts) {
        for (NumberBase base : {NumberBase::Decimal, NumberBase::Octal, NumberBase::Hexadecimal}) {
            const std::set<int> codes = CodesReached(host, base);
            for (const Command& command : AllCommands()) {
                // "alt" twice and "alt" then "enter" reach the two uncaptioned codes;
                // "exp" is refused in HEX, and its letter types E there.
                const bool needsNoKey = command.code == ID_ALT_ALT ||
                                        command.code == ID_ALT_ENTER ||
                                        (command.code == ID_EXP && base == NumberBase::Hexadecimal);
                if (!needsNoKey) {
                    EXPECT_EQ(codes.count(command.code), 1u)
                        << command.caption << " has no key in base " << static_cast<int>(base)
                        << " on the " << HostName(host);
                }
            }
        }
    }
}

TEST(KeyBindings, LettersAToFTypeDigitsOnlyInHex) {
    struct BaseCase {
        const char* key;
        int outsideHex, inHex;
    };
    const BaseCase kCases[] = {
        {"a", 0, ID_HEX_A},    {"C", 0, ID_HEX_C},      {"d", 0, ID_HEX_D},
        {"F", 0, ID_HEX_F},    {"e", ID_EXP, ID_HEX_E}, {"E", ID_EXP, ID_HEX_E},
        {"s", ID_SIN, ID_SIN}, {"h", ID_HEX, ID_HEX},
    };
    for (KeyHost host : kKeyHosts)
        for (const BaseCase& c : kCases) {
            const TypedKey* key = FindTypedKey(c.key, host);
            ASSERT_NE(key, nullptr) << c.key;
            EXPECT_EQ(CodeOf(*key, NumberBase::Decimal), c.outsideHex) << c.key;
            EXPECT_EQ(CodeOf(*key, NumberBase::Octal), c.outsideHex) << c.key;
            EXPECT_EQ(CodeOf(*key, NumberBase::Hexadecimal), c.inHex) << c.key;
        }
}

TEST(KeyHelp, ListsEveryEntryWithWhatItDoes) {
    for (KeyHost host : kKeyHosts) {
        const std::vector<KeyHelpLine> lines = KeyHelp(host);
        for (const TypedKey* key : KeysOf(host)) {
            // The entry's name as a whole word of a line's keys.
            const auto names = [key](const KeyHelpLine& line) {
                std::string keys = ", " + line.keys + ",";
                for (std::string_view mark : {"; ", " outside HEX", " in HEX"})
                    for (std::size_t at; (at = keys.find(mark)) != std::string::npos;)
                        keys.replace(at, mark.size(), ", ");
                return keys.find(", " + std::string(key->name) + ",") != std::string::npos;
            };
            std::set<std::string> meanings;
            for (const KeyHelpLine& line : lines)
                if (names(line)) meanings.insert(line.meaning);
            std::set<std::string> expected;
            for (int code : {key->code, key->hexCode})
                if (code) expected.insert(FindCommand(code)->caption);
            if (key->action != HostAction::None)
                EXPECT_EQ(meanings.size(), 1u) << key->name;
            else
                EXPECT_EQ(meanings, expected) << key->name << " on the " << HostName(host);
        }
    }
}

TEST(KeyHelp, NamesTheKeyboardsAltKeyAndItsOwnKeys) {
    EXPECT_EQ(KeyHelpNote().substr(0, 2), "\\ ");
    for (KeyHost host : kKeyHosts)
        EXPECT_EQ(KeyHelpKeys(host), "F1 or ?") << HostName(host);
}

} // namespace
