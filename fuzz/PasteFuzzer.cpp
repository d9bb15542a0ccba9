// libFuzzer target: the pasted-text reader. The first byte sets up the
// calculator (bits: an entry open, octal, hexadecimal, a waiting prefix or
// ALT), the rest is the pasted text. ReadPastedNumber must never store more
// keys than PastedKeys holds, refuse with no keys and the state untouched,
// and give only keys that type a number, which the engine then takes as an
// open entry without a warning.
#include "ClipboardText.h"
#include "PostedCommands.h"
#include "kalvo/CalcState.h"
#include "kalvo/Calculator.h"
#include "kalvo/CommandCodes.h"
#include "kalvo/Host.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>

namespace {

HostWindow const kWindow = reinterpret_cast<HostWindow>(static_cast<std::uintptr_t>(0x4B41));

bool warned = false;

// The set-up keys of the first byte, one bit each.
constexpr int kSetUps[][3] = {
    {ID_1, ID_2, 0},      // an entry open
    {ID_OCT, 0, 0},       // octal
    {ID_HEX, 0, 0},       // hexadecimal
    {ID_STO, 0, 0},       // a prefix waits
    {ID_ALT, 0, 0},       // ALT waits
    {ID_5, ID_CHS, 0},    // a negative entry
    {ID_1, ID_EXP, ID_2}, // an exponent being typed
};

constexpr int kPastedKeys[] = {ID_0,     ID_1,     ID_2,     ID_3,     ID_4,     ID_5,     ID_6,
                               ID_7,     ID_8,     ID_9,     ID_HEX_A, ID_HEX_B, ID_HEX_C, ID_HEX_D,
                               ID_HEX_E, ID_HEX_F, ID_POINT, ID_CHS,   ID_EXP,   ID_ENTER};

bool IsPastedKey(int code) {
    for (int key : kPastedKeys)
        if (key == code) return true;
    return false;
}

void Fail(const char* why) {
    std::fprintf(stderr, "paste fuzzer: %s\n", why);
    std::abort();
}

} // namespace

void HostSetFieldText(HostWindow, int, const char*) {}
void HostShowWarning(HostWindow, const char*) {
    warned = true;
}
void HostBeep(HostWindow, unsigned, unsigned) {}
void HostOpenAbout(HostWindow) {}
void HostCloseWindow(HostWindow) {}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    DropPostedCommands();
    StartCalculator(kWindow);
    warned = false;
    for (std::size_t bit = 0; bit < std::size(kSetUps); ++bit)
        if ((data[0] >> bit & 1) != 0)
            for (int code : kSetUps[bit])
                if (code != 0) PressCommand(kWindow, code);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    const CalcState& state = CurrentState();
    CalcState before;
    std::memcpy(&before, &state, sizeof state);
    PastedKeys keys;
    std::memset(&keys, 0xA5, sizeof keys);
    const bool read = ReadPastedNumber(text, CurrentEntryStatus(), keys);
    if (std::memcmp(&before, &state, sizeof state) != 0) Fail("reading changed the calculator");
    if (keys.count < 0 || keys.count > kMostPastedKeys) Fail("a key count out of range");
    if (!read) {
        if (keys.count != 0) Fail("a refused text left keys");
        return 0;
    }
    if (keys.count == 0) Fail("an accepted text gave no keys");
    for (int i = 0; i < keys.count; ++i) {
        if (!IsPastedKey(keys.codes[i])) Fail("a key that types no number");
        PressCommand(kWindow, keys.codes[i]);
    }
    if (!state.entering) Fail("the pasted number is not an open entry");
    if (strnlen(state.xText, kTextSize) > kTextSize - 1) Fail("X's text overran");
    if (warned) Fail("a paste raised a warning");
    return 0;
}
