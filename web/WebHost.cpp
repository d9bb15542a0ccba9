// The calculator as a WebAssembly module for the web page. The page provides
// five host operations as imports (module "host", named as in Host.h); the
// kit's queue provides the sixth. The page reaches the calculator, the keypad
// and About layouts, the key map, the key table and its help, and the
// clipboard texts through the exports.
#include "ClipboardText.h"
#include "HostAbout.h"
#include "KeptCalculator.h"
#include "KeyBindings.h"
#include "KeyHelp.h"
#include "KeyMap.h"
#include "KeypadLayout.h"
#include "Paste.h"
#include "PostedCommands.h"
#include "SpokenNames.h"
#include "StateText.h"
#include "kalvo/Commands.h"

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

#define KALVO_IMPORT(name) __attribute__((import_module("host"), import_name(name)))
#define KALVO_EXPORT(name) extern "C" __attribute__((export_name(name)))

extern "C" {
KALVO_IMPORT("HostSetFieldText") void PageSetFieldText(int field, const char* text);
KALVO_IMPORT("HostShowWarning") void PageShowWarning(const char* text);
KALVO_IMPORT("HostBeep") void PageBeep(unsigned frequency, unsigned milliseconds);
KALVO_IMPORT("HostOpenAbout") void PageOpenAbout();
KALVO_IMPORT("HostCloseWindow") void PageCloseWindow();
}

namespace {

// Every press, click or key, goes through it.
KeptCalculator kept;

// The memory's text on its way to or from the page's localStorage.
std::string memoryText;
// The tape's lines or its key script, on their way to the page.
std::string tapeText;

// Texts cross the boundary here: the page writes a pasted text or a field's
// text into it, the module writes the layout description and copied text.
constexpr std::size_t kTextBufferSize = 16384;
char textBuffer[kTextBufferSize];

// The layout description as JSON, written once into textBuffer. Every value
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

void HostSetFieldText(HostWindow, int field, const char* text) {
    PageSetFieldText(field, text);
}

// The page shows a modal <dialog> and takes no key until it is closed; the
// command itself carries on at once, as a browser cannot wait inside a call.
void HostShowWarning(HostWindow, const char* text) {
    PageShowWarning(text);
}

// The tone plays on while the command carries on.
void HostBeep(HostWindow, unsigned frequency, unsigned milliseconds) {
    PageBeep(frequency, milliseconds);
}

void HostOpenAbout(HostWindow) {
    PageOpenAbout();
}

void HostCloseWindow(HostWindow) {
    MarkWindowClosed();
    PageCloseWindow();
}

KALVO_EXPORT("TextBuffer") char* TextBuffer() {
    return textBuffer;
}

KALVO_EXPORT("TextBufferSize") std::size_t TextBufferSize() {
    return kTextBufferSize;
}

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

KALVO_EXPORT("StartCalculator") void StartPageCalculator() {
    kept.Start(nullptr);
}

// A click on a button, a command code as the window's message queue takes
// it, or a host command (undo, redo).
KALVO_EXPORT("PressCommand") bool PressPageCommand(int code) {
    return kept.Press(nullptr, code);
}

// The LogicalKey that the main keyboard's character `c` stands for, or -1.
KALVO_EXPORT("KeypadKeyForCharacter") int PageKeypadKeyForCharacter(int c) {
    const auto key = KeypadKeyForCharacter(static_cast<char>(c));
    return key ? static_cast<int>(*key) : -1;
}

// What a key did, for the page.
enum class TypedKeyResult {
    BrowsersOwn, // none of the table's, or copy, paste and the focus keys: the browser acts
    Done,        // a command pressed (undo and redo among them), or nothing to do in this base
    KeyHelp,     // the page shows the key help
    Tape,        // the page shows or hides the tape
    CopyTape,    // the page copies the tape as keys
};

// Reads from TextBuffer (`length` bytes) a key's name as the key table spells
// it, and presses the command that the key runs now, if any. Returns a
// TypedKeyResult.
KALVO_EXPORT("PressTypedKey") int PressPageTypedKey(std::size_t length) {
    const TypedKey* key = FindTypedKey(
        {textBuffer, length < kTextBufferSize ? length : kTextBufferSize}, KeyHost::Page);
    TypedKeyResult result = TypedKeyResult::BrowsersOwn;
    if (!key) return static_cast<int>(result);
    switch (key->action) {
    case HostAction::None:
        if (const int code = CodeOf(*key, CurrentEntryStatus().base)) kept.Press(nullptr, code);
        result = TypedKeyResult::Done;
        break;
    case HostAction::Undo:
    case HostAction::Redo:
        kept.Press(nullptr, HostCommandOf(key->action));
        result = TypedKeyResult::Done;
        break;
    case HostAction::KeyHelp:
        result = TypedKeyResult::KeyHelp;
        break;
    case HostAction::Tape:
        result = TypedKeyResult::Tape;
        break;
    case HostAction::CopyTape:
        result = TypedKeyResult::CopyTape;
        break;
    default:
        break;
    }
    return static_cast<int>(result);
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

// Reads field X's text (UTF-8, `length` bytes) from TextBuffer and writes the
// text to copy in its place; returns that text's length.
KALVO_EXPORT("CopiedText") std::size_t PageCopiedText(std::size_t length) {
    const std::string_view copied =
        CopiedText({textBuffer, length < kTextBufferSize ? length : kTextBufferSize});
    const std::size_t start = copied.data() - textBuffer;
    for (std::size_t i = 0; i < copied.size(); ++i)
        textBuffer[i] = textBuffer[start + i];
    return copied.size();
}

// Types the number pasted into TextBuffer (`length` bytes) as its keys, or
// beeps and changes nothing. A text longer than the buffer is refused.
KALVO_EXPORT("PasteNumber") bool PastePageNumber(std::size_t length) {
    if (length > kTextBufferSize) {
        HostBeep(nullptr, kRefusalFrequency, kRefusalMilliseconds);
        return false;
    }
    return PasteNumber(nullptr, {textBuffer, length}, [](int code) { kept.Press(nullptr, code); });
}

// The memory's text when the state changed since it was last taken (its
// length, at MemoryText()), or 0.
KALVO_EXPORT("KeepMemory") std::size_t KeepMemory() {
    if (!kept.Unkept()) return 0;
    memoryText = FormatStateText(kept.Memory());
    kept.MarkKept();
    return memoryText.size();
}

KALVO_EXPORT("MemoryText") char* MemoryText() {
    return memoryText.data();
}

// Room at MemoryText() for the page to write a memory text of `length` bytes.
KALVO_EXPORT("MemoryRoom") char* MemoryRoom(std::size_t length) {
    memoryText.assign(length, '\0');
    return memoryText.data();
}

// Makes the memory text in the room the calculator's state, shown in every
// field; returns 0. For a text not to be trusted, changes nothing and returns
// the length of the reason written into TextBuffer.
KALVO_EXPORT("RecallMemory") std::size_t RecallMemory() {
    KeptState state;
    const StateProblem problem = ReadStateText(memoryText, state);
    if (problem == StateProblem::None) {
        kept.Recall(nullptr, state);
        kept.MarkKept();
        return 0;
    }
    const std::string_view why = DescribeStateProblem(problem);
    for (std::size_t i = 0; i < why.size(); ++i)
        textBuffer[i] = why[i];
    return why.size();
}

// The tape's lines as its panel shows them, each ending in "\n", at
// TapeText(); returns their length.
KALVO_EXPORT("TapeLines") std::size_t TapeLines() {
    tapeText.clear();
    for (const TapeLine& line : kept.HistoryTape().Lines())
        tapeText += ShownLine(line) + "\n";
    return tapeText.size();
}

// The tape as keys for kalvo-cli, at TapeText(); returns its length.
KALVO_EXPORT("TapeKeyScript") std::size_t TapeKeyScript() {
    tapeText = kept.HistoryTape().KeyScript();
    return tapeText.size();
}

KALVO_EXPORT("TapeText") char* TapeText() {
    return tapeText.data();
}
