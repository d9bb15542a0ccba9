#include "RunningKalvo.h"

#include "kalvo/Host.h"

#include <cstdio>

namespace {

constexpr DWORD kPatience = 10000; // ms for anything kalvo should do at once
constexpr DWORD kSendTimeout = 2000;
// Settling posts a marker to this edit field: a text limit that kalvo never
// sets and that only limits typing into the field, which is read-only anyway.
constexpr int kMarkerFieldId = ID_FIELD_ALT;
constexpr UINT kFirstMarker = 40000;
constexpr UINT kMarkerRange = 20000;

bool ClassIs(HWND window, const char* name) {
    char className[64] = "";
    GetClassNameA(window, className, sizeof className);
    return lstrcmpiA(className, name) == 0;
}

struct WindowSearch {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK MatchKalvoWindow(HWND candidate, LPARAM parameter) {
    auto* search = reinterpret_cast<WindowSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(candidate, &owner);
    if (owner != search->processId || !ClassIs(candidate, "Kalvo")) return TRUE;
    search->found = candidate;
    return FALSE;
}

// "Kalvo"'s own window of the process, or null.
HWND FindKalvoWindow(DWORD processId) {
    WindowSearch search{processId, nullptr};
    EnumWindows(MatchKalvoWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

struct BoxSearch {
    HWND main;
    std::vector<HWND>* boxes;
};

BOOL CALLBACK CollectBox(HWND candidate, LPARAM parameter) {
    auto* search = reinterpret_cast<BoxSearch*>(parameter);
    if (candidate != search->main && ClassIs(candidate, "#32770"))
        search->boxes->push_back(candidate);
    return TRUE;
}

// A message box has a caption, "Kalvo"; the About box has none.
bool IsWarningBox(HWND box) {
    return WindowTextUtf8(box) == "Kalvo";
}

std::string WarningText(HWND box) {
    constexpr int kMessageBoxTextId = 0xFFFF;
    return WindowTextUtf8(GetDlgItem(box, kMessageBoxTextId));
}

} // namespace

std::string WindowTextUtf8(HWND window) {
    wchar_t text[512] = L"";
    DWORD_PTR length = 0;
    if (!window || !SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text),
                                        SMTO_NORMAL, kSendTimeout, &length))
        return {};
    char utf8[2048];
    int bytes = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), utf8, sizeof utf8,
                                    nullptr, nullptr);
    return std::string(utf8, bytes > 0 ? bytes : 0);
}

RunningKalvo::~RunningKalvo() {
    if (process.hProcess) {
        if (!ended) {
            TerminateProcess(process.hProcess, 1);
            WaitForSingleObject(process.hProcess, kPatience); // gone before the next starts
        }
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }
}

bool RunningKalvo::Start(const std::wstring& program, std::string& error) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    std::wstring commandLine = L"\"" + program + L"\"";
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process)) {
        error = "cannot start kalvo.exe (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    // The window exists before its fields do, and is shown after them.
    const DWORD start = GetTickCount();
    for (;;) {
        window = FindKalvoWindow(process.dwProcessId);
        if (window && IsWindowVisible(window) && GetDlgItem(window, kMarkerFieldId)) break;
        if (WaitForSingleObject(process.hProcess, 10) == WAIT_OBJECT_0) {
            ended = true;
            GetExitCodeProcess(process.hProcess, &exitCode);
            error = "kalvo.exe ended before its window appeared";
            return false;
        }
        if (GetTickCount() - start > kPatience) {
            error = "no window of class Kalvo appeared";
            return false;
        }
    }
    threadId = GetWindowThreadProcessId(window, nullptr);
    markerField = GetDlgItem(window, kMarkerFieldId);
    std::string events = Settle(error);
    if (error.empty() && !events.empty()) error = "unexpected events at start-up: " + events;
    return error.empty();
}

void RunningKalvo::ClickButton(int code) {
    // A click runs its command before BM_CLICK returns, unless the command
    // opens a box; then the send times out and Settle answers the box.
    SendMessageTimeoutW(GetDlgItem(window, code), BM_CLICK, 0, 0, SMTO_NORMAL, kSendTimeout,
                        nullptr);
}

void RunningKalvo::PostCommand(int code) {
    constexpr WORD kFromAccelerator = 1;
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(code, kFromAccelerator), 0);
}

void RunningKalvo::PressKey(const KeyboardKey& key) {
    GUITHREADINFO gui{};
    gui.cbSize = sizeof gui;
    HWND target = GetGUIThreadInfo(threadId, &gui) && gui.hwndFocus ? gui.hwndFocus : window;
    const LPARAM scanCode = static_cast<LPARAM>(MapVirtualKeyW(key.virtualKey, MAPVK_VK_TO_VSC));
    LPARAM down = 1 | scanCode << 16;
    LPARAM up = down | LPARAM{1} << 30 | LPARAM{1} << 31;
    std::string ignored;
    if (!key.alt) {
        PostMessageW(target, WM_KEYDOWN, key.virtualKey, down);
        PostMessageW(target, WM_KEYUP, key.virtualKey, up);
        return;
    }
    // Accelerators look at the key state, not at the message: hold Alt in the
    // input state this thread then shares with kalvo's until both keys ran.
    constexpr LPARAM kContextAlt = LPARAM{1} << 29;
    AttachThreadInput(GetCurrentThreadId(), threadId, TRUE);
    BYTE saved[256];
    GetKeyboardState(saved);
    BYTE withAlt[256];
    CopyMemory(withAlt, saved, sizeof withAlt);
    withAlt[VK_MENU] = withAlt[VK_LMENU] = 0x80;
    SetKeyboardState(withAlt);
    PostMessageW(target, WM_SYSKEYDOWN, key.virtualKey, down | kContextAlt);
    PostMessageW(target, WM_SYSKEYUP, key.virtualKey, up | kContextAlt);
    WaitForMarker(ignored);
    SetKeyboardState(saved);
    AttachThreadInput(GetCurrentThreadId(), threadId, FALSE);
}

void RunningKalvo::SystemMenuClose() {
    PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
}

std::vector<HWND> RunningKalvo::OpenBoxes() const {
    std::vector<HWND> boxes;
    BoxSearch search{window, &boxes};
    EnumThreadWindows(threadId, CollectBox, reinterpret_cast<LPARAM>(&search));
    return boxes;
}

// Posted messages of a thread run in the order posted, whatever window they
// are for; so once the marker posted now has arrived, everything posted
// before it has run. Sent messages (the reads) overtake posted ones, which is
// why the marker is posted, not sent. False when kalvo ended or hangs.
bool RunningKalvo::WaitForMarker(std::string& error) {
    marker = marker % kMarkerRange + 1;
    const WPARAM value = kFirstMarker + marker;
    const DWORD start = GetTickCount();
    if (IsWindow(markerField) && PostMessageW(markerField, EM_SETLIMITTEXT, value, 0)) {
        for (;;) {
            DWORD_PTR limit = 0;
            if (SendMessageTimeoutW(markerField, EM_GETLIMITTEXT, 0, 0, SMTO_NORMAL, kSendTimeout,
                                    &limit)) {
                if (limit == value) return true;
            } else if (!IsWindow(markerField)) {
                break; // the window has gone; a read that timed out is asked again
            }
            if (WaitForSingleObject(process.hProcess, 1) == WAIT_OBJECT_0) break;
            if (GetTickCount() - start > kPatience) {
                error = "kalvo did not take its posted messages";
                return false;
            }
        }
    }
    if (WaitForSingleObject(process.hProcess, kPatience) != WAIT_OBJECT_0) {
        error = "kalvo's window went away but the program did not end";
        return false;
    }
    ended = true;
    GetExitCodeProcess(process.hProcess, &exitCode);
    return false;
}

bool RunningKalvo::ReadFields() {
    for (int field = ID_FIELD_X; field <= ID_FIELD_BASE; ++field) {
        char text[256] = "";
        DWORD_PTR length = 0;
        if (!SendMessageTimeoutA(GetDlgItem(window, field), WM_GETTEXT, sizeof text,
                                 reinterpret_cast<LPARAM>(text), SMTO_NORMAL, kSendTimeout,
                                 &length))
            return false;
        fields.Set(field, std::string_view(text, length));
    }
    return true;
}

std::string RunningKalvo::Settle(std::string& error) {
    // A command can post another, which then lands behind the marker; so
    // markers go round until one finds no box and no field changed.
    std::string events;
    std::string previous;
    for (int round = 0; !ended; ++round) {
        if (!WaitForMarker(error)) {
            if (!error.empty()) break;
            if (exitCode == 0)
                events += FormatClose();
            else
                error = "kalvo.exe ended with exit code " + std::to_string(exitCode);
            break;
        }
        bool answered = false;
        for (HWND box : OpenBoxes()) {
            // A modal box is shown once its queue first runs empty.
            const DWORD start = GetTickCount();
            while (!IsWindowVisible(box) && IsWindow(box) && GetTickCount() - start < kPatience)
                WaitForSingleObject(process.hProcess, 1);
            events += IsWarningBox(box) ? FormatWarning(WarningText(box)) : FormatAbout();
            SendMessageTimeoutW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0, SMTO_NORMAL, kSendTimeout,
                                nullptr);
            answered = true;
        }
        if (!ReadFields()) continue; // the window is going; the next round sees the end
        std::string now = FormatFields(fields);
        if (!answered && round > 0 && now == previous) break;
        previous = std::move(now);
    }
    return events;
}
