#include "Paste.h"

#include "ClipboardText.h"

bool PasteNumber(HostWindow window, std::string_view text, const std::function<void(int)>& press) {
    PastedKeys keys;
    if (!ReadPastedNumber(text, CurrentEntryStatus(), keys)) {
        HostBeep(window, kRefusalFrequency, kRefusalMilliseconds);
        return false;
    }
    for (int i = 0; i < keys.count; ++i)
        press(keys.codes[i]);
    return true;
}
