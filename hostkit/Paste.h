// Paste as every host with a clipboard does it.
#pragma once

#include "kalvo/Host.h"

#include <string_view>

// Types the number in `text` as its keys (ReadPastedNumber, each key through
// PressCommand), or refuses it with the refusal tone through HostBeep and
// changes nothing. Returns whether it was typed.
bool PasteNumber(HostWindow window, std::string_view text);
