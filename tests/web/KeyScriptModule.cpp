// The key-script library as a WebAssembly module for the web tests: reads a
// script's tokens into presses and writes the transcript lines exactly as
// kalvo-cli writes them. Texts pass through TextBuffer.
#include "KeyTokens.h"
#include "SharedKeys.h"
#include "Transcript.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#define KALVO_EXPORT(name) extern "C" __attribute__((export_name(name)))

namespace {

constexpr std::size_t kTextBufferSize = 65536;
char textBuffer[kTextBufferSize];

std::vector<std::string> tokens;
std::vector<KeyPress> presses;
std::vector<std::size_t> pressTokens; // the token each press came from

FieldTexts fields;

std::string_view Input(std::size_t length) {
    return {textBuffer, length < kTextBufferSize ? length : kTextBufferSize};
}

std::size_t Output(const std::string& text) {
    const std::size_t length = text.size() < kTextBufferSize ? text.size() : kTextBufferSize;
    std::memcpy(textBuffer, text.data(), length);
    return length;
}

// A host token is "key:NAME": a key event for the page's keyboard.
std::optional<int> ReadPageToken(std::string_view token) {
    if (token.starts_with("key:") && token.size() > 4) return 0;
    return std::nullopt;
}

} // namespace

KALVO_EXPORT("TextBuffer") char* TextBuffer() {
    return textBuffer;
}

// The LogicalKey of the shared key name in TextBuffer (`length` bytes, no
// "key:"), or -1.
KALVO_EXPORT("SharedKeyNamed") int PageSharedKeyNamed(std::size_t length) {
    const auto key = SharedKeyNamed(Input(length));
    return key ? static_cast<int>(*key) : -1;
}

KALVO_EXPORT("TextBufferSize") std::size_t TextBufferSize() {
    return kTextBufferSize;
}

// Reads the script in TextBuffer ("#" starts a comment); returns the number of
// presses, or -(position of the first bad token).
KALVO_EXPORT("ReadScript") int ReadScript(std::size_t length) {
    tokens = SplitTokens(Input(length), true);
    presses.clear();
    pressTokens.clear();
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (!ReadKeyToken(tokens[i], presses, ReadPageToken)) return -static_cast<int>(i + 1);
        pressTokens.resize(presses.size(), i);
    }
    return static_cast<int>(presses.size());
}

// KeyKind of press `i`: 0 a button, 1 a command code, 2 a "key:" token.
KALVO_EXPORT("PressKind") int PressKind(int i) {
    return static_cast<int>(presses[i].kind);
}

KALVO_EXPORT("PressCode") int PressCode(int i) {
    return presses[i].code;
}

// Writes the token of press `i` into TextBuffer; returns its length.
KALVO_EXPORT("PressToken") std::size_t PressToken(int i) {
    return Output(tokens[pressTokens[i]]);
}

KALVO_EXPORT("ClearFields") void ClearFields() {
    fields = FieldTexts();
}

KALVO_EXPORT("SetField") void SetField(int field, std::size_t length) {
    fields.Set(field, Input(length));
}

KALVO_EXPORT("WriteFields") std::size_t WriteFields() {
    return Output(FormatFields(fields));
}

KALVO_EXPORT("WriteBeep") std::size_t WriteBeep(unsigned frequency, unsigned milliseconds) {
    return Output(FormatBeep(frequency, milliseconds));
}

KALVO_EXPORT("WriteWarning") std::size_t WriteWarning(std::size_t length) {
    return Output(FormatWarning(std::string(Input(length))));
}

KALVO_EXPORT("WriteAbout") std::size_t WriteAbout() {
    return Output(FormatAbout());
}

KALVO_EXPORT("WriteClose") std::size_t WriteClose() {
    return Output(FormatClose());
}
