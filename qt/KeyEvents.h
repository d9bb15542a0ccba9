// Qt's key events read as the calculator's keys: the shared keyboard map's
// keys, the main keyboard's characters that stand for keypad keys, the
// clipboard keys, undo and redo, and the tape's keys.
#pragma once

#include "KeyMap.h"

#include <QKeyEvent>

#include <optional>

// The key of the keyboard map that `event` presses, or nothing. Keypad keys
// carry Qt::KeypadModifier; with Num Lock off the keypad's digits and point
// arrive as navigation keys and are none of the map's.
std::optional<LogicalKey> LogicalKeyOf(const QKeyEvent& event);

enum class ClipboardKey { Copy, Paste };

// Ctrl+C or Ctrl+V (as the platform spells copy and paste), or nothing.
std::optional<ClipboardKey> ClipboardKeyOf(const QKeyEvent& event);

// The host command of Ctrl+Z (ID_UNDO), Ctrl+Shift+Z or Ctrl+Y (ID_REDO),
// Alt+T (ID_TAPE) or Alt+K (ID_COPY_TAPE), or nothing.
std::optional<int> HostCommandOf(const QKeyEvent& event);
