#include "Paste.h"

#include "ClipboardText.h"
#include "PostedCommands.h"

bool PasteNumber(HostWindow window, std::string_view text) {
    PastedKeys keys;
    if (!ReadPastedNumber(text, CurrentEntryStatus(), keys)) {
        HostBeep(window, kRefusalFrequency, kRefusalMilliseconds);
        return false;
    }
    for (int i = 0; i < keys.count; ++i)
        PressCommand(window, keys.codes[i]);
    return true;
}
