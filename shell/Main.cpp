// Program entry: registers the keypad window's class, creates the window from
// its template and runs the message loop with the keyboard map.
#include "ResourceIds.h"
#include "Window.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR, int showState) {
    if (previousInstance == nullptr) {
        WNDCLASSA windowClass{};
        windowClass.style = CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = KalvoWindowProc;
        windowClass.cbClsExtra = 0;
        windowClass.cbWndExtra = DLGWINDOWEXTRA; // a dialog on a private class needs them
        windowClass.hInstance = instance;
        windowClass.hIcon = LoadIconA(instance, KALVO_NAME);
        windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        windowClass.lpszMenuName = KALVO_NAME; // no such menu: the window has none
        windowClass.lpszClassName = KALVO_NAME;
        RegisterClassA(&windowClass);
    }

    // The template names the class, so its window procedure gets every message.
    HWND window = CreateDialogParamA(instance, KALVO_NAME, nullptr, nullptr, 0);
    ShowWindow(window, showState);
    HACCEL keyboardMap = LoadAcceleratorsA(instance, KALVO_NAME);

    // No IsDialogMessage: the keyboard acts only through the keyboard map.
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0)) {
        if (!TranslateAcceleratorA(window, keyboardMap, &message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    return static_cast<int>(message.wParam);
}
