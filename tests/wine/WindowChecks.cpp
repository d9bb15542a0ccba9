// Checks the keypad window and the About box as the running kalvo.exe shows
// them: classes, captions, styles, every control's text and place (dialog units
// converted with the window's own font), and the icon resource.
//
//   kalvo-window-checks KALVO.EXE
#include "Commands.h"
#include "RunningKalvo.h"

#include <cstdio>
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

// A control's place in dialog units.
struct Place {
    int x, y, width, height;
};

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
        wchar_t font[14];
    };
    static const Template kTemplate{{DS_SETFONT | WS_POPUP, 0, 0, 0, 0, 10, 10}, 0, 0, 0, 8,
                                    L"MS Sans Serif"};
    return CreateDialogIndirectParamW(GetModuleHandleW(nullptr), &kTemplate.dialog, nullptr,
                                      nullptr, 0);
}
HWND unitDialog = nullptr;

// The pixels the dialog manager gives a control placed at `place`: position
// and size are converted separately.
RECT ToPixels(HWND, const Place& place) {
    RECT units{place.x, place.y, place.width, place.height};
    MapDialogRect(unitDialog, &units);
    return RECT{units.left, units.top, units.left + units.right, units.top + units.bottom};
}

RECT ClientPlace(HWND dialog, HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void CheckPlace(HWND dialog, HWND control, const Place& place, const std::string& what) {
    const RECT expected = ToPixels(dialog, place);
    const RECT actual = ClientPlace(dialog, control);
    Check(EqualRect(&expected, &actual), what + " place", Describe(expected), Describe(actual));
}

std::string ClassOf(HWND window) {
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

LONG StyleOf(HWND window) { return GetWindowLongW(window, GWL_STYLE); }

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

// The keypad: rows of buttons from left to right, first code, top y, the x of
// each column, the width (enter, 1016, is wider).
struct ButtonRow {
    int firstCode, y;
    std::vector<int> xs;
    int width;
};
const ButtonRow kButtonRows[] = {
    {1001, 90, {10, 35, 60, 85, 110}, 20},  {1006, 112, {10, 35, 60, 85, 110}, 20},
    {1011, 134, {10, 35, 61, 85, 110}, 20}, {1016, 156, {10, 60, 85, 110}, 20},
    {1020, 178, {10, 42, 75, 107}, 25},     {1024, 200, {10, 42, 74, 107}, 25},
    {1028, 222, {10, 42, 75, 107}, 25},     {1032, 244, {10, 42, 75, 107}, 25},
};
constexpr int kEnterCode = 1016;
constexpr int kEnterWidth = 45;

// Shifted captions by the code of their shifted command: left, top, width.
struct CaptionPlace {
    int code, x, y, width;
};
const CaptionPlace kCaptionPlaces[] = {
    {1101, 10, 81, 19},   {1102, 37, 81, 13},   {1103, 65, 81, 12},   {1104, 85, 81, 17},
    {1105, 113, 81, 14},  {1106, 12, 103, 17},  {1107, 41, 103, 9},   {1108, 62, 103, 16},
    {1109, 85, 103, 19},  {1110, 112, 103, 19}, {1112, 38, 126, 14},  {1113, 65, 126, 13},
    {1114, 89, 126, 13},  {1115, 113, 126, 14}, {1117, 65, 148, 12},  {1118, 89, 148, 12},
    {1119, 112, 148, 19}, {1120, 15, 170, 15},  {1121, 52, 169, 8},   {1122, 85, 170, 8},
    {1123, 116, 169, 8},  {1124, 16, 192, 16},  {1125, 51, 192, 8},   {1126, 84, 192, 8},
    {1127, 115, 191, 8},  {1128, 15, 214, 14},  {1129, 47, 214, 15},  {1130, 80, 214, 15},
    {1131, 111, 214, 16}, {1132, 15, 236, 16},  {1133, 50, 236, 11},  {1134, 83, 236, 8},
    {1135, 112, 236, 15},
};
constexpr int kCaptionHeight = 8;

struct FieldPlace {
    int id;
    Place place;
};
const FieldPlace kFieldPlaces[] = {
    {ID_FIELD_ALT, {10, 4, 30, 12}},  {ID_FIELD_ANGLE, {47, 4, 30, 12}}, {ID_FIELD_BASE, {85, 4, 30, 12}},
    {ID_FIELD_T, {10, 20, 105, 12}},  {ID_FIELD_Z, {10, 35, 105, 12}},   {ID_FIELD_Y, {10, 50, 105, 12}},
    {ID_FIELD_X, {10, 65, 105, 12}},
};

struct LabelPlace {
    const char* text;
    int y;
};
const LabelPlace kLabels[] = {{"T", 22}, {"Z", 38}, {"Y", 51}, {"X", 66}};
constexpr int kLabelX = 118;
constexpr int kLabelSide = 10;

void CheckMainWindow(HWND window) {
    Check(ClassOf(window) == "Kalvo", "window class", "Kalvo", ClassOf(window));
    Check(WindowTextUtf8(window) == "Kalvo", "window caption", "Kalvo", WindowTextUtf8(window));
    const LONG style = StyleOf(window);
    Check((style & WS_CAPTION) == WS_CAPTION && (style & WS_SYSMENU) && (style & WS_MINIMIZEBOX),
          "caption, system menu and minimize box");
    Check(!(style & WS_MAXIMIZEBOX), "no maximize box");
    Check(!(style & WS_THICKFRAME), "no sizing border");
    Check((GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME) != 0, "modal frame");
    Check(GetMenu(window) == nullptr, "no menu");
    RECT client{};
    GetClientRect(window, &client);
    const RECT expected = ToPixels(window, {0, 0, 141, 265});
    Check(EqualRect(&client, &expected), "client area", Describe(expected), Describe(client));
}

void CheckKeypad(HWND window) {
    int buttons = 0, captions = 0;
    for (const ButtonRow& row : kButtonRows) {
        for (std::size_t column = 0; column < row.xs.size(); ++column) {
            const int code = row.firstCode + static_cast<int>(column);
            const Command* command = FindCommand(code);
            HWND button = GetDlgItem(window, code);
            const std::string what = "button " + std::to_string(code);
            if (!button || !command) {
                Check(false, what + " exists");
                continue;
            }
            ++buttons;
            Check(ClassOf(button) == "Button", what + " class", "Button", ClassOf(button));
            const LONG style = StyleOf(button);
            Check((style & BS_TYPEMASK) == BS_PUSHBUTTON, what + " is a plain push button");
            Check((style & WS_VISIBLE) && (style & WS_TABSTOP), what + " visible tab stop");
            Check(WindowTextUtf8(button) == command->caption, what + " caption", command->caption,
                  WindowTextUtf8(button));
            const int width = code == kEnterCode ? kEnterWidth : row.width;
            CheckPlace(window, button, {row.xs[column], row.y, width, 12}, what);
        }
    }
    Check(buttons == 35, "35 buttons", "35", std::to_string(buttons));

    for (const CaptionPlace& place : kCaptionPlaces) {
        const Command* command = FindCommand(place.code);
        const std::string caption = command ? command->caption : "";
        HWND label = FindByText(window, "Static", caption);
        const std::string what = "shifted caption \"" + caption + "\"";
        if (!label || caption.empty()) {
            Check(false, what + " exists");
            continue;
        }
        ++captions;
        Check((StyleOf(label) & SS_TYPEMASK) == SS_LEFT, what + " left-aligned");
        CheckPlace(window, label, {place.x, place.y, place.width, kCaptionHeight}, what);
    }
    Check(captions == 33, "33 shifted captions", "33", std::to_string(captions));

    for (const FieldPlace& field : kFieldPlaces) {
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
              what + " read-only, bordered, single-line",
              "ES_READONLY|WS_BORDER", std::to_string(style));
        CheckPlace(window, edit, field.place, what);
    }

    for (const LabelPlace& label : kLabels) {
        HWND text = FindByText(window, "Static", label.text);
        const std::string what = std::string("label ") + label.text;
        if (!text) {
            Check(false, what + " exists");
            continue;
        }
        Check((StyleOf(text) & SS_TYPEMASK) == SS_CENTER, what + " centred");
        CheckPlace(window, text, {kLabelX, label.y, kLabelSide, kLabelSide}, what);
    }
    const std::size_t controls = Children(window).size();
    Check(controls == 35 + 33 + 7 + 4, "no other controls", "79", std::to_string(controls));
}

void CheckAboutBox(RunningKalvo& kalvo) {
    const FieldTexts before = kalvo.Fields();
    kalvo.PostCommand(1101);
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
    Check((style & WS_POPUP) && (style & WS_CAPTION) != WS_CAPTION, "About box: pop-up, no caption");
    Check((GetWindowLongW(box, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME) != 0, "About box: modal frame");
    Check(GetWindow(box, GW_OWNER) == kalvo.Window(), "About box: owned by the keypad window");
    Check(!IsWindowEnabled(kalvo.Window()), "About box: modal");
    RECT client{};
    GetClientRect(box, &client);
    const RECT size = ToPixels(box, {0, 0, 165, 135});
    Check(EqualRect(&client, &size), "About box: client area", Describe(size), Describe(client));

    struct Text {
        const char* text; // null: our own wording, only required not to be empty
        Place place;
        LONG alignment;
    };
    const Text kTexts[] = {
        {"Kalvo Version 1.07", {38, 12, 86, 8}, SS_CENTER},
        {"Kalvo for Microsoft Windows NT 3.1", {4, 35, 160, 8}, SS_CENTER},
        {nullptr, {4, 44, 160, 8}, SS_CENTER},   // credit line
        {nullptr, {13, 58, 145, 26}, SS_LEFT},   // the note
        {nullptr, {87, 87, 70, 10}, SS_LEFT},    // five contact lines
        {nullptr, {87, 95, 70, 10}, SS_LEFT},    {nullptr, {87, 103, 70, 10}, SS_LEFT},
        {nullptr, {87, 111, 70, 10}, SS_LEFT},   {nullptr, {87, 119, 70, 10}, SS_LEFT},
    };
    for (const Text& expected : kTexts) {
        const RECT pixels = ToPixels(box, expected.place);
        HWND found = nullptr;
        for (HWND child : Children(box)) {
            const RECT at = ClientPlace(box, child);
            if (ClassOf(child) == "Static" && EqualRect(&at, &pixels)) found = child;
        }
        const std::string what = "About box text at " + Describe(pixels);
        if (!found) {
            Check(false, what + " exists");
            continue;
        }
        const std::string text = WindowTextUtf8(found);
        if (expected.text)
            Check(text == expected.text, what, expected.text, text);
        else
            Check(!text.empty(), what + " is not empty");
        Check((StyleOf(found) & SS_TYPEMASK) == expected.alignment, what + " alignment");
    }
    HWND icon = nullptr;
    for (HWND child : Children(box))
        if (ClassOf(child) == "Static" && (StyleOf(child) & SS_TYPEMASK) == SS_ICON) icon = child;
    Check(icon != nullptr, "About box: the icon");
    if (icon) {
        const RECT at = ClientPlace(box, icon);
        const RECT pixels = ToPixels(box, {8, 8, 0, 0});
        Check(at.left == pixels.left && at.top == pixels.top, "About box: icon place",
              Describe(pixels), Describe(at));
        Check(SendMessageW(icon, STM_GETICON, 0, 0) != 0, "About box: icon loaded");
    }
    HWND ok = GetDlgItem(box, IDOK);
    Check(ok && WindowTextUtf8(ok) == "OK", "About box: OK button");
    if (ok) CheckPlace(box, ok, {15, 89, 58, 36}, "About box: OK button");

    std::string error;
    const std::string events = kalvo.Settle(error); // presses OK
    Check(events == FormatAbout(), "About box: closes with OK", FormatAbout(), events);
    Check(kalvo.OpenBoxes().empty() && IsWindowEnabled(kalvo.Window()),
          "About box: gone after OK");
    Check(FormatFields(kalvo.Fields()) == FormatFields(before), "About box leaves the fields",
          FormatFields(before), FormatFields(kalvo.Fields()));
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
        const auto* header = image ? static_cast<const BITMAPINFOHEADER*>(
                                         LockResource(LoadResource(module, image)))
                                   : nullptr;
        Check(header && header->biWidth == 32 && header->biHeight == 64 &&
                  header->biBitCount == 4,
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
