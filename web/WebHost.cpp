// The calculator as a WebAssembly module for the web page. The page provides
// five host operations as imports (module "host", named as in Host.h); the
// kit's queue provides the sixth. The page reaches the calculator, the key
// table, the memory, the tape and the clipboard texts through the exports;
// the layouts and the key help it has from the build (PageTables.cpp).
#include "TextBuffer.h"

#include "ClipboardText.h"
#include "KeptCalculator.h"
#include "KeyBindings.h"
#include "KeyMap.h"
#include "Paste.h"
#include "PostedCommands.h"
#include "StateText.h"
#include "kalvo/Commands.h"

#include <cstddef>
#include <string>
#include <string_view>

#define KALVO_IMPORT(name) __attribute__((import_module("host"), import_name(name)))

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
