#include "TerminalHost.h"

#include "ClipboardText.h"
#include "KeyBindings.h"
#include "KeyTokens.h"
#include "Paste.h"
#include "PostedCommands.h"
#include "Screen.h"
#include "SpokenNames.h"
#include "Terminal.h"
#include "TerminalInput.h"
#include "kalvo/Host.h"

#include <curses.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kProgramName = "kalvo-term";
// Presses that come faster are written to the memory together.
constexpr auto kMemoryWriteDelay = std::chrono::milliseconds(250);
// Ctrl and a letter types the letter's place in the alphabet.
constexpr int kControlA = 0x01, kControlZ = 0x1A;
// The characters that the numeric keypad's keys type on the command line.
constexpr std::string_view kKeypadCharacters = "0123456789.+-*/";
// Lines that a turn of the mouse wheel scrolls the tape.
constexpr int kWheelLines = 3;

TerminalWindow& Window(HostWindow window) {
    return *static_cast<TerminalWindow*>(window);
}

// A press brings the tape back to its newest line.
void Press(TerminalWindow& window, int code) {
    if (window.quit) return;
    window.tapeBack = 0;
    window.kept.Press(&window, code);
}

// Scrolls the shown tape `lines` back (on, when negative), no further than
// its oldest and newest lines.
void ScrollTape(TerminalWindow& window, int lines) {
    if (!window.tapeShown) return;
    const int count = static_cast<int>(window.kept.HistoryTape().Lines().size());
    window.tapeBack = std::clamp(window.tapeBack + lines, 0, std::max(0, count - TapeRows()));
}

std::string Base64(std::string_view bytes) {
    constexpr std::string_view kDigits =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
        unsigned group = 0;
        for (std::size_t j = 0; j < 3; ++j)
            group = group << 8 | (j < count ? static_cast<unsigned char>(bytes[i + j]) : 0u);
        for (std::size_t j = 0; j < 4; ++j)
            text += j <= count ? kDigits[(group >> (18 - 6 * j)) & 0x3F] : '=';
    }
    return text;
}

// X's text to the clipboard through OSC 52, which the terminal may refuse
// without a word.
void CopyX(TerminalWindow& window) {
    const std::string_view text = CopiedText(window.fields.Get(ID_FIELD_X));
    WriteToTerminal("\x1b]52;c;" + Base64(text) + "\a");
    window.message = "X sent to the terminal's clipboard: " + std::string(text);
}

// The tape's key script to the clipboard, as X's text goes.
void CopyTape(TerminalWindow& window) {
    WriteToTerminal("\x1b]52;c;" + Base64(window.kept.HistoryTape().KeyScript()) + "\a");
    window.message = "Copied the tape to the clipboard as keys";
}

// Every token is checked before any key is pressed.
void RunCommandLine(TerminalWindow& window) {
    const std::vector<std::string> tokens = SplitTokens(window.commandText, true);
    std::vector<KeyPress> presses;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (ReadKeyToken(tokens[i], presses)) continue;
        ParsedKeys bad;
        bad.badPosition = i + 1;
        bad.badToken = tokens[i];
        window.message = FormatBadKey(kProgramName, bad);
        window.message.pop_back();
        window.message += "; nothing pressed";
        return;
    }
    for (const KeyPress& press : presses)
        Press(window, press.code);
}

void EditCommandLine(TerminalWindow& window, const InputEvent& event) {
    switch (event.kind) {
    case InputKind::Character:
        if (event.character >= ' ') window.commandText += static_cast<char>(event.character);
        break;
    case InputKind::Key:
        for (char c : kKeypadCharacters)
            if (KeypadKeyForCharacter(c) == event.key) window.commandText += c;
        break;
    case InputKind::Paste:
        for (char c : event.text)
            window.commandText += c == '\n' || c == '\r' || c == '\t' ? ' ' : c;
        break;
    case InputKind::Backspace:
        if (window.commandText.empty())
            window.commandLine = false;
        else
            window.commandText.pop_back();
        break;
    case InputKind::Escape:
        window.commandLine = false;
        break;
    case InputKind::Enter:
        window.commandLine = false;
        RunCommandLine(window);
        break;
    default:
        break;
    }
}

// The key table's name for a character or function key, or "".
std::string TypedKeyName(const InputEvent& event) {
    if (event.kind == InputKind::Function) return "F" + std::to_string(event.character);
    if (event.kind != InputKind::Character) return "";
    if (event.character == ' ') return "Space";
    if (event.character >= kControlA && event.character <= kControlZ)
        return std::string("Ctrl+") + static_cast<char>('A' + (event.character - kControlA));
    if (event.character > ' ' && event.character < 0x7F)
        return std::string(1, static_cast<char>(event.character));
    return "";
}

// The key help over the keypad, a page at a time: a key or a click shows the
// next page and closes the last; Escape closes it at once.
void RunKeyHelp(TerminalWindow& window) {
    window.box = BoxKind::KeyHelp;
    window.helpPage = 0;
    while (!window.quit) {
        DrawScreen(window);
        const InputEvent event = ReadInput();
        if (event.kind == InputKind::Quit || event.kind == InputKind::Gone) {
            window.quit = true;
        } else if (event.kind == InputKind::Escape) {
            break;
        } else if (event.kind != InputKind::None && event.kind != InputKind::Resized &&
                   event.kind != InputKind::Paste && event.kind != InputKind::Press &&
                   event.kind != InputKind::Wheel && ++window.helpPage >= KeyHelpPageCount()) {
            break;
        }
    }
    window.box = BoxKind::None;
}

void ActOnTypedKey(TerminalWindow& window, const TypedKey& key) {
    switch (key.action) {
    case HostAction::None:
        if (const int code = CodeOf(key, CurrentEntryStatus().base)) Press(window, code);
        break;
    case HostAction::KeyHelp:
        RunKeyHelp(window);
        break;
    case HostAction::Copy:
        CopyX(window);
        break;
    case HostAction::PressFocused:
        Press(window, kKeypadLayout.buttons[window.focus].id);
        break;
    case HostAction::CommandLine:
        window.commandLine = true;
        window.commandText.clear();
        break;
    case HostAction::Undo:
    case HostAction::Redo:
        Press(window, HostCommandOf(key.action));
        break;
    case HostAction::Tape:
        window.tapeShown = !window.tapeShown;
        window.tapeBack = 0;
        break;
    case HostAction::CopyTape:
        CopyTape(window);
        break;
    default: // the arrows, the page keys, a paste and the ways out come as events of their own
        break;
    }
}

// Enter is always "enter", as on the keypad window, where Enter works through
// the keyboard map whatever has the focus.
void ActOnKeypad(TerminalWindow& window, const InputEvent& event) {
    switch (event.kind) {
    case InputKind::Key:
        Press(window, CodeForKey(event.key));
        break;
    case InputKind::Enter:
        Press(window, CodeForKey(LogicalKey::Enter));
        break;
    case InputKind::Backspace:
        Press(window, CodeForKey(LogicalKey::Backspace));
        break;
    case InputKind::Character:
        if (std::optional<LogicalKey> key =
                KeypadKeyForCharacter(static_cast<char>(event.character))) {
            Press(window, CodeForKey(*key));
            break;
        }
        [[fallthrough]];
    case InputKind::Function:
        if (const TypedKey* typed = FindTypedKey(TypedKeyName(event), KeyHost::Terminal))
            ActOnTypedKey(window, *typed);
        break;
    case InputKind::Focus:
        // The status line says what the focused key does, in words, for a
        // screen reader to read out.
        window.focus = MoveFocus(window.focus, event.move);
        window.message = SpokenDescriptionOf(kKeypadLayout.buttons[window.focus].id);
        break;
    case InputKind::Page:
        ScrollTape(window, -event.character * TapeRows());
        break;
    case InputKind::Wheel: {
        const CellRect tape = TapeFrame();
        if (event.column >= tape.column && event.column < tape.column + tape.width &&
            event.line >= tape.line && event.line < tape.line + tape.height)
            ScrollTape(window, -event.character * kWheelLines);
        break;
    }
    case InputKind::Press:
        window.pressed = ButtonAtCell(event.column, event.line);
        break;
    case InputKind::Release: {
        // A click, as a button takes it: down and up on the same key.
        const int button = window.pressed;
        window.pressed = -1;
        if (button >= 0 && ButtonAtCell(event.column, event.line) == button) {
            window.focus = button;
            Press(window, kKeypadLayout.buttons[button].id);
        }
        break;
    }
    case InputKind::Paste:
        PasteNumber(&window, event.text, [&window](int code) { Press(window, code); });
        break;
    default:
        break;
    }
}

// A box over the keypad until a key, or a click on its OK, closes it.
void RunBox(TerminalWindow& window, BoxKind box) {
    const BoxKind under = window.box;
    window.box = box;
    bool okPressed = false;
    while (!window.quit) {
        DrawScreen(window);
        const InputEvent event = ReadInput();
        if (event.kind == InputKind::Quit || event.kind == InputKind::Gone) {
            window.quit = true;
        } else if (event.kind == InputKind::Press || event.kind == InputKind::Release) {
            const CellRect ok = OkButtonCells(window);
            const bool onOk = event.line >= ok.line && event.line < ok.line + ok.height &&
                              event.column >= ok.column && event.column < ok.column + ok.width;
            if (event.kind == InputKind::Press)
                okPressed = onOk;
            else if (okPressed && onOk)
                break;
        } else if (event.kind != InputKind::None && event.kind != InputKind::Resized &&
                   event.kind != InputKind::Paste && event.kind != InputKind::Wheel) {
            break;
        }
    }
    window.box = under;
}

} // namespace

void RunKeypad(TerminalWindow& window) {
    using Clock = std::chrono::steady_clock;
    Clock::time_point written = Clock::now() - kMemoryWriteDelay;
    while (!window.closed && !window.quit) {
        DrawScreen(window);
        int timeoutMs = -1;
        if (window.memory && window.kept.Unkept()) {
            const auto due = written + kMemoryWriteDelay - Clock::now();
            timeoutMs = static_cast<int>(
                std::max<long long>(0, std::chrono::ceil<std::chrono::milliseconds>(due).count()));
        }
        const InputEvent event = ReadInput(timeoutMs);
        const bool due = timeoutMs >= 0 && Clock::now() >= written + kMemoryWriteDelay;
        const std::string said = due ? window.memory->Keep(window.kept) : "";
        if (due) written = Clock::now();
        // The time to write is up: what the status line said stays.
        if (due && event.kind == InputKind::None) {
            if (!said.empty()) window.message = said;
            continue;
        }
        window.message = said;
        if (event.kind == InputKind::Quit || event.kind == InputKind::Gone) {
            window.quit = true;
        } else if (!KeypadFits()) {
            window.pressed = -1; // nothing to act on until the keypad shows again
        } else if (window.commandLine) {
            EditCommandLine(window, event);
        } else {
            ActOnKeypad(window, event);
        }
    }
}

void HostSetFieldText(HostWindow window, int field, const char* text) {
    Window(window).fields.Set(field, text);
}

void HostShowWarning(HostWindow window, const char* text) {
    TerminalWindow& terminal = Window(window);
    terminal.boxText = text;
    RunBox(terminal, BoxKind::Warning);
}

void HostBeep(HostWindow, unsigned, unsigned) {
    beep(); // the terminal's bell: neither pitch nor length can be chosen
}

void HostOpenAbout(HostWindow window) {
    RunBox(Window(window), BoxKind::About);
}

void HostCloseWindow(HostWindow window) {
    Window(window).closed = true;
    MarkWindowClosed();
}
