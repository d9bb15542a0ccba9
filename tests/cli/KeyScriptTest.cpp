// The key script library as the hosts use it: what each token presses.
#include "KeyTokens.h"
#include "Transcript.h"
#include "kalvo/Commands.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct Expected {
    KeyKind kind;
    int code;
    std::string text;
};

void ExpectPresses(const ParsedKeys& parsed, const std::vector<Expected>& expected) {
    ASSERT_TRUE(parsed.ok()) << "bad token " << parsed.badToken;
    ASSERT_EQ(parsed.presses.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("press " + std::to_string(i) + ": " + expected[i].text);
        EXPECT_EQ(parsed.presses[i].kind, expected[i].kind);
        EXPECT_EQ(parsed.presses[i].code, expected[i].code);
        EXPECT_EQ(parsed.presses[i].text, expected[i].text);
    }
}

TEST(KeyScript, TokensBecomeButtonsOrCommands) {
    ParsedKeys parsed =
        ParseKeys(SplitTokens("sqrt x^2 lastx / @1201 1.F A e <- exit about", false));
    ExpectPresses(parsed, {
                              {KeyKind::Button, 1003, "sqrt"},
                              {KeyKind::Command, 1103, "x^2"},
                              {KeyKind::Button, 1035, "lastx"},
                              {KeyKind::Button, 1032, "/"},
                              {KeyKind::Command, 1201, "@1201"},
                              {KeyKind::Button, 1029, "1"},
                              {KeyKind::Button, 1034, "."},
                              {KeyKind::Command, 1127, "F"},
                              {KeyKind::Command, 1121, "A"},
                              {KeyKind::Command, 1134, "e"},
                              {KeyKind::Button, 1019, "<-"},
                              {KeyKind::Button, 1001, "exit"},
                              {KeyKind::Command, 1101, "about"},
                          });
}

TEST(KeyScript, CommentsOnlyWhereAsked) {
    EXPECT_EQ(SplitTokens("1 2#3 4\n 5 # 6\r\n\t7", true),
              (std::vector<std::string>{"1", "2", "5", "7"}));
    EXPECT_EQ(SplitTokens("1 2#3", false), (std::vector<std::string>{"1", "2#3"}));
}

// A host's own tokens, checked after every built-in form and before any key.
TEST(KeyScript, HostTokensComeLast) {
    std::vector<std::string> asked;
    HostTokenReader reader = [&asked](std::string_view token) -> std::optional<int> {
        asked.emplace_back(token);
        if (token == "Numpad5" || token == "A") return 53;
        return std::nullopt;
    };
    ExpectPresses(ParseKeys({"A", "Numpad5", "12"}, reader), {
                                                                 {KeyKind::Command, 1121, "A"},
                                                                 {KeyKind::Host, 53, "Numpad5"},
                                                                 {KeyKind::Button, 1029, "1"},
                                                                 {KeyKind::Button, 1030, "2"},
                                                             });
    EXPECT_EQ(asked, std::vector<std::string>{"Numpad5"});

    ParsedKeys bad = ParseKeys({"Numpad5", "1", "Numpad6", "Numpad5"}, reader);
    EXPECT_FALSE(bad.ok());
    EXPECT_TRUE(bad.presses.empty());
    EXPECT_EQ(bad.badPosition, 3u);
    EXPECT_EQ(FormatBadKey("driver", bad), "driver: bad key 'Numpad6' at position 3\n");
}

// The codes-only reading presses what ReadKeyToken presses, for every caption
// and for tokens of every other form, good and bad.
TEST(KeyScript, CodesAgreeWithPresses) {
    std::vector<std::string> tokens = {
        "/", "@0", "@65535", "@65536", "@0001032", "1F0A", "1.2.3",    "1f",   "e",    "ee",
        "@", "A",  "0..0",   "lastx",  "last",     "-5",   "\xC3\xB7", "undo", "redo", "Undo"};
    for (const Command& command : AllCommands()) {
        std::string token;
        for (const char* c = command.caption; *c != '\0'; ++c)
            if (*c != ' ') token += *c;
        if (token.empty()) continue; // a code with no key
        tokens.push_back(token);
        // Digit runs read in pieces rely on this.
        if (token.size() > 1) {
            EXPECT_FALSE(IsDigitRun(token)) << token;
        }
    }
    for (const std::string& token : tokens) {
        SCOPED_TRACE(token);
        std::vector<KeyPress> presses;
        const bool good = ReadKeyToken(token, presses);
        const TokenCodes codes = ReadTokenCodes(token);
        ASSERT_EQ(codes.good, good);
        if (!good) continue;
        std::vector<int> fromCodes;
        if (codes.digitRun) {
            for (const char c : token)
                fromCodes.push_back(OneCharacterCode(c));
        } else {
            fromCodes.push_back(codes.code);
        }
        std::vector<int> fromPresses;
        for (const KeyPress& press : presses)
            fromPresses.push_back(press.code);
        EXPECT_EQ(fromCodes, fromPresses);
    }
}

TEST(KeyScript, FieldBlockTopOfWindowFirst) {
    FieldTexts fields;
    fields.Set(1201, "x");
    fields.Set(1204, "t");
    fields.Set(1206, "DEG");
    fields.Set(1208, "not a field");
    EXPECT_EQ(FormatFields(fields),
              "ALT \"\"\nANGLE \"DEG\"\nBASE \"\"\nT \"t\"\nZ \"\"\nY \"\"\nX \"x\"\n");
}

} // namespace
