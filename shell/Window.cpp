#include "Window.h"

#include "kalvo/Calculator.h"

namespace {

HINSTANCE savedInstance = nullptr;

} // namespace

HINSTANCE ProgramInstance() {
    return savedInstance;
}

LRESULT CALLBACK KalvoWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        savedInstance = reinterpret_cast<const CREATESTRUCTA*>(lParam)->hInstance;
        // Both start-up commands are posted, so they run once the window and
        // its fields exist: "deg" (posted by the engine) first, then "enter".
        InitCalculator(window);
        PostMessageA(window, WM_COMMAND, ID_ENTER, 0);
        return 0;
    case WM_COMMAND:
        if (DispatchCommand(window, LOWORD(wParam))) return 0;
        break;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        break;
    default:
        break;
    }
    return FALSE;
}
