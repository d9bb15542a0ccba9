// What kalvo-term makes of a terminal's bytes, whatever TERM says: each case
// feeds bytes (a time-out where "|" stands) and lists the events they give.
#include "InputDecoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An event as a short text: "key 0", "char 49", "press 26,16", "paste 12\x1bOA".
std::string Describe(const InputEvent& event) {
    switch (event.kind) {
    case InputKind::None:
        return "none";
    case InputKind::Key:
        return "key " + std::to_string(static_cast<int>(event.key));
    case InputKind::Character:
        return "char " + std::to_string(event.character);
    case InputKind::Focus:
        return "focus " + std::to_string(static_cast<int>(event.move));
    case InputKind::Press:
        return "press " + std::to_string(event.column) + "," + std::to_string(event.line);
    case InputKind::Release:
        return "release " + std::to_string(event.column) + "," + std::to_string(event.line);
    case InputKind::Paste:
        return "paste " + event.text;
    case InputKind::Escape:
        return "escape";
    case InputKind::Backspace:
        return "backspace";
    case InputKind::Enter:
        return "enter";
    case InputKind::Quit:
        return "quit";
    case InputKind::Function:
        return "F" + std::to_string(event.character);
    case InputKind::Page:
        return "page " + std::to_string(event.character);
    case InputKind::Wheel:
        return "wheel " + std::to_string(event.character) + " " + std::to_string(event.column) +
               "," + std::to_string(event.line);
    default:
        return "other";
    }
}

std::vector<std::string> Decode(const std::string& bytes) {
    InputDecoder decoder;
    std::vector<std::string> events;
    InputEvent event;
    for (char byte : bytes) {
        if (byte == '|' ? decoder.TimeOut(event) : decoder.Take(byte, event))
            events.push_back(Describe(event));
    }
    return events;
}

struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> events;
};

TEST(InputDecoder, ReadsTheBytesOfEveryTerminalAlike) {
    const std::string numpad0 = "key " + std::to_string(static_cast<int>(LogicalKey::Numpad0));
    const std::string numpad5 = "key " + std::to_string(static_cast<int>(LogicalKey::Numpad5));
    const std::string altA = "key " + std::to_string(static_cast<int>(LogicalKey::AltA));
    const std::string up = "focus " + std::to_string(static_cast<int>(FocusMove::Up));
    const Case cases[] = {
        {"characters", "1a", {"char 49", "char 97"}},
        {"controls", "\r\x7f\x08\x03\x04", {"enter", "backspace", "backspace", "quit", "quit"}},
        {"the keypad in application mode",
         "\x1bOp\x1bOu\x1bOE\x1bOM",
         {numpad0, numpad5, numpad5, "enter"}},
        {"arrows, normal and application", "\x1b[A\x1bOA", {up, up}},
        {"Alt and a letter",
         "\x1b"
         "a\x1b"
         "A",
         {altA, altA}},
        {"F1 as xterm, rxvt and the Linux console send it",
         "\x1bOP\x1b[11~\x1b[[A",
         {"F1", "F1", "F1"}},
        {"the Linux console's F2 and an Escape in its F1", "\x1b[[B\x1b[[\x1b[[A", {"none", "F1"}},
        {"Escape alone, once the time is up", "\x1b|", {"escape"}},
        {"Escape, then an arrow at once", "\x1b\x1b[A\x1bO\x1bOA", {"escape", up, up}},
        {"a sequence cut short gives nothing", "\x1b[1|\x1bO|", {}},
        {"a left click, as SGR reports it",
         "\x1b[<0;27;17M\x1b[<0;27;17m",
         {"press 26,16", "release 26,16"}},
        {"a motion, the right button, the wheel with Ctrl, a wheel released",
         "\x1b[<32;1;1M\x1b[<2;1;1M\x1b[<80;1;1M\x1b[<64;1;1m",
         {"none", "none", "none", "none"}},
        {"the wheel turned back and on",
         "\x1b[<64;3;4M\x1b[<65;70;24M",
         {"wheel -1 2,3", "wheel 1 69,23"}},
        {"Page Up and Page Down; with Ctrl, and Insert, nothing",
         "\x1b[5~\x1b[6~\x1b[5;5~\x1b[2~",
         {"page -1", "page 1", "none", "none"}},
        {"a coordinate past any terminal",
         "\x1b[<0;4294967323;17M\x1b[<0;65536;1M",
         {"none", "none"}},
        {"a report of more than three numbers", "\x1b[<0;1;1;1M", {"none"}},
        {"an X10 report is read whole", "\x1b[M !!5", {"char 53"}},
        {"an overlong sequence is read to its end",
         "\x1b[" + std::string(100, '1') + "A5",
         {"none", "char 53"}},
        {"a control byte breaks a sequence off", "\x1b[12\x03", {"quit"}},
        {"a paste holds what its markers hold",
         "\x1b[200~12\x1bOA99\x1b[201~",
         {"paste 12\x1bOA99"}},
        {"Ctrl+C and Enter in a paste",
         "\x1b[200~7\x1bOA:exit\r\x03\x1b[201~5",
         {"paste 7\x1bOA:exit\r\x03", "char 53"}},
        {"a paste without its end, once the time is up", "\x1b[200~12|3", {"paste 12", "char 51"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decode(c.bytes), c.events) << c.what;
}

TEST(InputDecoder, WaitsOnlyWhileASequenceOrPasteIsOpen) {
    InputDecoder decoder;
    InputEvent event;
    EXPECT_EQ(decoder.Patience(), -1);
    decoder.Take('\x1b', event);
    EXPECT_EQ(decoder.Patience(), 50);
    for (char byte : std::string("[200~"))
        decoder.Take(byte, event);
    EXPECT_EQ(decoder.Patience(), 1000);
    ASSERT_TRUE(decoder.TimeOut(event));
    EXPECT_EQ(decoder.Patience(), -1);
}

} // namespace
