// Qt's key events read as the calculator's keys: the shared keyboard map's
// keys, the main keyboard's characters that stand for keypad keys, and the
// names of the key table's keys.
#pragma once

#include "KeyMap.h"

#include <QKeyEvent>

#include <optional>
#include <string>

// The key of the keyboard map that `event` presses, or nothing. Keypad keys
// carry Qt::KeypadModifier; with Num Lock off the keypad's digits and point
// arrive as navigation keys and are none of the map's.
std::optional<LogicalKey> LogicalKeyOf(const QKeyEvent& event);

// The name of the key table's key that `event` presses ("s", "F1", "Ctrl+Z"),
// or "" for a key that has none there.
std::string TypedKeyNameOf(const QKeyEvent& event);
