#include "RecordingHost.h"

#include <gtest/gtest.h>

Recording recording;

void HostSetFieldText(HostWindow, int field, const char* text) {
    recording.fields.Set(field, text);
    ++recording.fieldWrites;
}
void HostShowWarning(HostWindow, const char* text) {
    recording.events.push_back(FormatWarning(text));
}
void HostBeep(HostWindow, unsigned frequency, unsigned milliseconds) {
    recording.events.push_back(FormatBeep(frequency, milliseconds));
}
void HostOpenAbout(HostWindow) {
    recording.events.push_back(FormatAbout());
}
void HostCloseWindow(HostWindow) {
    recording.events.push_back(FormatClose());
    DropPostedCommands();
}

void StartRecording() {
    recording = Recording{};
    StartCalculator(kWindow);
}

void PressKeys(const std::string& keys) {
    const ParsedKeys parsed = ParseKeys(SplitTokens(keys, false));
    ASSERT_TRUE(parsed.ok()) << "bad key '" << parsed.badToken << "' in: " << keys;
    for (const KeyPress& press : parsed.presses)
        PressCommand(kWindow, press.code);
}

std::string StateText() {
    return SnapshotText(TakeSnapshot());
}
