// libFuzzer target: kalvo-term's byte-stream decoder (keys, mouse reports,
// bracketed paste) with time-outs and resizes between the bytes, and the
// keypad's hit-testing of the clicks it decodes. The input is a run of steps,
// each a byte and what follows it:
//   low two bits 0 or 1: the next (byte >> 2) + 1 bytes go to the decoder;
//   2: the decoder's patience runs out;
//   3: the terminal takes the size of the next two bytes (columns, lines).
// Checks: every event is one the keypad knows, with its fields in range; a
// click hits at most one button, which holds that cell, and only while the
// keypad fits; the focus stays on a button; a paste holds no more than came.
// Then, afresh, the whole input between paste markers must come back as one
// paste, byte for byte, whatever it holds.
#include "CellLayout.h"
#include "InputDecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kPasteStart = "\x1b[200~";
constexpr std::string_view kPasteEnd = "\x1b[201~";
constexpr int kLargestCoordinate = 65535;

void Fail(const char* why) {
    std::fprintf(stderr, "terminal input fuzzer: %s\n", why);
    std::abort();
}

struct Keypad {
    int columns = 80, lines = 24;
    int focus = 0;
    std::size_t fed = 0; // bytes given to the decoder since its last event

    bool Fits() const { return columns >= kKeypadCells.width && lines >= kKeypadCells.height; }

    void Check(const InputEvent& event) {
        const int buttons = static_cast<int>(kKeypadLayout.buttons.size());
        switch (event.kind) {
        case InputKind::Key:
            if (static_cast<int>(event.key) < 0 ||
                static_cast<int>(event.key) > static_cast<int>(LogicalKey::AltF))
                Fail("a key outside the key map");
            break;
        case InputKind::Character:
            if (event.character < 0 || event.character > 0xFF) Fail("a character beyond a byte");
            break;
        case InputKind::Focus:
            focus = MoveFocus(focus, event.move);
            if (focus < 0 || focus >= buttons) Fail("the focus left the keypad");
            break;
        case InputKind::Press:
        case InputKind::Release: {
            if (event.column < -1 || event.column >= kLargestCoordinate || event.line < -1 ||
                event.line >= kLargestCoordinate)
                Fail("a click beyond any terminal");
            if (!Fits()) break;
            const int button = ButtonAtCell(event.column, event.line);
            if (button < -1 || button >= buttons) Fail("a click on no button's index");
            if (button >= 0) {
                const CellRect cells = ButtonCells(button);
                if (event.column < cells.column || event.column >= cells.column + cells.width ||
                    event.line < cells.line || event.line >= cells.line + cells.height)
                    Fail("a click hit a button away from its cells");
            }
            break;
        }
        case InputKind::Paste:
            if (event.text.size() > fed) Fail("a paste holds more than came");
            break;
        case InputKind::Function:
            if (event.character != 1) Fail("a function key other than F1");
            break;
        case InputKind::Page:
        case InputKind::Wheel:
            if (event.character != -1 && event.character != 1) Fail("a scroll that goes nowhere");
            if (event.column < -1 || event.column >= kLargestCoordinate || event.line < -1 ||
                event.line >= kLargestCoordinate)
                Fail("a wheel beyond any terminal");
            break;
        default:
            break;
        }
        if (!event.text.empty() && event.kind != InputKind::Paste) Fail("text outside a paste");
        fed = 0;
    }
};

void Feed(InputDecoder& decoder, Keypad& keypad, std::string_view bytes) {
    InputEvent event;
    for (char byte : bytes) {
        ++keypad.fed;
        if (decoder.Take(static_cast<unsigned char>(byte), event)) keypad.Check(event);
        const int patience = decoder.Patience();
        if (patience != -1 && patience != 50 && patience != 1000) Fail("an unknown patience");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    InputDecoder decoder;
    Keypad keypad;
    InputEvent event;
    for (std::size_t at = 0; at < input.size();) {
        const auto step = static_cast<unsigned char>(input[at++]);
        switch (step & 3) {
        case 2:
            if (decoder.TimeOut(event)) keypad.Check(event);
            if (decoder.Patience() != -1) Fail("still waiting after a time-out");
            break;
        case 3:
            if (at + 2 > input.size()) return 0;
            keypad.columns = static_cast<unsigned char>(input[at]);
            keypad.lines = static_cast<unsigned char>(input[at + 1]);
            at += 2;
            break;
        default: {
            const std::string_view bytes = input.substr(at, (step >> 2) + 1);
            Feed(decoder, keypad, bytes);
            at += bytes.size();
        }
        }
    }

    // Everything between the markers is the paste.
    std::string text(input);
    for (std::size_t end; (end = text.find(kPasteEnd)) != std::string::npos;)
        text.erase(end, kPasteEnd.size());
    InputDecoder fresh;
    int events = 0;
    for (char byte : std::string(kPasteStart) + text + std::string(kPasteEnd)) {
        if (!fresh.Take(static_cast<unsigned char>(byte), event)) continue;
        ++events;
        if (event.kind != InputKind::Paste || event.text != text) Fail("a paste broke out");
    }
    if (events != 1) Fail("a paste did not end at its end marker");
    return 0;
}
