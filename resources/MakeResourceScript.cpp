// Writes Kalvo's resource script from the shared tables: the keypad window and
// the About box from the layout (captions from the command table), the icon,
// and the accelerator table from the key map. Runs on the build machine:
// standard C++ only.
//
// Usage: MakeResourceScript OUTPUT.rc
#include "KeyMap.h"
#include "KeypadLayout.h"
#include "ResourceIds.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

namespace {

// How the script names each logical key; the letters are pressed with Alt.
struct AcceleratorKey {
    LogicalKey key;
    const char* name;
    bool alt;
};
constexpr AcceleratorKey kAcceleratorKeys[] = {
    {LogicalKey::Numpad0, "VK_NUMPAD0", false},
    {LogicalKey::Numpad1, "VK_NUMPAD1", false},
    {LogicalKey::Numpad2, "VK_NUMPAD2", false},
    {LogicalKey::Numpad3, "VK_NUMPAD3", false},
    {LogicalKey::Numpad4, "VK_NUMPAD4", false},
    {LogicalKey::Numpad5, "VK_NUMPAD5", false},
    {LogicalKey::Numpad6, "VK_NUMPAD6", false},
    {LogicalKey::Numpad7, "VK_NUMPAD7", false},
    {LogicalKey::Numpad8, "VK_NUMPAD8", false},
    {LogicalKey::Numpad9, "VK_NUMPAD9", false},
    {LogicalKey::NumpadPoint, "VK_DECIMAL", false},
    {LogicalKey::NumpadAdd, "VK_ADD", false},
    {LogicalKey::NumpadSubtract, "VK_SUBTRACT", false},
    {LogicalKey::NumpadMultiply, "VK_MULTIPLY", false},
    {LogicalKey::NumpadDivide, "VK_DIVIDE", false},
    {LogicalKey::Enter, "VK_RETURN", false},
    {LogicalKey::Backspace, "VK_BACK", false},
    {LogicalKey::AltA, "\"A\"", true},
    {LogicalKey::AltB, "\"B\"", true},
    {LogicalKey::AltC, "\"C\"", true},
    {LogicalKey::AltD, "\"D\"", true},
    {LogicalKey::AltE, "\"E\"", true},
    {LogicalKey::AltF, "\"F\"", true},
};

static_assert(NamesEveryKey(kAcceleratorKeys));

bool failed = false;

// `text` (UTF-8) as a quoted string of the script, in Windows-1252 as its
// code page says: other characters than ASCII as octal escapes of their
// Latin-1 code, the only ones the tables hold.
std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            quoted += "\\n";
        } else if (c == '"') {
            quoted += "\"\"";
        } else if (c == '\\') {
            quoted += "\\\\";
        } else if (c < 0x80) {
            quoted += static_cast<char>(c);
        } else if ((c == 0xC2 || c == 0xC3) && i + 1 < text.size() &&
                   (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80 &&
                   (c == 0xC3 || static_cast<unsigned char>(text[i + 1]) >= 0xA0)) {
            const unsigned code = (c & 0x1F) << 6 | (static_cast<unsigned char>(text[++i]) & 0x3F);
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%03o", code);
            quoted += escape;
        } else {
            std::cerr << "MakeResourceScript: no Windows-1252 character for " << text << "\n";
            failed = true;
        }
    }
    return quoted + "\"";
}

std::string Rect(const DialogRect& rect) {
    return std::to_string(rect.x) + ", " + std::to_string(rect.y) + ", " +
           std::to_string(rect.width) + ", " + std::to_string(rect.height);
}

std::string Control(std::string_view kind, const std::string& text, int id,
                    const DialogRect& rect) {
    std::string line = "    ";
    line += kind;
    line += ' ';
    if (!text.empty()) line += text + ", ";
    return line + std::to_string(id) + ", " + Rect(rect) + "\n";
}

std::string Font() {
    return "FONT " + std::to_string(kDialogFont.points) + ", " + Quoted(kDialogFont.name) + "\n";
}

// Fields, labels, then each row of buttons followed by the shifted captions
// above them, as the dialog manager tabs through them.
std::string KeypadDialog() {
    const KeypadLayout& layout = kKeypadLayout;
    std::string script = KALVO_NAME " DIALOG " + Rect(layout.window) +
                         "\nSTYLE DS_MODALFRAME | DS_SETFONT | WS_CAPTION | WS_SYSMENU | "
                         "WS_MINIMIZEBOX\nCAPTION " +
                         Quoted(layout.title) + "\nCLASS " + Quoted(KALVO_NAME) + "\n" + Font() +
                         "BEGIN\n";
    for (const LayoutControl& field : layout.fields) {
        std::string line = Control("EDITTEXT", "", field.id, field.rect);
        line.insert(line.size() - 1, ", ES_READONLY");
        script += line;
    }
    for (const LayoutText& label : layout.labels)
        script += Control("CTEXT", Quoted(label.text), IDC_STATIC, label.rect);
    std::size_t caption = 0;
    for (std::size_t first = 0; first < layout.buttons.size();) {
        std::size_t end = first;
        while (end < layout.buttons.size() &&
               layout.buttons[end].rect.y == layout.buttons[first].rect.y)
            ++end;
        for (std::size_t i = first; i < end; ++i)
            script += Control("PUSHBUTTON", Quoted(CaptionOf(layout.buttons[i])),
                              layout.buttons[i].id, layout.buttons[i].rect);
        while (caption < layout.shiftedCaptions.size() &&
               layout.shiftedCaptions[caption].id - kShiftOffset <
                   layout.buttons[first].id + static_cast<int>(end - first)) {
            const LayoutControl& shifted = layout.shiftedCaptions[caption++];
            script += Control("LTEXT", Quoted(CaptionOf(shifted)), IDC_STATIC, shifted.rect);
        }
        first = end;
    }
    return script + "END\n";
}

std::string AboutDialog() {
    const AboutLayout& layout = kAboutLayout;
    std::string script = ABOUT_BOX_NAME " DIALOG " + Rect(layout.window) +
                         "\nSTYLE DS_MODALFRAME | DS_SETFONT | WS_POPUP\n" + Font() + "BEGIN\n";
    script += Control("ICON", Quoted(KALVO_NAME), IDC_STATIC, layout.icon);
    for (const LayoutText& text : layout.centredTexts)
        script += Control("CTEXT", Quoted(text.text), IDC_STATIC, text.rect);
    script += Control("LTEXT", Quoted(layout.note.text), IDC_STATIC, layout.note.rect);
    script += Control("DEFPUSHBUTTON", Quoted(layout.okButton.text), 1, layout.okButton.rect);
    for (const LayoutText& text : layout.contactLines)
        script += Control("LTEXT", Quoted(text.text), IDC_STATIC, text.rect);
    return script + "END\n";
}

// Each key gives the code its button gives; Alt+A to Alt+F give the
// hexadecimal digits' shifted codes directly, with no "alt" first.
std::string Accelerators() {
    std::string script = KALVO_NAME " ACCELERATORS\nBEGIN\n";
    for (std::size_t i = 0; i < std::size(kKeyMap); ++i) {
        const AcceleratorKey& key = kAcceleratorKeys[i];
        script += std::string("    ") + key.name + ", " + std::to_string(kKeyMap[i].code) +
                  ", VIRTKEY, " + (key.alt ? "ALT, " : "") + "NOINVERT\n";
    }
    return script + "END\n";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: MakeResourceScript OUTPUT.rc\n";
        return 2;
    }
    const std::string script =
        "// Made by MakeResourceScript from the keypad layout, the command table\n"
        "// and the key map.\n"
        "#include <windows.h>\n\n"
        "#pragma code_page(1252)\n\n" KALVO_NAME " ICON \"Kalvo.ico\"\n\n" +
        KeypadDialog() + "\n" + AboutDialog() + "\n" + Accelerators();
    if (failed) return 1;
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr || std::fwrite(script.data(), 1, script.size(), out) != script.size() ||
        std::fclose(out) != 0) {
        std::cerr << "MakeResourceScript: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
