// The keypad window's procedures, shared by the program entry and the host
// operations.
#pragma once

#include <windows.h>

// Window procedure of the class "Kalvo": the keypad window that the template
// "Kalvo" creates. Routes command messages to the engine.
LRESULT CALLBACK KalvoWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Dialog procedure of the About box; OK closes it.
INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The program's instance, saved when the keypad window is created; the About
// box is loaded from it.
HINSTANCE ProgramInstance();
