#include "TerminalInput.h"

#include "Terminal.h"

#include <curses.h>

#include <optional>
#include <string_view>

namespace {

constexpr int kControlC = 3;
constexpr int kControlD = 4;
constexpr int kControlH = 8;
constexpr int kDelete = 127;
constexpr int kEscape = 27;

// How long the rest of a sequence may lag behind its first byte, and a paste
// behind its start.
constexpr int kSequenceTimeoutMs = 50;
constexpr int kPasteTimeoutMs = 1000;

constexpr std::string_view kPasteStart = "200~";
constexpr std::string_view kPasteEnd = "\x1b[201~";
// SGR mouse: CSI < button ; column ; line M (pressed) or m (released).
constexpr int kLeftButton = 0;
constexpr int kNotAClick = 32 | 64; // motion and the wheel

// The numeric keypad in application mode: ESC O and a letter.
struct ApplicationKey {
    char final;
    LogicalKey key;
};
constexpr ApplicationKey kApplicationKeys[] = {
    {'p', LogicalKey::Numpad0},        {'q', LogicalKey::Numpad1},
    {'r', LogicalKey::Numpad2},        {'s', LogicalKey::Numpad3},
    {'t', LogicalKey::Numpad4},        {'u', LogicalKey::Numpad5},
    {'v', LogicalKey::Numpad6},        {'w', LogicalKey::Numpad7},
    {'x', LogicalKey::Numpad8},        {'y', LogicalKey::Numpad9},
    {'n', LogicalKey::NumpadPoint},    {'k', LogicalKey::NumpadAdd},
    {'m', LogicalKey::NumpadSubtract}, {'j', LogicalKey::NumpadMultiply},
    {'o', LogicalKey::NumpadDivide},
};

// The keypad keys that terminfo names (an xterm in application mode).
struct CursesKey {
    int code;
    LogicalKey key;
};
constexpr CursesKey kCursesKeys[] = {
    {KEY_A1, LogicalKey::Numpad7}, {KEY_A3, LogicalKey::Numpad9}, {KEY_B2, LogicalKey::Numpad5},
    {KEY_C1, LogicalKey::Numpad1}, {KEY_C3, LogicalKey::Numpad3},
};

int ReadByte(int timeoutMs) {
    timeout(timeoutMs);
    const int c = getch();
    timeout(-1);
    return c;
}

InputEvent Event(InputKind kind) {
    InputEvent event;
    event.kind = kind;
    return event;
}

InputEvent KeyEvent(LogicalKey key) {
    InputEvent event = Event(InputKind::Key);
    event.key = key;
    return event;
}

// F1 as terminals send it: SS3 P (xterm), CSI 11 ~ (rxvt and the VT220), or
// CSI [ A (the Linux console, whose F1 to F5 are CSI [ and A to E).
constexpr int kF1 = 1;
constexpr std::string_view kF1Parameters = "11";
constexpr char kLinuxFunctionKey = '[';

InputEvent FunctionEvent(int number) {
    InputEvent event = Event(InputKind::Function);
    event.character = number;
    return event;
}

InputEvent FocusEvent(FocusMove move) {
    InputEvent event = Event(InputKind::Focus);
    event.move = move;
    return event;
}

std::optional<FocusMove> ArrowFor(int final) {
    switch (final) {
    case 'A':
        return FocusMove::Up;
    case 'B':
        return FocusMove::Down;
    case 'C':
        return FocusMove::Right;
    case 'D':
        return FocusMove::Left;
    default:
        return std::nullopt;
    }
}

InputEvent ReadPaste() {
    InputEvent event = Event(InputKind::Paste);
    while (!event.text.ends_with(kPasteEnd)) {
        const int c = ReadByte(kPasteTimeoutMs);
        if (c == ERR || c > 0xFF) break; // cut short: keep what came
        event.text += static_cast<char>(c);
    }
    if (event.text.ends_with(kPasteEnd)) event.text.resize(event.text.size() - kPasteEnd.size());
    return event;
}

// "< b ; x ; y" and the final byte.
InputEvent ReadMouse(std::string_view parameters, int final) {
    int numbers[3] = {0, 0, 0};
    int count = 0;
    for (char c : parameters.substr(1)) {
        if (c == ';') {
            if (++count == 3) return Event(InputKind::None);
        } else if (c >= '0' && c <= '9') {
            numbers[count] = numbers[count] * 10 + (c - '0');
        } else {
            return Event(InputKind::None);
        }
    }
    if (count != 2 || (numbers[0] & kNotAClick) != 0 || (numbers[0] & 3) != kLeftButton)
        return Event(InputKind::None);
    InputEvent event = Event(final == 'M' ? InputKind::Press : InputKind::Release);
    event.column = numbers[1] - 1;
    event.line = numbers[2] - 1;
    return event;
}

// After ESC [: parameters, then a final byte from @ to ~.
InputEvent ReadControlSequence() {
    std::string parameters;
    for (;;) {
        const int c = ReadByte(kSequenceTimeoutMs);
        if (c == ERR || c > 0xFF) return Event(InputKind::None);
        if (c == kLinuxFunctionKey && parameters.empty()) {
            const int key = ReadByte(kSequenceTimeoutMs);
            return key == 'A' ? FunctionEvent(kF1) : Event(InputKind::None);
        }
        if (c >= '@' && c <= '~') {
            if (c == '~' && parameters + '~' == kPasteStart) return ReadPaste();
            if (parameters.starts_with('<') && (c == 'M' || c == 'm'))
                return ReadMouse(parameters, c);
            if (parameters.empty())
                if (std::optional<FocusMove> move = ArrowFor(c)) return FocusEvent(*move);
            if (c == '~' && parameters == kF1Parameters) return FunctionEvent(kF1);
            return Event(InputKind::None);
        }
        parameters += static_cast<char>(c);
    }
}

// After ESC: a sequence, Alt with a letter, or Escape alone.
InputEvent ReadEscape() {
    const int c = ReadByte(kSequenceTimeoutMs);
    if (c == ERR) return Event(InputKind::Escape);
    if (c == '[') return ReadControlSequence();
    if (c == 'O') {
        const int final = ReadByte(kSequenceTimeoutMs);
        if (final == 'M') return Event(InputKind::Enter);
        if (final == 'P') return FunctionEvent(kF1);
        for (const ApplicationKey& key : kApplicationKeys)
            if (key.final == final) return KeyEvent(key.key);
        if (std::optional<FocusMove> move = ArrowFor(final)) return FocusEvent(*move);
        return Event(InputKind::None);
    }
    // Alt+A to Alt+F, with or without Shift.
    if (c >= 'a' && c <= 'f')
        return KeyEvent(static_cast<LogicalKey>(static_cast<int>(LogicalKey::AltA) + (c - 'a')));
    if (c >= 'A' && c <= 'F')
        return KeyEvent(static_cast<LogicalKey>(static_cast<int>(LogicalKey::AltA) + (c - 'A')));
    return Event(InputKind::None);
}

} // namespace

InputEvent ReadInput() {
    switch (WaitForInput()) {
    case InputWait::Ready:
        break;
    case InputWait::Quit:
        return Event(InputKind::Quit);
    case InputWait::Resized:
        return Event(InputKind::Resized);
    case InputWait::Gone:
        return Event(InputKind::Gone);
    }
    const int c = getch();
    switch (c) {
    case ERR:
        return Event(InputKind::Gone);
    case kEscape:
        return ReadEscape();
    case kControlC:
    case kControlD:
        return Event(InputKind::Quit);
    case KEY_BACKSPACE:
    case kDelete:
    case kControlH:
        return Event(InputKind::Backspace);
    case '\r':
    case '\n':
    case KEY_ENTER:
        return Event(InputKind::Enter);
    case KEY_UP:
        return FocusEvent(FocusMove::Up);
    case KEY_DOWN:
        return FocusEvent(FocusMove::Down);
    case KEY_LEFT:
        return FocusEvent(FocusMove::Left);
    case KEY_RIGHT:
        return FocusEvent(FocusMove::Right);
    case KEY_F(kF1):
        return FunctionEvent(kF1);
    default:
        break;
    }
    for (const CursesKey& key : kCursesKeys)
        if (key.code == c) return KeyEvent(key.key);
    if (c < 0 || c > 0xFF) return Event(InputKind::None);
    InputEvent event = Event(InputKind::Character);
    event.character = c;
    return event;
}
