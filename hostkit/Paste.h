// Paste as every host with a clipboard does it.
#pragma once

#include "kalvo/Host.h"

#include <functional>
#include <string_view>

// Types the number in `text` as its keys (ReadPastedNumber, each key through
// `press`, which runs it as the host runs a key: through its KeptCalculator),
// or refuses it with the refusal tone through HostBeep and changes nothing.
// Returns whether it was typed.
bool PasteNumber(HostWindow window, std::string_view text, const std::function<void(int)>& press);
