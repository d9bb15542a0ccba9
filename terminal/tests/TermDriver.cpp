// kalvo-term's sessions for the drivers' shared main (HostSession.h): the
// program in tmux, the fields read back from the screen.
//
//   kalvo-term-driver --term KALVO-TERM ...   the shared main's options; key
//       scripts run twice: every key typed on the command line (":" then its
//       token), and with primary captions clicked with the mouse at their keys
//   kalvo-term-driver --term KALVO-TERM --check NAME
//       one behaviour of the terminal itself (names in kChecks); "warning"
//       takes the test build kalvo-term-no-base
//
// "key:NAME" sends a key to the pane: a shared key name (SharedKeys.h; the
// numeric keypad's keys as the keypad sends them, Alt+A to Alt+F as Escape and
// the letter), one character (sent as it is), or any tmux key name.
//
// The bell has neither pitch nor length: a bell prints "beep", and the
// expected "beep F MS" lines are compared as "beep".
#include "Arguments.h"
#include "CellLayout.h"
#include "HostAbout.h"
#include "HostSession.h"
#include "KeyHelp.h"
#include "SharedKeys.h"
#include "SpokenNames.h"
#include "Tmux.h"

#include <signal.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

namespace {

constexpr char32_t kFieldFill = U'\u00B7';
constexpr std::string_view kWarningTitle = "\u2500 Kalvo \u2500";
constexpr std::string_view kBeepLine = "beep\n";

std::string Line(const ScreenLines& screen, int line) {
    return line < static_cast<int>(screen.size()) ? Encode(screen[line]) : std::string();
}

std::string StatusLine(const ScreenLines& screen) {
    std::string line = Line(screen, kStatusLine);
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

char32_t CellAt(const ScreenLines& screen, int line, int column) {
    if (line >= static_cast<int>(screen.size()) || column >= static_cast<int>(screen[line].size()))
        return U' ';
    return screen[line][column];
}

bool AboutShown(const ScreenLines& screen) {
    return ScreenHas(screen, kAboutLayout.centredTexts[0].text);
}

bool WarningShown(const ScreenLines& screen) {
    return ScreenHas(screen, kWarningTitle);
}

// The keypad with its hint, or a message in the hint's place.
bool KeypadShown(const ScreenLines& screen) {
    const LayoutText& label = kKeypadLayout.labels.back();
    const CellRect cells = ToCells(label.rect, kKeypadScale);
    return CellAt(screen, cells.line, cells.column + cells.width / 2) == U'X' &&
           !StatusLine(screen).starts_with(':') && !WarningShown(screen) && !AboutShown(screen);
}

bool Ended(const ScreenLines& screen) {
    return ScreenHas(screen, kEndedMarker);
}

// The exit status the wrapper printed, or -1.
int EndStatus(const ScreenLines& screen) {
    const std::u32string marker = Decode(kEndedMarker);
    for (const std::u32string& line : screen) {
        const std::size_t at = line.find(marker);
        if (at != std::u32string::npos) return std::stoi(Encode(line.substr(at + marker.size())));
    }
    return -1;
}

// The warning's text: the line under the box's title, inside its frame.
std::string WarningText(const ScreenLines& screen) {
    const std::u32string title = Decode(kWarningTitle);
    for (std::size_t i = 0; i + 1 < screen.size(); ++i) {
        const std::size_t at = screen[i].find(title);
        if (at == std::u32string::npos) continue;
        // The title starts a column after the frame's corner: the text line's
        // inside starts there too.
        const std::u32string& line = screen[i + 1];
        const std::size_t right = line.find(U'\u2502', at);
        std::u32string text = line.substr(at, right - at);
        while (!text.empty() && text.back() == U' ')
            text.pop_back();
        while (!text.empty() && text.front() == U' ')
            text.erase(0, 1);
        return Encode(text);
    }
    return "";
}

// The seven fields: the text between the brackets, without the fill after it.
FieldTexts ReadFields(const ScreenLines& screen) {
    FieldTexts fields;
    for (const LayoutControl& field : kKeypadLayout.fields) {
        const CellRect cells = ToCells(field.rect, kKeypadScale);
        std::u32string text;
        for (int column = cells.column + 1; column < cells.column + cells.width - 1; ++column)
            text += CellAt(screen, cells.line, column);
        while (!text.empty() && text.back() == kFieldFill)
            text.pop_back();
        fields.Set(field.id, Encode(text));
    }
    return fields;
}

// Set from the command line: "NAME=VALUE ..." for every kalvo-term run (such
// as the TERM it is told), and kalvo-cli, to compare with.
std::string programEnvironment;
std::string cliProgram;

std::string MouseSequence(const CellRect& cells, bool press) {
    const int column = cells.column + cells.width / 2 + 1;
    const int line = cells.line + cells.height / 2 + 1;
    return "\x1b[<0;" + std::to_string(column) + ";" + std::to_string(line) + (press ? "M" : "m");
}

// One kalvo-term in its own tmux, with the transcript of what it did.
class RunningTerm {
  public:
    RunningTerm(std::string_view name, const std::string& term, bool clicks,
                const std::string& environment = "")
        : tmux(name, term, programEnvironment + " " + environment), clicks(clicks) {
        if (!WaitFor(tmux, KeypadShown, screen)) Fail("the keypad never showed");
        fields = ReadFields(screen);
    }

    Tmux tmux;
    ScreenLines screen;
    std::string output;
    std::string error;
    bool ended = false;

    void Fail(const std::string& why) {
        if (error.empty()) error = why;
    }

    // A token of kalvo-cli's on the command line.
    void CommandLine(const std::string& tokens) {
        const std::string prompt = ":" + tokens;
        tmux.SendLiteral(prompt);
        if (!WaitFor(
                tmux, [&](const ScreenLines& s) { return StatusLine(s) == prompt; }, screen))
            return Fail("the command line never showed " + prompt);
        tmux.SendKeys({"Enter"});
        if (!WaitFor(
                tmux, [&](const ScreenLines& s) { return StatusLine(s) != prompt; }, screen))
            return Fail("the command line never ran " + prompt);
        Settle();
    }

    // A press and a release of the left button on a key.
    void Click(int button) {
        const CellRect cells = ButtonCells(button);
        const auto pressed = [&](const ScreenLines& s) {
            return CellAt(s, cells.line, cells.column) == U' ' &&
                   CellAt(s, cells.line, cells.column + 1) == U'[';
        };
        tmux.SendLiteral(MouseSequence(cells, true));
        if (!WaitFor(tmux, pressed, screen)) return Fail("a key never showed pressed");
        tmux.SendLiteral(MouseSequence(cells, false));
        if (!WaitFor(
                tmux,
                [&](const ScreenLines& s) {
                    return !pressed(s) || AboutShown(s) || WarningShown(s) || Ended(s);
                },
                screen))
            return Fail("a key never came up again");
        Settle();
    }

    // Keys sent to the pane, then an empty command line (a comment) to know
    // that they have been read. Keys that open a box or end the program leave
    // no command line to type: the box is closed, or the end noted, instead.
    void Keys(const std::vector<std::string>& keys) {
        tmux.SendKeys(keys);
        WaitFor(
            tmux, [](const ScreenLines&) { return true; }, screen);
        if (AboutShown(screen) || WarningShown(screen) || Ended(screen)) return Settle();
        CommandLine("#" + std::to_string(++syncs));
    }

    void Press(const KeyPress& press) {
        if (clicks && press.kind == KeyKind::Button)
            Click(press.code - kKeypadLayout.buttons[0].id);
        else
            CommandLine(press.text);
    }

    // Closes the About box as a user would: Enter, or a click on its OK.
    void CloseAbout() {
        if (clicks) {
            const CellRect ok = AboutControlCells(kAboutLayout.okButton.rect);
            tmux.SendLiteral(MouseSequence(ok, true) + MouseSequence(ok, false));
        } else {
            tmux.SendKeys({"Enter"});
        }
    }

    const FieldTexts& Fields() const { return fields; }

  private:
    bool clicks;
    int bells = 0;
    int syncs = 0;
    FieldTexts fields; // as the keypad last showed them

    // Events of the last step: bells, boxes (closed again), the end.
    void Settle() {
        for (;;) {
            for (const int now = tmux.Bells(); bells < now; ++bells)
                output += kBeepLine;
            if (AboutShown(screen)) {
                output += FormatAbout();
                CloseAbout();
                if (!WaitFor(
                        tmux, [](const ScreenLines& s) { return !AboutShown(s); }, screen))
                    return Fail("the About box stayed open");
            } else if (WarningShown(screen)) {
                output += FormatWarning(WarningText(screen));
                tmux.SendKeys({"Enter"});
                if (!WaitFor(
                        tmux, [](const ScreenLines& s) { return !WarningShown(s); }, screen))
                    return Fail("the warning stayed open");
            } else if (Ended(screen)) {
                output += FormatClose();
                ended = true;
                if (EndStatus(screen) != 0) Fail("kalvo-term did not end with status 0");
                return;
            } else {
                fields = ReadFields(screen);
                return;
            }
        }
    }
};

// The tmux keys of a key name.
std::vector<std::string> PaneKeys(std::string_view name) {
    // The shared names' keys, in LogicalKey's order.
    static const std::vector<std::string> kShared[] = {
        {"KP0"},         {"KP1"},         {"KP2"},         {"KP3"},         {"KP4"},
        {"KP5"},         {"KP6"},         {"KP7"},         {"KP8"},         {"KP9"},
        {"KP."},         {"KP+"},         {"KP-"},         {"KP*"},         {"KP/"},
        {"Enter"},       {"BSpace"},      {"Escape", "A"}, {"Escape", "B"}, {"Escape", "C"},
        {"Escape", "D"}, {"Escape", "E"}, {"Escape", "F"},
    };
    static_assert(std::size(kShared) == static_cast<int>(LogicalKey::AltF) + 1);
    if (const auto shared = SharedKeyNamed(name)) return kShared[static_cast<int>(*shared)];
    if (name.size() == 1) return {"-l", std::string(name)}; // not read as a tmux key name
    return {std::string(name)};
}

// One kalvo-term in its own tmux: keys on the command line, or with primary
// captions clicked.
class TermSession : public HostSession {
  public:
    TermSession(std::string term, bool clicks) : term(std::move(term)), clicks(clicks) {}

    std::optional<int> ReadHostToken(std::string_view token) override {
        if (!token.starts_with(kKeyTokenPrefix)) return std::nullopt;
        paneKeys.push_back(PaneKeys(token.substr(kKeyTokenPrefix.size())));
        return static_cast<int>(paneKeys.size() - 1);
    }

    bool Start(std::string& error) override {
        run = std::make_unique<RunningTerm>(clicks ? "clicks" : "commands", term, clicks);
        error = run->error;
        return error.empty();
    }
    bool Running() override { return !run->ended; }
    void Click(const KeyPress& press) override { run->Press(press); }
    void SendCode(const KeyPress& press) override { run->CommandLine(press.text); }
    void PressHostKey(const KeyPress& press) override { run->Keys(paneKeys[press.code]); }
    std::string Settle(std::string& error) override {
        if (!run->error.empty()) error = run->error;
        return std::exchange(run->output, {});
    }
    FieldTexts Fields() override { return run->Fields(); }

  private:
    std::string term;
    bool clicks;
    std::vector<std::vector<std::string>> paneKeys; // by ReadHostToken's values
    std::unique_ptr<RunningTerm> run;
};

// The behaviours of the terminal itself. Each returns what went wrong, or "".
using Check = std::string (*)(const std::string& term);

std::string Expect(bool holds, const std::string& what) {
    return holds ? "" : what + "\n";
}

// The terminal is as the shell left it: the shell's lines, the main screen,
// the cursor shown, no mouse reporting, no keypad transmit mode, and a paste
// arrives without the bracketed-paste markers.
std::string ScreenRestored(RunningTerm& run, int status) {
    ScreenLines& screen = run.screen;
    if (!WaitFor(run.tmux, Ended, screen)) return "kalvo-term never ended\n";
    std::string problems;
    problems +=
        Expect(EndStatus(screen) == status, "exit status " + std::to_string(EndStatus(screen)) +
                                                ", not " + std::to_string(status));
    problems += Expect(ScreenHas(screen, kBeforeMarker), "the shell's screen is gone");
    problems += Expect(!ScreenHas(screen, "enter"), "the keypad is left on the screen");
    const std::string modes = run.tmux.Format(
        "#{alternate_on} #{cursor_flag} #{mouse_any_flag} #{mouse_sgr_flag} #{keypad_flag}");
    problems += Expect(modes == "0 1 0 0 0", "modes (alternate cursor mouse sgr keypad) " + modes);
    run.tmux.Run({"set-buffer", "pasted"});
    run.tmux.Run({"paste-buffer", "-p", "-t", "kalvo"});
    run.tmux.SendKeys({"Enter"});
    problems +=
        Expect(WaitFor(
                   run.tmux, [](const ScreenLines& s) { return ScreenHas(s, "pasted"); }, screen) &&
                   !ScreenHas(screen, "[200~"),
               "bracketed paste is still on");
    return problems;
}

std::string CheckLayout(const std::string& term) {
    RunningTerm run("layout", term, false);
    std::string problems;
    const auto shows = [&](const CellRect& cells, std::string_view text) {
        const std::u32string wanted = Decode(text);
        const std::u32string& line = run.screen[cells.line];
        const std::size_t at = line.find(wanted, cells.column);
        return at != std::u32string::npos &&
               at + wanted.size() <= static_cast<std::size_t>(cells.column + cells.width);
    };
    for (int i = 0; i < static_cast<int>(kKeypadLayout.buttons.size()); ++i)
        problems += Expect(shows(ButtonCells(i), CaptionOf(kKeypadLayout.buttons[i])),
                           std::string("button ") + CaptionOf(kKeypadLayout.buttons[i]));
    for (const LayoutControl& caption : kKeypadLayout.shiftedCaptions)
        problems += Expect(shows(ToCells(caption.rect, kKeypadScale), CaptionOf(caption)),
                           std::string("shifted caption ") + CaptionOf(caption));
    for (const LayoutText& label : kKeypadLayout.labels)
        problems += Expect(shows(ToCells(label.rect, kKeypadScale), label.text),
                           std::string("label ") + label.text);
    const std::string hint = StatusLine(run.screen);
    problems += Expect(hint.find(": command line") != std::string::npos &&
                           hint.find("y copy") != std::string::npos &&
                           hint.find("quit") != std::string::npos,
                       "the hint: " + hint);
    return problems + run.error;
}

// Each arrow moves the focus and says, on the status line, what the focused
// key does.
std::string CheckFocusWords(const std::string& term) {
    RunningTerm run("focus-words", term, false);
    std::string problems;
    int focus = ID_ENTER - ID_EXIT;
    for (const char* arrow : {"Right", "Up", "Left", "Down"}) {
        const FocusMove move = arrow[0] == 'R'   ? FocusMove::Right
                               : arrow[0] == 'L' ? FocusMove::Left
                               : arrow[0] == 'U' ? FocusMove::Up
                                                 : FocusMove::Down;
        focus = MoveFocus(focus, move);
        const std::string words = SpokenDescriptionOf(kKeypadLayout.buttons[focus].id);
        const std::string shown = words.substr(0, kKeypadCells.width);
        run.tmux.SendKeys({arrow});
        problems += Expect(
            WaitFor(
                run.tmux, [&](const ScreenLines& s) { return StatusLine(s).starts_with(shown); },
                run.screen),
            std::string("after ") + arrow + " the status line is \"" + StatusLine(run.screen) +
                "\", not \"" + words + "\"");
    }
    return problems + run.error;
}

std::string CheckAsciiLocale(const std::string& term) {
    RunningTerm run("ascii", term, false, "LANG=C LC_ALL=C");
    const CellRect divide = ButtonCells(ID_DIVIDE - ID_EXIT);
    return Expect(run.screen[divide.line][divide.column + divide.width / 2 - 1] == U'/' ||
                      run.screen[divide.line][divide.column + divide.width / 2] == U'/',
                  "the divide key is not shown as /") +
           Expect(ScreenHas(run.screen, "No UTF-8"), "nothing says why") + run.error;
}

std::string CheckResize(const std::string& term) {
    RunningTerm run("resize", term, false);
    const std::string tooSmall = "at least " + std::to_string(kKeypadCells.width) + " columns by " +
                                 std::to_string(kKeypadCells.height) + " lines";
    run.CommandLine("5");
    run.tmux.Run({"resize-window", "-t", "kalvo", "-x", "60", "-y", "20"});
    std::string problems = Expect(
        WaitFor(
            run.tmux, [&](const ScreenLines& s) { return ScreenHas(s, tooSmall); }, run.screen),
        "no word of the size needed");
    run.tmux.Run({"resize-window", "-t", "kalvo", "-x", "80", "-y", "24"});
    problems += Expect(WaitFor(run.tmux, KeypadShown, run.screen), "the keypad did not come back");
    problems += Expect(ReadFields(run.screen).Get(ID_FIELD_X) == "5", "X lost its 5");
    return problems + run.error;
}

std::string CheckAbout(const std::string& term) {
    RunningTerm run("about", term, false);
    run.tmux.SendLiteral(":alt exit");
    run.tmux.SendKeys({"Enter"});
    std::string problems =
        Expect(WaitFor(run.tmux, AboutShown, run.screen), "no About box after alt exit");
    const AboutLayout& about = AboutLayoutOf(AboutHost::Terminal);
    problems += Expect(ScreenHas(run.screen, "Kalvo for the terminal"), "not the terminal's About");
    for (const LayoutText& text : about.centredTexts)
        problems += Expect(ScreenHas(run.screen, text.text), std::string("missing ") + text.text);
    std::string_view note = about.note.text;
    for (std::size_t end; !note.empty(); note = end == note.npos ? "" : note.substr(end + 1)) {
        end = note.find('\n');
        problems += Expect(ScreenHas(run.screen, note.substr(0, end)), "missing a note line");
    }
    for (const LayoutText& text : about.contactLines) {
        problems += Expect(ScreenHas(run.screen, text.text), std::string("missing ") + text.text);
        problems +=
            Expect(static_cast<int>(Decode(text.text).size()) <= AboutControlCells(text.rect).width,
                   std::string("wider than its place: ") + text.text);
    }
    run.tmux.SendKeys({"q"});
    problems += Expect(WaitFor(run.tmux, KeypadShown, run.screen) && !AboutShown(run.screen),
                       "a key did not close the About box");
    return problems + run.error;
}

std::string CheckWarning(const std::string& term) {
    RunningTerm run("warning", term, false);
    run.tmux.SendLiteral(":enter");
    run.tmux.SendKeys({"Enter"});
    std::string problems = Expect(WaitFor(run.tmux, WarningShown, run.screen), "no warning box");
    problems += Expect(WarningText(run.screen) == "Something has gone wrong.",
                       "the warning says " + WarningText(run.screen));
    run.tmux.SendKeys({"Space"});
    problems +=
        Expect(WaitFor(
                   run.tmux, [](const ScreenLines& s) { return !WarningShown(s); }, run.screen),
               "a key did not close the warning");
    return problems + run.error;
}

std::string CheckCopy(const std::string& term) {
    RunningTerm run("copy", term, false);
    run.CommandLine("12.5");
    std::string problems;
    for (const char* expected : {"12.5", "12.5000"}) {
        run.tmux.SendKeys({"y"});
        problems += Expect(WaitFor(
                               run.tmux,
                               [](const ScreenLines& s) {
                                   return ScreenHas(s, "X sent to the terminal's clipboard");
                               },
                               run.screen),
                           "no word of the copy");
        std::string buffer = run.tmux.Run({"show-buffer"});
        problems += Expect(buffer == expected, "copied '" + buffer + "', not " + expected);
        run.CommandLine("enter");
    }
    return problems + run.error;
}

std::string CheckPaste(const std::string& term) {
    RunningTerm run("paste", term, false);
    std::string problems;
    run.tmux.Run({"set-buffer", " -1.5e-3 "});
    run.tmux.Run({"paste-buffer", "-p", "-t", "kalvo"});
    problems += Expect(
        WaitFor(
            run.tmux,
            [](const ScreenLines& s) { return ReadFields(s).Get(ID_FIELD_X) == "-1.5e-003"; },
            run.screen),
        "the pasted number is not in X");
    run.tmux.Run({"set-buffer", "12abc"});
    run.tmux.Run({"paste-buffer", "-p", "-t", "kalvo"});
    run.CommandLine("#"); // the paste has been read
    problems += Expect(run.output == "beep\n", "a refused paste rang no bell: " + run.output);
    problems +=
        Expect(ReadFields(run.screen).Get(ID_FIELD_X) == "-1.5e-003", "a refused paste changed X");
    return problems + run.error;
}

std::string CheckBadToken(const std::string& term) {
    RunningTerm run("bad-token", term, false);
    run.CommandLine("5");
    run.CommandLine("3 sinn");
    return Expect(StatusLine(run.screen).find("bad key 'sinn'") != std::string::npos,
                  "no message for the bad token: " + StatusLine(run.screen)) +
           Expect(ReadFields(run.screen).Get(ID_FIELD_X) == "5", "a key was pressed") + run.error;
}

// A thousand presses on one command line, then Ctrl+U a thousand times back
// to the start and Ctrl+R a thousand times forward again, as fast as they come.
constexpr char kControlU = 0x15, kControlR = 0x12;

std::string CheckUndoThousand(const std::string& term) {
    RunningTerm run("undo-thousand", term, false);
    std::string presses = ":";
    for (int i = 0; i < 500; ++i)
        presses += "1 + ";
    const auto xShows = [&](std::string text) {
        text.resize(20, ' '); // the display format's width
        return WaitFor(
            run.tmux, [&](const ScreenLines& s) { return ReadFields(s).Get(ID_FIELD_X) == text; },
            run.screen);
    };
    run.tmux.SendLiteral(presses);
    run.tmux.SendKeys({"Enter"});
    std::string problems = Expect(xShows("500.0000"), "the presses did not reach 500");
    const FieldTexts after = ReadFields(run.screen);
    run.tmux.SendLiteral(std::string(1000, kControlU));
    problems += Expect(xShows("0.0000"), "a thousand undos did not reach the start");
    run.tmux.SendLiteral(std::string(1000, kControlR));
    problems += Expect(xShows("500.0000"), "a thousand redos did not reach 500");
    problems += Expect(FormatFields(ReadFields(run.screen)) == FormatFields(after),
                       "the fields differ after the redos");
    problems += Expect(run.tmux.Bells() == 0, "a bell rang");
    return problems + run.error;
}

// Keys, Ctrl+C, and a new kalvo-term on the same memory shows the same fields,
// its undo reaching into the earlier run; SIGTERM writes the memory too. A
// file it cannot trust is kept as state.bad, and the status line says so.
std::string CheckMemory(const std::string& term) {
    char name[] = "/tmp/kalvo-term-memory-XXXXXX";
    if (!mkdtemp(name)) return "no folder for the memory";
    const std::string folder = name;
    const std::string environment = "XDG_STATE_HOME=" + folder;
    const std::string file = folder + "/kalvo/state";
    std::string problems;
    FieldTexts before;
    {
        RunningTerm run("memory-1", term, false, environment);
        run.CommandLine("12.5 enter 3 * 7 sto 2 hex");
        before = ReadFields(run.screen);
        run.tmux.SendKeys({"C-c"});
        problems += ScreenRestored(run, 0) + run.error;
    }
    {
        RunningTerm run("memory-2", term, false, environment);
        problems += Expect(FormatFields(ReadFields(run.screen)) == FormatFields(before),
                           "the fields differ in the next run");
        run.tmux.SendKeys({"C-u"});
        problems += Expect(
            WaitFor(
                run.tmux,
                [](const ScreenLines& s) { return ReadFields(s).Get(ID_FIELD_BASE) == "DEC"; },
                run.screen),
            "undo did not reach into the earlier run");
        run.CommandLine("5");
        kill(run.tmux.ProgramId(), SIGTERM);
        problems += ScreenRestored(run, 128 + SIGTERM) + run.error;
    }
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    problems +=
        Expect(text.find("\nfieldX \"5\"\n") != std::string::npos, "SIGTERM did not write the 5");
    std::ofstream(file, std::ios::trunc) << "kalvo-state 1 crc32 00000000\n[state]\n";
    {
        RunningTerm run("memory-3", term, false, environment);
        problems += Expect(StatusLine(run.screen).find("could not be used") != std::string::npos,
                           "no word of the damaged memory: " + StatusLine(run.screen));
        problems += Expect(std::filesystem::exists(file + ".bad"), "no state.bad");
        problems += Expect(ReadFields(run.screen).Get(ID_FIELD_X).starts_with("0.0000"),
                           "it did not start afresh");
        problems += run.error;
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return problems;
}

// Ctrl+T shows the tape over the keypad in 80 columns and beside it in 110,
// Ctrl+K copies it as keys through OSC 52.
std::string CheckTape(const std::string& term) {
    RunningTerm run("tape", term, false);
    run.CommandLine("2 enter 3 / 7 sto 4");
    run.tmux.SendKeys({"C-t"});
    const auto tapeAt = [&](int column) {
        return WaitFor(
            run.tmux,
            [column](const ScreenLines& s) {
                return Line(s, 0).find("Tape") != std::string::npos &&
                       Encode(s[1].substr(column)).starts_with("2 enter") &&
                       Encode(s[3].substr(column)).starts_with("7 sto 4");
            },
            run.screen);
    };
    std::string problems = Expect(tapeAt(kKeypadCells.width - 32 + 1), "no tape over the keypad");
    run.tmux.Run({"resize-window", "-t", "kalvo", "-x", "110", "-y", "24"});
    problems += Expect(tapeAt(kKeypadCells.width + 2), "no tape beside the keypad");
    run.tmux.SendKeys({"C-k"});
    problems +=
        Expect(WaitFor(
                   run.tmux, [](const ScreenLines& s) { return ScreenHas(s, "Copied the tape"); },
                   run.screen),
               "no word of the copy");
    const std::string buffer = run.tmux.Run({"show-buffer"});
    problems += Expect(buffer.find("\n2 enter ") != std::string::npos &&
                           buffer.find("\n3 / ") != std::string::npos,
                       "the copied keys: " + buffer);
    run.tmux.SendKeys({"C-t"});
    problems += Expect(
        WaitFor(
            run.tmux, [](const ScreenLines& s) { return !ScreenHas(s, "Tape "); }, run.screen),
        "the tape did not go");
    return problems + run.error;
}

// Thirty lines on the tape, more than its frame holds: Page Up shows the
// oldest, Page Down the newest again, the wheel scrolls it by three lines over
// the tape and not at all elsewhere, and a press brings back the newest.
std::string CheckTapeScroll(const std::string& term) {
    RunningTerm run("tape-scroll", term, false);
    for (int first = 1; first <= 30; first += 5) { // command lines that fit on the status line
        std::string tokens;
        for (int i = first; i < first + 5; ++i)
            tokens += (tokens.empty() ? "" : " ") + std::to_string(i) + " enter";
        run.CommandLine(tokens);
    }
    run.tmux.SendKeys({"C-t"});
    const CellRect tape{kKeypadCells.width - 32, 0, 32, kStatusLine}; // over the keypad
    const int rows = tape.height - 2;
    const auto wheel = [&](int button, int column) {
        return "\x1b[<" + std::to_string(button) + ";" + std::to_string(column + 1) + ";10M";
    };
    struct Step {
        const char* what;
        std::string key, bytes; // a tmux key, or bytes sent as they are
        int first, newer;       // the first line shown, and the newer lines below
    };
    const Step steps[] = {
        {"the tape shown", "", "", 10, 0},
        {"Page Up", "PPage", "", 1, 9},
        {"Page Down", "NPage", "", 10, 0},
        {"the wheel back over the tape", "", wheel(64, tape.column + 5), 7, 3},
        {"the wheel back over the keypad", "", wheel(64, 5), 7, 3},
        {"the wheel on", "", wheel(65, tape.column + 5), 10, 0},
        {"Page Up again", "PPage", "", 1, 9},
    };
    const auto shows = [&](int first, int newer) {
        return WaitFor(
            run.tmux,
            [&](const ScreenLines& s) {
                for (int row = 0; row < rows; ++row) {
                    const std::u32string line = Decode(Line(s, 1 + row));
                    if (line.size() <= static_cast<std::size_t>(tape.column) + 1 ||
                        !Encode(line.substr(tape.column + 1))
                             .starts_with(std::to_string(first + row) + " enter "))
                        return false;
                }
                const std::string below = Line(s, tape.height - 1);
                return newer == 0 ? below.find("newer below") == std::string::npos
                                  : below.find(" " + std::to_string(newer) + " newer below ") !=
                                        std::string::npos;
            },
            run.screen);
    };
    std::string problems;
    for (const Step& step : steps) {
        if (!step.key.empty()) run.tmux.SendKeys({step.key});
        if (!step.bytes.empty()) run.tmux.SendLiteral(step.bytes);
        problems += Expect(shows(step.first, step.newer),
                           std::string(step.what) + ": not lines " + std::to_string(step.first) +
                               " on, " + std::to_string(step.newer) + " newer below");
    }
    run.CommandLine("31 enter");
    problems += Expect(shows(11, 0), "a press did not bring back the newest lines");
    return problems + run.error;
}

bool KeyHelpShown(const ScreenLines& screen) {
    return ScreenHas(screen, KeyHelpTitle());
}

// Whether a line of the screen shows `keys`, then blanks, then `meaning`.
bool ShowsHelpLine(const ScreenLines& screen, const KeyHelpLine& line) {
    for (const std::u32string& row : screen) {
        const std::string text = Encode(row);
        for (std::size_t at = text.find(line.keys); at != std::string::npos;
             at = text.find(line.keys, at + 1)) {
            const std::size_t meaning = text.find_first_not_of(' ', at + line.keys.size());
            if (meaning > at + line.keys.size() + 1 && meaning != std::string::npos &&
                text.compare(meaning, line.meaning.size(), line.meaning) == 0)
                return true;
        }
    }
    return false;
}

// F1 and "?" show the key help: every line of the kit's help on one of its
// pages, a key for the next, the last closed by a key; Escape closes it from
// any page. F1 as xterm, rxvt and the Linux console send it. No key reaches
// the keypad meanwhile.
std::string CheckKeyHelp(const std::string& term) {
    RunningTerm run("key-help", term, false);
    run.CommandLine("5");
    const std::vector<KeyHelpLine> lines = KeyHelp(KeyHost::Terminal);
    std::vector<bool> shown(lines.size());
    std::string problems;
    run.tmux.SendKeys({"F1"});
    int pages = 0;
    while (WaitFor(run.tmux, KeyHelpShown, run.screen) && pages < 10) {
        ++pages;
        for (std::size_t i = 0; i < lines.size(); ++i)
            shown[i] = shown[i] || ShowsHelpLine(run.screen, lines[i]);
        const ScreenLines page = run.screen;
        run.tmux.SendKeys({"Space"});
        WaitFor(
            run.tmux, [&page](const ScreenLines& s) { return !KeyHelpShown(s) || s != page; },
            run.screen);
        if (!KeyHelpShown(run.screen)) break;
    }
    problems += Expect(pages > 0, "F1 showed no key help");
    for (std::size_t i = 0; i < lines.size(); ++i)
        problems += Expect(shown[i],
                           "the key help does not show " + lines[i].keys + "  " + lines[i].meaning);
    problems += Expect(WaitFor(run.tmux, KeypadShown, run.screen), "the last page did not close");
    for (const auto& [bytes, name] :
         {std::pair{"?", "?"}, std::pair{"\x1b[11~", "CSI 11 ~"}, std::pair{"\x1b[[A", "CSI [ A"},
          std::pair{"\x1bOP", "SS3 P"}}) {
        run.tmux.SendLiteral(bytes);
        problems += Expect(WaitFor(run.tmux, KeyHelpShown, run.screen),
                           std::string("no key help after ") + name);
        run.tmux.SendKeys({"Escape"});
        problems += Expect(WaitFor(run.tmux, KeypadShown, run.screen), "Escape did not close it");
    }
    problems += Expect(ReadFields(run.screen).Get(ID_FIELD_X) == "5", "a key reached the keypad");
    return problems + run.error;
}

std::string CheckExit(const std::string& term) {
    RunningTerm run("exit", term, false);
    run.tmux.SendLiteral(":exit");
    run.tmux.SendKeys({"Enter"});
    return ScreenRestored(run, 0) + run.error;
}

std::string CheckControlC(const std::string& term) {
    RunningTerm run("control-c", term, false);
    run.tmux.SendKeys({"C-c"});
    return ScreenRestored(run, 0) + run.error;
}

std::string CheckControlD(const std::string& term) {
    RunningTerm run("control-d", term, false);
    run.tmux.SendKeys({"C-d"});
    return ScreenRestored(run, 0) + run.error;
}

// Killed, it restores the terminal and ends as the signal ends a process.
std::string CheckTerminate(const std::string& term) {
    RunningTerm run("sigterm", term, false);
    kill(run.tmux.ProgramId(), SIGTERM);
    return ScreenRestored(run, 128 + SIGTERM) + run.error;
}

// With its terminal gone, it ends instead of waiting for ever.
std::string CheckHangUp(const std::string& term) {
    RunningTerm run("hangup", term, false);
    const int id = run.tmux.ProgramId();
    run.tmux.Run({"kill-pane", "-t", "kalvo"});
    for (int i = 0; i < 2000 && kill(id, 0) == 0; ++i)
        usleep(5000);
    return Expect(kill(id, 0) != 0, "kalvo-term still runs without its terminal") + run.error;
}

// A field's text without the padding blanks of a formatted number.
std::string Shown(const ScreenLines& screen, int field) {
    std::string text = ReadFields(screen).Get(field);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// Polls a tmux format until it reads `wanted`, for at most 20 s; what it read
// last.
std::string WaitForFormat(Tmux& tmux, const std::string& format, const std::string& wanted) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::string value;
    while ((value = tmux.Format(format)) != wanted && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return value;
}

std::string CaptionToken(const LayoutControl& button) {
    std::string token;
    for (const char* c = CaptionOf(button); *c != '\0'; ++c)
        if (*c != ' ') token += *c;
    return token;
}

// A click on every key, "exit" last, does what kalvo-cli does with the same
// keys, whatever TERM says: the mouse reports are read whole.
std::string CheckEveryKeyClicked(const std::string& term) {
    std::vector<std::string> tokens;
    std::string last;
    for (const LayoutControl& button : kKeypadLayout.buttons)
        (button.id == ID_EXIT ? last : tokens.emplace_back()) = CaptionToken(button);
    tokens.push_back(last);
    const SessionWay clicks{"with clicks",
                            [&term] { return std::make_unique<TermSession>(term, true); }};
    const HostRun clicked = RunSession(clicks, tokens, false);
    std::string keys;
    for (const std::string& token : tokens)
        keys += token + "\n";
    const HostRun cli = RunKalvoCli(cliProgram, keys);
    return Expect(WithPlainBeeps(clicked.output) == WithPlainBeeps(cli.output),
                  "clicks gave\n" + clicked.output + "kalvo-cli gave\n" + cli.output) +
           Expect(clicked.error.empty(), clicked.error);
}

// Pastes `text` as a terminal does (with the bracketed-paste markers) and
// waits until it has been read.
void Paste(RunningTerm& run, std::string_view text) {
    const std::string file = "/tmp/kalvo-term-paste-" + std::to_string(getpid());
    std::ofstream(file, std::ios::binary).write(text.data(), text.size());
    run.tmux.Run({"load-buffer", file});
    std::remove(file.c_str());
    run.tmux.Run({"paste-buffer", "-p", "-r", "-t", "kalvo"});
    run.CommandLine("#");
}

// Everything between a paste's start and end markers is the paste, whatever
// it holds: a text that is no number is refused with the bell, none of it
// runs as keys, and the calculator goes on.
std::string CheckPasteHoldsAnything(const std::string& term) {
    RunningTerm run("paste-anything", term, false);
    run.CommandLine("42");
    std::string binary;
    std::uint32_t seed = 1;
    while (binary.size() < 65536) {
        seed = seed * 1664525 + 1013904223;
        binary += static_cast<char>(seed >> 24);
        if (binary.ends_with("\x1b[201~")) binary.pop_back();
    }
    std::string problems;
    for (const std::string& text :
         {std::string("12\x1bOA"
                      "99"),
          std::string("7\x1bOA:exit\r"), std::string("5\x1bOA\x03"), binary}) {
        const int bells = run.tmux.Bells();
        Paste(run, text);
        const std::string what = "a paste of " + std::to_string(text.size()) + " bytes ";
        problems += Expect(!run.ended && !Ended(run.screen), what + "ended kalvo-term");
        if (run.ended || Ended(run.screen)) break;
        problems += Expect(run.tmux.Bells() == bells + 1, what + "rang no bell");
        problems += Expect(Shown(run.screen, ID_FIELD_X) == "42", what + "changed X");
    }
    if (!run.ended) run.CommandLine("enter 3 +");
    problems += Expect(Shown(run.screen, ID_FIELD_X) == "45.0000",
                       "the calculator does not go on: X " + Shown(run.screen, ID_FIELD_X));
    return problems + run.error;
}

// A paste too long for an entry is refused with the bell, X unchanged, and
// the calculator goes on.
std::string CheckLongPaste(const std::string& term) {
    RunningTerm run("long-paste", term, false);
    run.CommandLine("42");
    std::string problems;
    for (std::size_t digits : {37, 1000, 100000}) {
        const int bells = run.tmux.Bells();
        Paste(run, std::string(digits, '7'));
        const std::string what = "a paste of " + std::to_string(digits) + " digits ";
        problems += Expect(!Ended(run.screen), what + "ended kalvo-term");
        if (Ended(run.screen)) return problems;
        problems += Expect(run.tmux.Bells() == bells + 1, what + "rang no bell");
        problems += Expect(Shown(run.screen, ID_FIELD_X) == "42", what + "changed X");
    }
    run.CommandLine("enter 3 +");
    problems += Expect(Shown(run.screen, ID_FIELD_X) == "45.0000",
                       "the calculator does not go on: X " + Shown(run.screen, ID_FIELD_X));
    return problems + run.error;
}

// A click reported far beyond any terminal's width is ignored: it lands on
// no key (2^32 + 27 is column 27 of "7"'s line, wrapped).
std::string CheckHugeMouseCoordinate(const std::string& term) {
    RunningTerm run("huge-mouse", term, false);
    const CellRect seven = ButtonCells(ID_7 - ID_EXIT);
    const std::string at = "4294967323;" + std::to_string(seven.line + 1);
    run.tmux.SendLiteral("\x1b[<0;" + at + "M\x1b[<0;" + at + "m");
    run.CommandLine("#");
    return Expect(Shown(run.screen, ID_FIELD_X) == "0.0000",
                  "a key was pressed: X " + Shown(run.screen, ID_FIELD_X)) +
           Expect(!Ended(run.screen), "kalvo-term ended") + run.error;
}

// Made smaller than the keypad and grown back, the screen is as freshly drawn.
std::string CheckShrinkAndGrow(const std::string& term) {
    const std::string keys = "5 enter 1.25";
    ScreenLines fresh;
    {
        RunningTerm first("fresh", term, false);
        first.CommandLine(keys);
        fresh = first.screen;
    }
    RunningTerm run("shrink-grow", term, false);
    run.CommandLine(keys);
    std::string problems;
    for (const auto& [width, height] : {std::pair{50, 14}, std::pair{10, 3}}) {
        const int columns = width, lines = height; // clang 14 captures no structured binding
        run.tmux.Run({"resize-window", "-t", "kalvo", "-x", std::to_string(columns), "-y",
                      std::to_string(lines)});
        problems += Expect(WaitFor(
                               run.tmux,
                               [&](const ScreenLines& s) {
                                   return static_cast<int>(s.size()) == lines && !KeypadShown(s);
                               },
                               run.screen),
                           "never shrank to " + std::to_string(columns));
        run.tmux.Run({"resize-window", "-t", "kalvo", "-x", "80", "-y", "24"});
        WaitFor(run.tmux, KeypadShown, run.screen);
        std::string shown;
        for (const std::u32string& line : run.screen)
            shown += Encode(line) + "\n";
        problems += Expect(run.screen == fresh, "after " + std::to_string(columns) + "x" +
                                                    std::to_string(lines) + " and back:\n" + shown);
    }
    return problems + run.error;
}

// Stopped with SIGTSTP, it gives the terminal back as at the end (main
// screen, cursor, no mouse reporting, keypad or bracketed paste); continued,
// it sets it up again and goes on. A paste while stopped reaches it as the
// shell would have got it, without markers: "1 2" is then typed as keys.
std::string CheckStopAndContinue(const std::string& term) {
    RunningTerm run("stop", term, false);
    // The modes once they read `wanted`, or a problem naming what they read.
    const auto modesRead = [&run](const std::string& wanted, const std::string& when) {
        const std::string value = WaitForFormat(
            run.tmux,
            "#{alternate_on} #{cursor_flag} #{mouse_any_flag} #{mouse_sgr_flag} #{keypad_flag}",
            wanted);
        return Expect(value == wanted,
                      when + ": modes (alternate cursor mouse sgr keypad) " + value);
    };
    const std::string kStopped = "0 1 0 0 0", kRunning = "1 0 1 1 1";
    std::string problems;
    for (int round = 0; round < 2; ++round) {
        kill(run.tmux.ProgramId(), SIGTSTP);
        problems += modesRead(kStopped, "stopped");
        problems +=
            Expect(WaitFor(
                       run.tmux, [](const ScreenLines& s) { return ScreenHas(s, kBeforeMarker); },
                       run.screen),
                   "stopped: the shell's screen is not back");
        run.tmux.Run({"set-buffer", "1 2"});
        run.tmux.Run({"paste-buffer", "-p", "-t", "kalvo"});
        kill(run.tmux.ProgramId(), SIGCONT);
        problems += modesRead(kRunning, "continued");
        run.CommandLine("#");
        problems += Expect(Shown(run.screen, ID_FIELD_X) == "2" &&
                               Shown(run.screen, ID_FIELD_Y) == "1.0000",
                           "the paste while stopped: Y " + Shown(run.screen, ID_FIELD_Y) + ", X " +
                               Shown(run.screen, ID_FIELD_X));
        run.CommandLine("enter 3 +");
        problems +=
            Expect(Shown(run.screen, ID_FIELD_X) == "5.0000", "continued, it does not compute");
        run.CommandLine("clx");
    }
    // A stop that comes while the program is busy drawing, here a long run of
    // keys, is not lost.
    for (int round = 0; round < 5; ++round) {
        run.tmux.SendLiteral(std::string(3000, '1'));
        kill(run.tmux.ProgramId(), SIGTSTP);
        const std::string stopped = modesRead(kStopped, "stopped while drawing");
        kill(run.tmux.ProgramId(), SIGCONT);
        problems += stopped;
        if (!stopped.empty()) break;
        problems += modesRead(kRunning, "continued after drawing");
    }
    return problems + run.error;
}

// A terminal that cannot place the cursor, or one terminfo does not know, is
// refused with a message and status 1, before anything is drawn.
std::string RefusedTerminal(const std::string& term, const std::string& type,
                            std::string_view message) {
    Tmux tmux("refused", term, "TERM=" + type);
    ScreenLines screen;
    if (!WaitFor(tmux, Ended, screen)) return "kalvo-term never ended under TERM=" + type + "\n";
    std::string shown;
    for (const std::u32string& line : screen)
        shown += Encode(line) + "\n";
    return Expect(EndStatus(screen) == 1 && ScreenHas(screen, message),
                  "under TERM=" + type + ":\n" + shown);
}

std::string CheckDumbTerminal(const std::string& term) {
    return RefusedTerminal(term, "dumb", "kalvo-term: the terminal 'dumb' cannot place the cursor");
}

std::string CheckUnknownTerminal(const std::string& term) {
    return RefusedTerminal(term, "no-such-terminal",
                           "kalvo-term: unknown terminal type 'no-such-terminal' (TERM)");
}

constexpr std::pair<std::string_view, Check> kChecks[] = {
    {"layout", CheckLayout},
    {"ascii-locale", CheckAsciiLocale},
    {"resize", CheckResize},
    {"about", CheckAbout},
    {"warning", CheckWarning},
    {"copy", CheckCopy},
    {"paste", CheckPaste},
    {"bad-token", CheckBadToken},
    {"exit", CheckExit},
    {"control-c", CheckControlC},
    {"control-d", CheckControlD},
    {"sigterm", CheckTerminate},
    {"hangup", CheckHangUp},
    {"every-key-clicked", CheckEveryKeyClicked},
    {"paste-holds-anything", CheckPasteHoldsAnything},
    {"long-paste", CheckLongPaste},
    {"huge-mouse-coordinate", CheckHugeMouseCoordinate},
    {"shrink-and-grow", CheckShrinkAndGrow},
    {"stop-and-continue", CheckStopAndContinue},
    {"dumb-terminal", CheckDumbTerminal},
    {"unknown-terminal", CheckUnknownTerminal},
    {"key-help", CheckKeyHelp},
    {"focus-words", CheckFocusWords},
    {"undo-thousand", CheckUndoThousand},
    {"memory", CheckMemory},
    {"tape", CheckTape},
    {"tape-scroll", CheckTapeScroll},
};

} // namespace

int main(int argc, char** argv) {
    constexpr std::string_view kProgram = "kalvo-term-driver";
    DriverOptions options;
    if (!ReadDriverOptions(kProgram, Utf8Arguments(argc, argv),
                           {{"--term", true}, {"--check", true}, {"--env", true}}, options) ||
        !options.host.contains("--term")) {
        PrintDriverUsage(kProgram, "--term KALVO-TERM");
        std::cerr << "       kalvo-term-driver --term KALVO-TERM --check NAME\n";
        return 2;
    }
    unsetenv("TMUX");
    const std::string term = options.host.at("--term");
    programEnvironment = options.host["--env"];
    cliProgram = options.cli;
    try {
        if (const auto check = options.host.find("--check"); check != options.host.end()) {
            for (const auto& [name, run] : kChecks) {
                if (name != check->second) continue;
                const std::string problems = run(term);
                if (problems.empty()) return 0;
                std::cout << "FAIL " << name << "\n" << problems;
                return 1;
            }
            std::cerr << "kalvo-term-driver: no check " << check->second << "\n";
            return 2;
        }
        std::vector<SessionWay> ways;
        for (const bool clicks : {false, true})
            ways.push_back({clicks ? "with clicks" : "on the command line",
                            [term, clicks] { return std::make_unique<TermSession>(term, clicks); },
                            WithPlainBeeps, "its beeps compared as \"beep\""});
        return RunDriver(kProgram, options, ways);
    } catch (const std::exception& failure) {
        std::cout << "FAIL " << failure.what() << "\n";
        return 1;
    }
}
