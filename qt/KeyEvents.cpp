#include "KeyEvents.h"

namespace {

struct QtKey {
    int key;
    LogicalKey logical;
};

// Keys that the keypad sends with Num Lock on. Some layouts' keypad point
// types a comma.
constexpr QtKey kKeypadKeys[] = {
    {Qt::Key_0, LogicalKey::Numpad0},
    {Qt::Key_1, LogicalKey::Numpad1},
    {Qt::Key_2, LogicalKey::Numpad2},
    {Qt::Key_3, LogicalKey::Numpad3},
    {Qt::Key_4, LogicalKey::Numpad4},
    {Qt::Key_5, LogicalKey::Numpad5},
    {Qt::Key_6, LogicalKey::Numpad6},
    {Qt::Key_7, LogicalKey::Numpad7},
    {Qt::Key_8, LogicalKey::Numpad8},
    {Qt::Key_9, LogicalKey::Numpad9},
    {Qt::Key_Period, LogicalKey::NumpadPoint},
    {Qt::Key_Comma, LogicalKey::NumpadPoint},
    {Qt::Key_Plus, LogicalKey::NumpadAdd},
    {Qt::Key_Minus, LogicalKey::NumpadSubtract},
    {Qt::Key_Asterisk, LogicalKey::NumpadMultiply},
    {Qt::Key_Slash, LogicalKey::NumpadDivide},
};

constexpr QtKey kPlainKeys[] = {
    {Qt::Key_Return, LogicalKey::Enter},
    {Qt::Key_Enter, LogicalKey::Enter},
    {Qt::Key_Backspace, LogicalKey::Backspace},
};

constexpr QtKey kAltLetters[] = {
    {Qt::Key_A, LogicalKey::AltA}, {Qt::Key_B, LogicalKey::AltB}, {Qt::Key_C, LogicalKey::AltC},
    {Qt::Key_D, LogicalKey::AltD}, {Qt::Key_E, LogicalKey::AltE}, {Qt::Key_F, LogicalKey::AltF},
};

struct NamedQtKey {
    int key;
    const char* name;
};
// Qt sends Shift+Tab as Backtab.
constexpr NamedQtKey kNamedKeys[] = {
    {Qt::Key_F1, "F1"},   {Qt::Key_Escape, "Escape"},     {Qt::Key_Space, "Space"},
    {Qt::Key_Tab, "Tab"}, {Qt::Key_Backtab, "Shift+Tab"},
};

struct NamedChord {
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* name;
};
// Copy and paste beside Ctrl+C and Ctrl+V, as QKeySequence::Copy and Paste
// take them on X11 and Windows.
constexpr NamedChord kNamedChords[] = {
    {Qt::Key_Insert, Qt::ControlModifier, "Ctrl+Insert"},
    {Qt::Key_Insert, Qt::ShiftModifier, "Shift+Insert"},
};

template <std::size_t size> std::optional<LogicalKey> Find(const QtKey (&table)[size], int key) {
    for (const QtKey& entry : table)
        if (entry.key == key) return entry.logical;
    return std::nullopt;
}

} // namespace

std::optional<LogicalKey> LogicalKeyOf(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    constexpr Qt::KeyboardModifiers kCommandModifiers =
        Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if ((modifiers & kCommandModifiers) == Qt::AltModifier) return Find(kAltLetters, event.key());
    // Shift stays allowed: the main keyboard types "+" and "*" with it.
    if (modifiers & kCommandModifiers) return std::nullopt;
    if (const auto plain = Find(kPlainKeys, event.key())) return plain;
    if (modifiers & Qt::KeypadModifier) return Find(kKeypadKeys, event.key());
    const QString text = event.text();
    if (text.size() != 1 || text[0].unicode() > 0x7F) return std::nullopt;
    return KeypadKeyForCharacter(static_cast<char>(text[0].unicode()));
}

std::string TypedKeyNameOf(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (modifiers & Qt::MetaModifier) return "";
    const int key = event.key();
    // The keypad's Insert (its 0 without Num Lock) counts, as for Qt's own
    // key sequences.
    for (const NamedChord& chord : kNamedChords)
        if (chord.key == key && (modifiers & ~Qt::KeypadModifier) == chord.modifiers)
            return chord.name;
    const bool alt = (modifiers & Qt::AltModifier) != 0;
    const bool control = (modifiers & Qt::ControlModifier) != 0;
    if (alt || control) {
        if (key < Qt::Key_A || key > Qt::Key_Z || (alt && modifiers & ~Qt::AltModifier)) return "";
        const std::string letter(1, static_cast<char>('A' + (key - Qt::Key_A)));
        if (alt) return "Alt+" + letter;
        return (modifiers & Qt::ShiftModifier ? "Ctrl+Shift+" : "Ctrl+") + letter;
    }
    for (const NamedQtKey& named : kNamedKeys)
        if (named.key == key) return named.name;
    const QString text = event.text();
    if (text.size() != 1 || text[0].unicode() <= ' ' || text[0].unicode() >= 0x7F) return "";
    return std::string(1, static_cast<char>(text[0].unicode()));
}
