#include "RecordingHost.h"

#include "Calculator.h"

#include <gtest/gtest.h>

Recording recording;

void HostSetFieldText(HostWindow, int field, const char* text) {
    recording.fields.Set(field, text);
}
void HostPostCommand(HostWindow, int code) {
    recording.posted.push_back(code);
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
}

namespace {
void RunPosted() {
    while (!recording.posted.empty()) {
        const int code = recording.posted.front();
        recording.posted.erase(recording.posted.begin());
        DispatchCommand(nullptr, code);
    }
}
} // namespace

void StartCalculator() {
    recording = Recording{};
    InitCalculator(nullptr);
    HostPostCommand(nullptr, 1016);
    RunPosted();
}

bool Press(int code) {
    const bool handled = DispatchCommand(nullptr, code);
    RunPosted();
    return handled;
}

void PressKeys(const std::string& keys) {
    const ParsedKeys parsed = ParseKeys(SplitTokens(keys, false));
    ASSERT_TRUE(parsed.ok()) << "bad key '" << parsed.badToken << "' in: " << keys;
    for (const KeyPress& press : parsed.presses)
        Press(press.code);
}

std::string StateText() {
    return FormatState(calc);
}
