// The page's tables as JSON, for the build alone: make-page.mjs runs this
// module to render the keypad window, the About box and the key help into the
// page and to give the page's script its key map; the page's own module,
// kalvo.wasm, does without them.
#include "TextBuffer.h"

#include "HostAbout.h"
#include "KeyBindings.h"
#include "KeyHelp.h"
#include "KeyMap.h"
#include "KeypadLayout.h"
#include "SpokenNames.h"
#include "kalvo/Commands.h"

#include <cstddef>
#include <iterator>
#include <string_view>

namespace {

// A description as JSON, written once into textBuffer. Every value
// (String, Number, Open) puts the comma that separates it from the one before.
class JsonWriter {
  public:
    void String(std::string_view text) {
        Separate();
        Put('"');
        for (char c : text) {
            if (c == '"' || c == '\\') Put('\\');
            if (c == '\n') {
                Put('\\');
                c = 'n';
            }
            Put(c);
        }
        Put('"');
    }
    void Number(int value) {
        Separate();
        if (value < 0) Put('-');
        unsigned magnitude = value < 0 ? 0u - value : value;
        char digits[12];
        int count = 0;
        do {
            digits[count++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        while (count > 0)
            Put(digits[--count]);
    }
    void Key(std::string_view name) {
        String(name);
        Put(':');
        afterKey = true;
    }
    void Open(char bracket) {
        Separate();
        Put(bracket);
        first = true;
    }
    void Close(char bracket) {
        Put(bracket);
        first = false;
    }
    std::size_t Length() const { return length; }

  private:
    void Separate() {
        if (!first && !afterKey) Put(',');
        first = afterKey = false;
    }
    void Put(char c) {
        if (length < kTextBufferSize) textBuffer[length++] = c;
    }
    std::size_t length = 0;
    bool first = true;
    bool afterKey = false;
};

void WriteRect(JsonWriter& json, const DialogRect& rect) {
    json.Key("rect");
    json.Open('[');
    for (int value : {rect.x, rect.y, rect.width, rect.height})
        json.Number(value);
    json.Close(']');
}

void WriteNumberMember(JsonWriter& json, std::string_view name, int value) {
    json.Key(name);
    json.Number(value);
}

void WriteTextMember(JsonWriter& json, std::string_view name, std::string_view text) {
    json.Key(name);
    json.String(text);
}

void WriteControls(JsonWriter& json, std::string_view name, const auto& controls) {
    json.Key(name);
    json.Open('[');
    for (const LayoutControl& control : controls) {
        json.Open('{');
        WriteNumberMember(json, "id", control.id);
        WriteTextMember(json, "caption", CaptionOf(control));
        WriteRect(json, control.rect);
        json.Close('}');
    }
    json.Close(']');
}

// KeyboardEvent.code of each logical key; the letters count only with Alt held down.
struct KeyEventCode {
    LogicalKey key;
    const char* code;
};
constexpr KeyEventCode kKeyEventCodes[] = {
    {LogicalKey::Numpad0, "Numpad0"},
    {LogicalKey::Numpad1, "Numpad1"},
    {LogicalKey::Numpad2, "Numpad2"},
    {LogicalKey::Numpad3, "Numpad3"},
    {LogicalKey::Numpad4, "Numpad4"},
    {LogicalKey::Numpad5, "Numpad5"},
    {LogicalKey::Numpad6, "Numpad6"},
    {LogicalKey::Numpad7, "Numpad7"},
    {LogicalKey::Numpad8, "Numpad8"},
    {LogicalKey::Numpad9, "Numpad9"},
    {LogicalKey::NumpadPoint, "NumpadDecimal"},
    {LogicalKey::NumpadAdd, "NumpadAdd"},
    {LogicalKey::NumpadSubtract, "NumpadSubtract"},
    {LogicalKey::NumpadMultiply, "NumpadMultiply"},
    {LogicalKey::NumpadDivide, "NumpadDivide"},
    {LogicalKey::Enter, "Enter"},
    {LogicalKey::Backspace, "Backspace"},
    {LogicalKey::AltA, "KeyA"},
    {LogicalKey::AltB, "KeyB"},
    {LogicalKey::AltC, "KeyC"},
    {LogicalKey::AltD, "KeyD"},
    {LogicalKey::AltE, "KeyE"},
    {LogicalKey::AltF, "KeyF"},
};

static_assert(NamesEveryKey(kKeyEventCodes));

// The fields' names as the transcript prints them.
struct FieldName {
    int id;
    const char* name;
};
constexpr FieldName kFieldNames[] = {
    {ID_FIELD_X, "X"},     {ID_FIELD_Y, "Y"},         {ID_FIELD_Z, "Z"},       {ID_FIELD_T, "T"},
    {ID_FIELD_ALT, "ALT"}, {ID_FIELD_ANGLE, "ANGLE"}, {ID_FIELD_BASE, "BASE"},
};

const char* FieldNameOf(int field) {
    for (const FieldName& entry : kFieldNames)
        if (entry.id == field) return entry.name;
    return "";
}

void WriteText(JsonWriter& json, const LayoutText& text) {
    json.Open('{');
    WriteTextMember(json, "text", text.text);
    WriteRect(json, text.rect);
    json.Close('}');
}

void WriteTexts(JsonWriter& json, std::string_view name, const auto& texts) {
    json.Key(name);
    json.Open('[');
    for (const LayoutText& text : texts)
        WriteText(json, text);
    json.Close(']');
}

void WriteWindow(JsonWriter& json, std::string_view name, const DialogRect& rect) {
    json.Key(name);
    json.Open('{');
    WriteRect(json, rect);
    json.Close('}');
}

} // namespace

// Writes into TextBuffer the layouts (the About box with the browser's texts),
// the spoken names, the dialog font and the key map as one JSON object;
// returns its length.
KALVO_EXPORT("DescribeLayout") std::size_t DescribeLayout() {
    JsonWriter json;
    json.Open('{');
    WriteTextMember(json, "title", kKeypadLayout.title);
    json.Key("font");
    json.Open('{');
    WriteTextMember(json, "name", kDialogFont.name);
    WriteNumberMember(json, "points", kDialogFont.points);
    json.Close('}');
    WriteWindow(json, "window", kKeypadLayout.window);
    json.Key("fields");
    json.Open('[');
    for (const LayoutControl& field : kKeypadLayout.fields) {
        json.Open('{');
        WriteNumberMember(json, "id", field.id);
        WriteTextMember(json, "name", FieldNameOf(field.id));
        WriteTextMember(json, "spoken", SpokenNameOf(field.id));
        WriteRect(json, field.rect);
        json.Close('}');
    }
    json.Close(']');
    WriteTexts(json, "labels", kKeypadLayout.labels);
    json.Key("buttons");
    json.Open('[');
    for (const LayoutControl& button : kKeypadLayout.buttons) {
        json.Open('{');
        WriteNumberMember(json, "id", button.id);
        WriteTextMember(json, "caption", CaptionOf(button));
        WriteTextMember(json, "spoken", SpokenNameOf(button.id));
        WriteTextMember(json, "description", SpokenDescriptionOf(button.id));
        WriteRect(json, button.rect);
        json.Close('}');
    }
    json.Close(']');
    WriteControls(json, "shiftedCaptions", kKeypadLayout.shiftedCaptions);

    const AboutLayout& about = AboutLayoutOf(AboutHost::Browser);
    json.Key("about");
    json.Open('{');
    WriteWindow(json, "window", about.window);
    WriteWindow(json, "icon", about.icon);
    WriteTexts(json, "centredTexts", about.centredTexts);
    json.Key("note");
    WriteText(json, about.note);
    json.Key("okButton");
    WriteText(json, about.okButton);
    WriteTexts(json, "contactLines", about.contactLines);
    json.Close('}');

    json.Key("keyMap"); // in LogicalKey order: the key's KeyboardEvent.code and its command
    json.Open('[');
    for (std::size_t i = 0; i < std::size(kKeyMap); ++i) {
        json.Open('{');
        WriteTextMember(json, "key", kKeyEventCodes[i].code);
        WriteNumberMember(json, "code", kKeyMap[i].code);
        json.Close('}');
    }
    json.Close(']');
    json.Key("hostCommands");
    json.Open('{');
    WriteNumberMember(json, "undo", ID_UNDO);
    WriteNumberMember(json, "redo", ID_REDO);
    WriteNumberMember(json, "startAfresh", ID_START_AFRESH);
    WriteNumberMember(json, "tape", ID_TAPE);
    WriteNumberMember(json, "copyTape", ID_COPY_TAPE);
    json.Close('}');
    json.Close('}');
    return json.Length();
}

// Writes into TextBuffer the key help as JSON, its title, note and lines, each
// with its keys, meaning, whether it is the page's own, and the host command
// that it runs (0 for none); returns its length.
KALVO_EXPORT("DescribeKeyHelp") std::size_t DescribeKeyHelp() {
    JsonWriter json;
    json.Open('{');
    WriteTextMember(json, "title", KeyHelpTitle());
    WriteTextMember(json, "note", KeyHelpNote());
    json.Key("lines");
    json.Open('[');
    for (const KeyHelpLine& line : KeyHelp(KeyHost::Page)) {
        json.Open('{');
        WriteTextMember(json, "keys", line.keys);
        WriteTextMember(json, "meaning", line.meaning);
        WriteNumberMember(json, "hostAction", line.action != HostAction::None ? 1 : 0);
        WriteNumberMember(json, "command", HostCommandOf(line.action));
        json.Close('}');
    }
    json.Close(']');
    json.Close('}');
    return json.Length();
}
