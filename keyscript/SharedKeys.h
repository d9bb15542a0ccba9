// The key names the shared keyboard pairs use in "key:NAME" tokens, the same
// for every host: Numpad0 to Numpad9, Decimal, Add, Subtract, Multiply,
// Divide, Return, Back, Alt+A to Alt+F. A driver maps each to its platform's
// key; names beyond these are a host's own.
#pragma once

#include "KeyMap.h"

#include <optional>
#include <string_view>

constexpr std::string_view kKeyTokenPrefix = "key:";

// The logical key of a shared name (without "key:"), or nothing.
std::optional<LogicalKey> SharedKeyNamed(std::string_view name);
