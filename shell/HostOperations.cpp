// The engine's host operations, on the keypad window.
#include "kalvo/Host.h"

#include "ResourceIds.h"
#include "Window.h"

namespace {

HWND AsWindow(HostWindow window) {
    return static_cast<HWND>(window);
}

} // namespace

void HostSetFieldText(HostWindow window, int field, const char* text) {
    SetDlgItemTextA(AsWindow(window), field, text);
}

void HostPostCommand(HostWindow window, int code) {
    PostMessageA(AsWindow(window), WM_COMMAND, static_cast<WPARAM>(code), 0);
}

void HostShowWarning(HostWindow window, const char* text) {
    MessageBoxA(AsWindow(window), text, KALVO_NAME, MB_ICONEXCLAMATION);
}

void HostBeep(HostWindow, unsigned frequency, unsigned milliseconds) {
    Beep(frequency, milliseconds);
}

void HostOpenAbout(HostWindow window) {
    DialogBoxParamA(ProgramInstance(), ABOUT_BOX_NAME, AsWindow(window), AboutDialogProc, 0);
}

void HostCloseWindow(HostWindow window) {
    SendMessageA(AsWindow(window), WM_CLOSE, 0, 0);
}
