// One running kalvo.exe, driven from another process the way a user drives it:
// button clicks, command messages, key events through its message loop. Reads
// the seven fields back and reports the About box, warning boxes and the end
// of the program.
#pragma once

#include "KeyTokens.h"
#include "Transcript.h"

#include <windows.h>

#include <string>
#include <vector>

// A key on the keyboard, delivered through kalvo's message loop.
struct KeyboardKey {
    UINT virtualKey;
    bool alt; // held down with Alt
};

class RunningKalvo {
  public:
    RunningKalvo() = default;
    RunningKalvo(const RunningKalvo&) = delete;
    RunningKalvo& operator=(const RunningKalvo&) = delete;
    ~RunningKalvo(); // ends the program if it still runs

    // Starts `program` and waits for its window of class "Kalvo" and for the
    // start-up commands to have run. False with `error` filled on failure.
    bool Start(const std::wstring& program, std::string& error);

    HWND Window() const { return window; }
    bool Running() const { return !ended; }

    // Presses the keypad button with this identifier (BM_CLICK).
    void ClickButton(int code);
    // Posts the command message for `code`, as an accelerator delivers it.
    void PostCommand(int code);
    // Posts the key's down and up events to the focused window of kalvo's thread.
    void PressKey(const KeyboardKey& key);
    // Chooses Close in the window's system menu.
    void SystemMenuClose();

    // Waits until kalvo has run every command posted so far, including those
    // they post in turn. Answers an About box (OK) or a warning box (OK) that
    // opens meanwhile, and notices the program's end; returns those events as
    // kalvo-cli's event lines.
    std::string Settle(std::string& error);

    // The seven fields as last read (kept after the window has gone).
    const FieldTexts& Fields() const { return fields; }

    // The dialogs (About box, message boxes) that kalvo's thread has open,
    // whether or not they are shown yet.
    std::vector<HWND> OpenBoxes() const;

  private:
    bool WaitForMarker(std::string& error);
    bool ReadFields();

    PROCESS_INFORMATION process{};
    HWND window = nullptr;
    HWND markerField = nullptr;
    DWORD threadId = 0;
    bool ended = false;
    DWORD exitCode = STILL_ACTIVE;
    UINT marker = 0;
    FieldTexts fields;
};

// The text of a window, converted to UTF-8.
std::string WindowTextUtf8(HWND window);
