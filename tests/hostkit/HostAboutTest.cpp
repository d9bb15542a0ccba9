// Each host's About box: its own program line, the key that lists every key,
// and a keyboard written out from the key map and the key table's keys for the
// host's actions, in the template's places.
#include "HostAbout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(HostAbout, KeyMapInWords) {
    EXPECT_EQ(KeyMapPhrases(),
              (std::vector<std::string>{"0-9 . + - * /", "Enter", "Backspace", "Alt+A to Alt+F"}));
}

TEST(HostAbout, EachHostItsOwnTexts) {
    struct Case {
        AboutHost host;
        const char* program;
        std::vector<std::string> keyboard;
    };
    const Case cases[] = {
        {AboutHost::Linux,
         "Kalvo for Linux",
         {"Keyboard:", "0-9 . + - * /,", "Enter, Backspace,", "Alt+A to Alt+F,", "Ctrl+Q quits."}},
        {AboutHost::Browser,
         "Kalvo in the browser",
         {"Keyboard:", "0-9 . + - * /,", "Enter, Backspace,", "Alt+A to Alt+F,",
          "Escape closes boxes."}},
        {AboutHost::Terminal,
         "Kalvo for the terminal",
         {"Keyboard:", "0-9 . + - * /, Enter,", "Backspace, Alt+A to Alt+F,",
          ": command line, y copies X,", "Ctrl+C quits."}},
    };
    for (const Case& c : cases) {
        const AboutLayout& about = AboutLayoutOf(c.host);
        EXPECT_STREQ(about.centredTexts[0].text, kAboutLayout.centredTexts[0].text);
        EXPECT_STREQ(about.centredTexts[1].text, c.program);
        EXPECT_TRUE(std::string(about.note.text).ends_with("\nF1 or ? lists every key."))
            << about.note.text;
        ASSERT_EQ(KeyboardLines(HostKeysOf(c.host)), c.keyboard) << c.program;
        for (std::size_t i = 0; i < about.contactLines.size(); ++i) {
            EXPECT_EQ(about.contactLines[i].text, c.keyboard[i]);
            EXPECT_EQ(about.contactLines[i].rect.y, kAboutLayout.contactLines[i].rect.y);
            EXPECT_LE(static_cast<int>(c.keyboard[i].size()), HostKeysOf(c.host).lineLength);
        }
    }
}

// The host's keys are the key table's: the first for each action on the host,
// none for an action the host has no key for.
TEST(HostAbout, OwnKeysFromTheKeyTable) {
    constexpr ActionWords kWords[] = {{HostAction::CommandLine, "command line"},
                                      {HostAction::Copy, "copies X"},
                                      {HostAction::Quit, "quits"}};
    const HostKeys qt{AboutHost::Linux, "Kalvo for Linux", KeyHost::Qt, 40, kWords};
    EXPECT_EQ(KeyboardLines(qt),
              (std::vector<std::string>{"Keyboard:", "0-9 . + - * /, Enter, Backspace,",
                                        "Alt+A to Alt+F, Ctrl+C copies X,", "Ctrl+Q quits."}));
}

} // namespace
