// The smallest program that starts the way kalvo.exe does: a private window
// class named by a dialog template, CreateDialogParamA, ShowWindow and a message
// loop. Timed against kalvo.exe, it isolates what Kalvo adds to a start-up.
// Built with KALVO_KEYPAD_TEMPLATE it creates Kalvo's own keypad template and
// icon instead, with no engine behind them: what the window costs by itself.
#include <windows.h>

namespace {

#ifdef KALVO_KEYPAD_TEMPLATE
constexpr char kName[] = "Kalvo"; // class, template and icon
#else
constexpr char kName[] = "MinimalDialog"; // class and template
#endif

LRESULT CALLBACK MinimalWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showState) {
    WNDCLASSA windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = MinimalWindowProc;
    windowClass.cbWndExtra = DLGWINDOWEXTRA;
    windowClass.hInstance = instance;
#ifdef KALVO_KEYPAD_TEMPLATE
    windowClass.hIcon = LoadIconA(instance, kName);
#endif
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = kName;
    RegisterClassA(&windowClass);

    HWND window = CreateDialogParamA(instance, kName, nullptr, nullptr, 0);
    ShowWindow(window, showState);

    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}
