// Checks the keypad window and the About box as the running kalvo.exe shows
// them against the host kit's layout tables: classes, captions, styles, every
// control's text and place (dialog units converted with the window's own
// font); and, in kalvo.exe's resources, the icon and the accelerator table
// against the key map.
//
//   kalvo-window-checks KALVO.EXE
#include "KeyMap.h"
#include "KeypadLayout.h"
#include "ResourceIds.h"
#include "RunningKalvo.h"

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace {

int failures = 0;

void Check(bool ok, const std::string& what, const std::string& expected = {},
           const std::string& actual = {}) {
    if (ok) return;
    ++failures;
    std::printf("FAIL %s", what.c_str());
    if (!expected.empty() || !actual.empty())
        std::printf(": expected \"%s\", actual \"%s\"", expected.c_str(), actual.c_str());
    std::printf("\n");
}

std::string Describe(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " +
           std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
}

// A hidden dialog of this program in the keypad's font: MapDialogRect reads
// a dialog's font, and works only on dialogs of the calling process.
HWND MakeUnitDialog() {
    struct alignas(4) Template {
        DLGTEMPLATE dialog;
        WORD menu, windowClass, title, pointSize;
        wchar_t font[32];
    };
    Template unitTemplate{{DS_SETFONT | WS_POPUP, 0, 0, 0, 0, 10, 10}, 0, 0, 0, 0, L""};
    unitTemplate.pointSize = static_cast<WORD>(kDialogFont.points);
    MultiByteToWideChar(CP_UTF8, 0, kDialogFont.name, -1, unitTemplate.font,
                        static_cast<int>(std::size(unitTemplate.font)));
    return CreateDialogIndirectParamW(GetModuleHandleW(nullptr), &unitTemplate.dialog, nullptr,
                                      nullptr, 0);
}
HWND unitDialog = nullptr;

// The pixels the dialog manager gives a control placed at `place`: position
// and size are converted separately.
RECT ToPixels(const DialogRect& place) {
    RECT units{place.x, place.y, place.width, place.height};
    MapDialogRect(unitDialog, &units);
    return RECT{units.left, units.top, units.left + units.right, units.top + units.bottom};
}

// The client area of a window whose template is `window`.
RECT ClientSize(const DialogRect& window) {
    return ToPixels({0, 0, window.width, window.height});
}

RECT ClientPlace(HWND dialog, HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void CheckPlace(HWND dialog, HWND control, const DialogRect& place, const std::string& what) {
    const RECT expected = ToPixels(place);
    const RECT actual = ClientPlace(dialog, control);
    Check(EqualRect(&expected, &actual), what + " place", Describe(expected), Describe(actual));
}

std::string ClassOf(HWND window) {
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

LONG StyleOf(HWND window) {
    return GetWindowLongW(window, GWL_STYLE);
}

std::vector<HWND> Children(HWND parent) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

// The child of `parent` of this class whose text is `text`, or null.
HWND FindByText(HWND parent, const char* className, const std::string& text) {
    for (HWND child : Children(parent))
        if (lstrcmpiA(ClassOf(child).c_str(), className) == 0 && WindowTextUtf8(child) == text)
            return child;
    return nullptr;
}

void CheckMainWindow(HWND window) {
    Check(ClassOf(window) == KALVO_NAME, "window class", KALVO_NAME, ClassOf(window));
    Check(WindowTextUtf8(window) == kKeypadLayout.title, "window caption", kKeypadLayout.title,
          WindowTextUtf8(window));
    const LONG style = StyleOf(window);
    Check((style & WS_CAPTION) == WS_CAPTION && (style & WS_SYSMENU) && (style & WS_MINIMIZEBOX),
          "caption, system menu and minimize box");
    Check(!(style & WS_MAXIMIZEBOX), "no maximize box");
    Check(!(style & WS_THICKFRAME), "no sizing border");
    Check((GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME) != 0, "modal frame");
    Check(GetMenu(window) == nullptr, "no menu");
    RECT client{};
    GetClientRect(window, &client);
    const RECT expected = ClientSize(kKeypadLayout.window);
    Check(EqualRect(&client, &expected), "client area", Describe(expected), Describe(client));
}

void CheckKeypad(HWND window) {
    for (const LayoutControl& control : kKeypadLayout.buttons) {
        const std::string caption = CaptionOf(control);
        const std::string what = "button \"" + caption + "\"";
        HWND button = GetDlgItem(window, control.id);
        if (!button) {
            Check(false, what + " exists");
            continue;
        }
        Check(ClassOf(button) == "Button", what + " class", "Button", ClassOf(button));
        const LONG style = StyleOf(button);
        Check((style & BS_TYPEMASK) == BS_PUSHBUTTON, what + " is a plain push button");
        Check((style & WS_VISIBLE) && (style & WS_TABSTOP), what + " visible tab stop");
        Check(WindowTextUtf8(button) == caption, what + " caption", caption,
              WindowTextUtf8(button));
        CheckPlace(window, button, control.rect, what);
    }

    for (const LayoutControl& control : kKeypadLayout.shiftedCaptions) {
        const std::string caption = CaptionOf(control);
        const std::string what = "shifted caption \"" + caption + "\"";
        HWND label = FindByText(window, "Static", caption);
        if (!label) {
            Check(false, what + " exists");
            continue;
        }
        Check((StyleOf(label) & SS_TYPEMASK) == SS_LEFT, what + " left-aligned");
        CheckPlace(window, label, control.rect, what);
    }

    for (const LayoutControl& field : kKeypadLayout.fields) {
        HWND edit = GetDlgItem(window, field.id);
        const std::string what = "field " + std::to_string(field.id);
        if (!edit) {
            Check(false, what + " exists");
            continue;
        }
        const LONG style = StyleOf(edit);
        Check(ClassOf(edit) == "Edit", what + " class", "Edit", ClassOf(edit));
        // The edit control draws its border itself and may trade WS_BORDER for a client edge.
        const bool bordered =
            (style & WS_BORDER) || (GetWindowLongW(edit, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
        Check((style & ES_READONLY) && bordered && !(style & ES_MULTILINE),
              what + " read-only, bordered, single-line", "ES_READONLY|WS_BORDER",
              std::to_string(style));
        CheckPlace(window, edit, field.rect, what);
    }

    for (const LayoutText& label : kKeypadLayout.labels) {
        HWND text = FindByText(window, "Static", label.text);
        const std::string what = std::string("label ") + label.text;
        if (!text) {
            Check(false, what + " exists");
            continue;
        }
        Check((StyleOf(text) & SS_TYPEMASK) == SS_CENTER, what + " centred");
        CheckPlace(window, text, label.rect, what);
    }
    const std::size_t expected = kKeypadLayout.buttons.size() +
                                 kKeypadLayout.shiftedCaptions.size() +
                                 kKeypadLayout.fields.size() + kKeypadLayout.labels.size();
    const std::size_t controls = Children(window).size();
    Check(controls == expected, "no other controls", std::to_string(expected),
          std::to_string(controls));
}

// The static text of the About box at `expected`'s place shows its text with
// this alignment.
void CheckAboutText(HWND box, const LayoutText& expected, LONG alignment) {
    const RECT pixels = ToPixels(expected.rect);
    HWND found = nullptr;
    for (HWND child : Children(box)) {
        const RECT at = ClientPlace(box, child);
        if (ClassOf(child) == "Static" && EqualRect(&at, &pixels)) found = child;
    }
    const std::string what = "About box text at " + Describe(pixels);
    if (!found) {
        Check(false, what + " exists");
        return;
    }
    const std::string text = WindowTextUtf8(found);
    Check(text == expected.text, what, expected.text, text);
    Check((StyleOf(found) & SS_TYPEMASK) == alignment, what + " alignment");
}

void CheckAboutBox(RunningKalvo& kalvo) {
    const FieldTexts before = kalvo.Fields();
    kalvo.PostCommand(ID_ABOUT);
    HWND box = nullptr;
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 10000) {
        std::vector<HWND> boxes = kalvo.OpenBoxes();
        if (!boxes.empty() && IsWindowVisible(boxes[0])) {
            box = boxes[0];
            break;
        }
        Sleep(5); // polls for the box; the deadline bounds the wait
    }
    if (!box) {
        Check(false, "the About box opens");
        return;
    }
    const LONG style = StyleOf(box);
    Check((style & WS_POPUP) && (style & WS_CAPTION) != WS_CAPTION,
          "About box: pop-up, no caption");
    Check((GetWindowLongW(box, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME) != 0, "About box: modal frame");
    Check(GetWindow(box, GW_OWNER) == kalvo.Window(), "About box: owned by the keypad window");
    Check(!IsWindowEnabled(kalvo.Window()), "About box: modal");
    RECT client{};
    GetClientRect(box, &client);
    const RECT size = ClientSize(kAboutLayout.window);
    Check(EqualRect(&client, &size), "About box: client area", Describe(size), Describe(client));

    for (const LayoutText& text : kAboutLayout.centredTexts)
        CheckAboutText(box, text, SS_CENTER);
    CheckAboutText(box, kAboutLayout.note, SS_LEFT);
    for (const LayoutText& text : kAboutLayout.contactLines)
        CheckAboutText(box, text, SS_LEFT);

    HWND icon = nullptr;
    for (HWND child : Children(box))
        if (ClassOf(child) == "Static" && (StyleOf(child) & SS_TYPEMASK) == SS_ICON) icon = child;
    Check(icon != nullptr, "About box: the icon");
    if (icon) {
        const RECT at = ClientPlace(box, icon);
        const RECT pixels = ToPixels(kAboutLayout.icon);
        Check(at.left == pixels.left && at.top == pixels.top, "About box: icon place",
              Describe(pixels), Describe(at));
        Check(SendMessageW(icon, STM_GETICON, 0, 0) != 0, "About box: icon loaded");
    }
    HWND ok = GetDlgItem(box, IDOK);
    Check(ok && WindowTextUtf8(ok) == kAboutLayout.okButton.text, "About box: OK button",
          kAboutLayout.okButton.text, WindowTextUtf8(ok));
    if (ok) CheckPlace(box, ok, kAboutLayout.okButton.rect, "About box: OK button");

    std::string error;
    const std::string events = kalvo.Settle(error); // presses OK
    Check(events == FormatAbout(), "About box: closes with OK", FormatAbout(), events);
    Check(kalvo.OpenBoxes().empty() && IsWindowEnabled(kalvo.Window()), "About box: gone after OK");
    Check(FormatFields(kalvo.Fields()) == FormatFields(before), "About box leaves the fields",
          FormatFields(before), FormatFields(kalvo.Fields()));
}

// The Win32 key of each logical key, and whether Alt is held with it.
ACCEL AcceleratorFor(const KeyBinding& binding) {
    constexpr BYTE kPlain = FVIRTKEY | FNOINVERT;
    struct KeyEntry {
        LogicalKey key;
        WORD virtualKey;
        BYTE flags;
    };
    constexpr KeyEntry kKeys[] = {
        {LogicalKey::Numpad0, VK_NUMPAD0, kPlain},
        {LogicalKey::Numpad1, VK_NUMPAD1, kPlain},
        {LogicalKey::Numpad2, VK_NUMPAD2, kPlain},
        {LogicalKey::Numpad3, VK_NUMPAD3, kPlain},
        {LogicalKey::Numpad4, VK_NUMPAD4, kPlain},
        {LogicalKey::Numpad5, VK_NUMPAD5, kPlain},
        {LogicalKey::Numpad6, VK_NUMPAD6, kPlain},
        {LogicalKey::Numpad7, VK_NUMPAD7, kPlain},
        {LogicalKey::Numpad8, VK_NUMPAD8, kPlain},
        {LogicalKey::Numpad9, VK_NUMPAD9, kPlain},
        {LogicalKey::NumpadPoint, VK_DECIMAL, kPlain},
        {LogicalKey::NumpadAdd, VK_ADD, kPlain},
        {LogicalKey::NumpadSubtract, VK_SUBTRACT, kPlain},
        {LogicalKey::NumpadMultiply, VK_MULTIPLY, kPlain},
        {LogicalKey::NumpadDivide, VK_DIVIDE, kPlain},
        {LogicalKey::Enter, VK_RETURN, kPlain},
        {LogicalKey::Backspace, VK_BACK, kPlain},
        {LogicalKey::AltA, 'A', kPlain | FALT},
        {LogicalKey::AltB, 'B', kPlain | FALT},
        {LogicalKey::AltC, 'C', kPlain | FALT},
        {LogicalKey::AltD, 'D', kPlain | FALT},
        {LogicalKey::AltE, 'E', kPlain | FALT},
        {LogicalKey::AltF, 'F', kPlain | FALT},
    };
    for (const KeyEntry& entry : kKeys)
        if (entry.key == binding.key)
            return ACCEL{entry.flags, entry.virtualKey, static_cast<WORD>(binding.code)};
    return ACCEL{};
}

std::string Describe(const ACCEL& accelerator) {
    return "key " + std::to_string(accelerator.key) + " flags " +
           std::to_string(accelerator.fVirt) + " code " + std::to_string(accelerator.cmd);
}

// The accelerator table is the key map, entry for entry, in its order.
void CheckKeyboardMap(const std::wstring& program) {
    HMODULE module = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    HACCEL table = module ? LoadAcceleratorsA(module, KALVO_NAME) : nullptr;
    if (!table) {
        Check(false, "kalvo.exe has the accelerator table Kalvo");
        if (module) FreeLibrary(module);
        return;
    }
    std::vector<ACCEL> loaded(static_cast<std::size_t>(CopyAcceleratorTableW(table, nullptr, 0)));
    CopyAcceleratorTableW(table, loaded.data(), static_cast<int>(loaded.size()));
    Check(loaded.size() == std::size(kKeyMap), "accelerators: one per key of the key map",
          std::to_string(std::size(kKeyMap)), std::to_string(loaded.size()));
    for (std::size_t i = 0; i < loaded.size() && i < std::size(kKeyMap); ++i) {
        const ACCEL expected = AcceleratorFor(kKeyMap[i]);
        const bool same = loaded[i].fVirt == expected.fVirt && loaded[i].key == expected.key &&
                          loaded[i].cmd == expected.cmd;
        Check(same, "accelerator " + std::to_string(i), Describe(expected), Describe(loaded[i]));
    }
    DestroyAcceleratorTable(table);
    FreeLibrary(module);
}

void CheckIcon(const std::wstring& program) {
    HMODULE module = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) {
        Check(false, "kalvo.exe loads as a resource file");
        return;
    }
#pragma pack(push, 2)
    struct GroupEntry {
        BYTE width, height, colours, reserved;
        WORD planes, bitsPerPixel;
        DWORD bytes;
        WORD id;
    };
    struct Group {
        WORD reserved, type, count;
        GroupEntry entries[1];
    };
#pragma pack(pop)
    HRSRC found = FindResourceW(module, L"KALVO", MAKEINTRESOURCEW(14)); // RT_GROUP_ICON
    const auto* group =
        found ? static_cast<const Group*>(LockResource(LoadResource(module, found))) : nullptr;
    Check(group && group->count == 1, "icon Kalvo: one image");
    if (group && group->count == 1) {
        const GroupEntry& entry = group->entries[0];
        Check(entry.width == 32 && entry.height == 32, "icon Kalvo: 32 by 32");
        Check(entry.colours == 16 && entry.bitsPerPixel == 4, "icon Kalvo: 16 colours");
        HRSRC image = FindResourceW(module, MAKEINTRESOURCEW(entry.id), MAKEINTRESOURCEW(3));
        const auto* header =
            image ? static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(module, image)))
                  : nullptr;
        Check(header && header->biWidth == 32 && header->biHeight == 64 && header->biBitCount == 4,
              "icon Kalvo: its image is a 32 by 32, 4-bit bitmap with its mask");
    }
    FreeLibrary(module);
}

std::wstring Wide(const char* text) {
    wchar_t wide[MAX_PATH];
    MultiByteToWideChar(CP_UTF8, 0, text, -1, wide, MAX_PATH);
    return wide;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: kalvo-window-checks KALVO.EXE\n", stderr);
        return 2;
    }
    const std::wstring program = Wide(argv[1]);
    unitDialog = MakeUnitDialog();
    if (!unitDialog) {
        std::printf("FAIL a dialog in the keypad's font for converting dialog units\n");
        return 1;
    }
    CheckIcon(program);
    CheckKeyboardMap(program);

    RunningKalvo kalvo;
    std::string error;
    if (!kalvo.Start(program, error)) {
        std::printf("FAIL start: %s\n", error.c_str());
        return 1;
    }
    CheckMainWindow(kalvo.Window());
    CheckKeypad(kalvo.Window());
    CheckAboutBox(kalvo);

    std::printf("%s\n", failures == 0 ? "all window checks passed"
                                      : (std::to_string(failures) + " checks failed").c_str());
    return failures == 0 ? 0 : 1;
}
