#include "InputDecoder.h"

#include <optional>
#include <string_view>

namespace {

constexpr unsigned char kControlC = 3;
constexpr unsigned char kControlD = 4;
constexpr unsigned char kControlH = 8;
constexpr unsigned char kDelete = 127;
constexpr unsigned char kEscape = 27;

// How long the rest of a sequence may lag behind its first byte, and a paste
// behind its start.
constexpr int kSequenceTimeoutMs = 50;
constexpr int kPasteTimeoutMs = 1000;

// More than any sequence the keypad reads ("<0;65535;65535" is 14): a longer
// one is read to its end and dropped.
constexpr std::size_t kLongestParameters = 32;

constexpr std::string_view kPasteStart = "200~";
constexpr std::string_view kPasteEnd = "\x1b[201~";
// SGR mouse: CSI < button ; column ; line M (pressed) or m (released).
constexpr int kLeftButton = 0;
constexpr int kNotAClick = 32 | 64; // motion and the wheel
// The wheel turned up and down, pressed with no modifier; it is never released.
constexpr int kWheelBack = 64, kWheelOn = 65;
// Beyond any terminal's size: a report past it is ignored.
constexpr int kLargestCoordinate = 65535;
// The X10 mouse report after CSI M: button, column and line, a byte each.
constexpr int kOldMouseBytes = 3;

// F1 as terminals send it: SS3 P (xterm), CSI 11 ~ (rxvt and the VT220), or
// CSI [ A (the Linux console, whose F1 to F5 are CSI [ and A to E).
constexpr int kF1 = 1;
constexpr std::string_view kF1Parameters = "11";
constexpr unsigned char kSs3F1 = 'P';
constexpr unsigned char kLinuxFunctionKeys = '[';
constexpr unsigned char kLinuxF1 = 'A';

// Page Up and Page Down as every terminal sends them, without modifiers.
constexpr std::string_view kPageUpParameters = "5";
constexpr std::string_view kPageDownParameters = "6";

// The numeric keypad in application mode: ESC O and a letter ("E" is the
// middle key of some xterm entries).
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
    {'E', LogicalKey::Numpad5},        {'n', LogicalKey::NumpadPoint},
    {'k', LogicalKey::NumpadAdd},      {'m', LogicalKey::NumpadSubtract},
    {'j', LogicalKey::NumpadMultiply}, {'o', LogicalKey::NumpadDivide},
};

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

InputEvent FunctionEvent(int number) {
    InputEvent event = Event(InputKind::Function);
    event.character = number;
    return event;
}

InputEvent PageEvent(int direction) {
    InputEvent event = Event(InputKind::Page);
    event.character = direction;
    return event;
}

InputEvent FocusEvent(FocusMove move) {
    InputEvent event = Event(InputKind::Focus);
    event.move = move;
    return event;
}

std::optional<FocusMove> ArrowFor(unsigned char final) {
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

// "< b ; x ; y" and the final byte; a report of anything but the left
// button or the wheel turned, or with a number out of range, is no event.
InputEvent ReadMouse(std::string_view parameters, unsigned char final) {
    int numbers[3] = {0, 0, 0};
    int count = 0;
    for (char c : parameters.substr(1)) {
        if (c == ';') {
            if (++count == 3) return Event(InputKind::None);
        } else if (c >= '0' && c <= '9') {
            numbers[count] = numbers[count] * 10 + (c - '0');
            if (numbers[count] > kLargestCoordinate) return Event(InputKind::None);
        } else {
            return Event(InputKind::None);
        }
    }
    const int button = numbers[0];
    const bool wheel = (button == kWheelBack || button == kWheelOn) && final == 'M';
    if (count != 2 || (!wheel && ((button & kNotAClick) != 0 || (button & 3) != kLeftButton)))
        return Event(InputKind::None);
    InputEvent event = Event(final == 'M' ? InputKind::Press : InputKind::Release);
    if (wheel) {
        event.kind = InputKind::Wheel;
        event.character = button == kWheelBack ? -1 : 1;
    }
    event.column = numbers[1] - 1;
    event.line = numbers[2] - 1;
    return event;
}

} // namespace

bool InputDecoder::Take(unsigned char byte, InputEvent& event) {
    switch (state) {
    case State::Ground:
        return TakeGround(byte, event);
    case State::Escape:
        return TakeEscape(byte, event);
    case State::ControlSequence:
        return TakeControlSequence(byte, event);
    case State::KeypadKey:
        return TakeKeypadKey(byte, event);
    case State::LinuxFunctionKey:
        state = byte == kEscape ? State::Escape : State::Ground;
        if (byte == kEscape) return false;
        event = byte == kLinuxF1 ? FunctionEvent(kF1) : Event(InputKind::None);
        return true;
    case State::OldMouse:
        if (--oldMouseBytes == 0) state = State::Ground;
        return false;
    case State::Paste:
        return TakePaste(byte, event);
    }
    return false;
}

int InputDecoder::Patience() const {
    switch (state) {
    case State::Ground:
        return -1;
    case State::Paste:
        return kPasteTimeoutMs;
    default:
        return kSequenceTimeoutMs;
    }
}

bool InputDecoder::TimeOut(InputEvent& event) {
    const State was = state;
    state = State::Ground;
    if (was == State::Escape) {
        event = Event(InputKind::Escape);
        return true;
    }
    if (was == State::Paste) {
        event = Event(InputKind::Paste);
        event.text.swap(pasted);
        pasted.clear();
        return true;
    }
    return false;
}

bool InputDecoder::TakeGround(unsigned char byte, InputEvent& event) {
    switch (byte) {
    case kEscape:
        state = State::Escape;
        return false;
    case kControlC:
    case kControlD:
        event = Event(InputKind::Quit);
        return true;
    case kDelete:
    case kControlH:
        event = Event(InputKind::Backspace);
        return true;
    case '\r':
    case '\n':
        event = Event(InputKind::Enter);
        return true;
    default:
        event = Event(InputKind::Character);
        event.character = byte;
        return true;
    }
}

// After ESC: a sequence, Alt with a letter (with or without Shift), or no key
// the keypad knows. A second ESC makes the first Escape alone and starts anew.
bool InputDecoder::TakeEscape(unsigned char byte, InputEvent& event) {
    if (byte == kEscape) {
        event = Event(InputKind::Escape);
        return true;
    }
    state = State::Ground;
    if (byte == '[') {
        state = State::ControlSequence;
        parameters.clear();
        overlong = false;
        return false;
    }
    if (byte == 'O') {
        state = State::KeypadKey;
        return false;
    }
    const int alt = static_cast<int>(LogicalKey::AltA);
    if (byte >= 'a' && byte <= 'f')
        event = KeyEvent(static_cast<LogicalKey>(alt + (byte - 'a')));
    else if (byte >= 'A' && byte <= 'F')
        event = KeyEvent(static_cast<LogicalKey>(alt + (byte - 'A')));
    else
        event = Event(InputKind::None);
    return true;
}

// After ESC [: parameter and intermediate bytes, then a final byte from @ to
// ~. Any other byte breaks the sequence off and counts on its own.
bool InputDecoder::TakeControlSequence(unsigned char byte, InputEvent& event) {
    if (byte < 0x20 || byte > '~') {
        state = State::Ground;
        return TakeGround(byte, event);
    }
    if (byte == kLinuxFunctionKeys && parameters.empty()) {
        state = State::LinuxFunctionKey;
        return false;
    }
    if (byte < '@') {
        if (parameters.size() < kLongestParameters)
            parameters += static_cast<char>(byte);
        else
            overlong = true;
        return false;
    }
    state = State::Ground;
    event = Event(InputKind::None);
    if (overlong) return true;
    if (byte == '~' && parameters + '~' == kPasteStart) {
        state = State::Paste;
        pasted.clear();
        return false;
    }
    if (byte == 'M' && parameters.empty()) {
        state = State::OldMouse;
        oldMouseBytes = kOldMouseBytes;
        return false;
    }
    if (byte == '~' && parameters == kF1Parameters)
        event = FunctionEvent(kF1);
    else if (byte == '~' && (parameters == kPageUpParameters || parameters == kPageDownParameters))
        event = PageEvent(parameters == kPageUpParameters ? -1 : 1);
    else if (parameters.starts_with('<') && (byte == 'M' || byte == 'm'))
        event = ReadMouse(parameters, byte);
    else if (parameters.empty())
        if (std::optional<FocusMove> move = ArrowFor(byte)) event = FocusEvent(*move);
    return true;
}

// After ESC O: the keypad's Enter, a key of the numeric keypad, an arrow, or
// F1; an ESC drops what came and starts anew.
bool InputDecoder::TakeKeypadKey(unsigned char byte, InputEvent& event) {
    if (byte == kEscape) {
        state = State::Escape;
        return false;
    }
    state = State::Ground;
    event = Event(InputKind::None);
    if (byte == 'M') event = Event(InputKind::Enter);
    if (byte == kSs3F1) event = FunctionEvent(kF1);
    for (const ApplicationKey& key : kApplicationKeys)
        if (key.final == byte) event = KeyEvent(key.key);
    if (std::optional<FocusMove> move = ArrowFor(byte)) event = FocusEvent(*move);
    return true;
}

// Every byte up to the end marker is the paste's, whatever it is.
bool InputDecoder::TakePaste(unsigned char byte, InputEvent& event) {
    pasted += static_cast<char>(byte);
    if (!pasted.ends_with(kPasteEnd)) return false;
    pasted.resize(pasted.size() - kPasteEnd.size());
    state = State::Ground;
    event = Event(InputKind::Paste);
    event.text.swap(pasted);
    pasted.clear();
    return true;
}
