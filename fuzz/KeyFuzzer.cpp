// libFuzzer target: turns its input into command codes, runs them through
// DispatchCommand with a host that records what the engine writes and posts,
// and checks the engine's promises after every command.
//
// The first byte selects the mode:
//   'a' or 0x80 and above: any code at all, as kalvo-cli's @N allows;
//   anything else: only what the keypad window delivers (buttons, the Alt+letter
//   accelerators, the fields' change notifications and a few codes that are no
//   command); the state invariants are checked in this mode.
// Every further byte is one key in the alphabet of kKeyAlphabet, so that inputs
// stay readable: "w12n3+" types 12, enter, 3, +. Any-code mode adds two escapes:
// '^' followed by a key sends that key's shifted code directly, '@' followed by
// two bytes sends that 16-bit code (low byte first); a byte outside the alphabet
// sends 1000 plus the byte modulo 140.
#include "CalcState.h"
#include "Calculator.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

HostWindow const kWindow = reinterpret_cast<HostWindow>(static_cast<std::uintptr_t>(0x4B41));

constexpr int kFieldCount = ID_FIELD_BASE - ID_FIELD_X + 1;
constexpr int kDecimalXWidth = 20;  // X in decimal, with no entry open, after its fallback
constexpr int kMaxPostedPerKey = 4; // the ALT rule posts one code, 1116 one more

struct Key {
    char symbol;
    int code;
};

// The window's keys and what else reaches its WM_COMMAND.
constexpr Key kKeyAlphabet[] = {
    {'q', 1001}, {'i', 1002}, {'r', 1003}, {'l', 1004}, {'L', 1005}, // exit 1/x sqrt log ln
    {'~', 1006}, {'v', 1007}, {'s', 1008}, {'o', 1009}, {'t', 1010}, // x<>y down sin cos tan
    {'a', 1011}, {'!', 1012}, {'S', 1013}, {'R', 1014}, {'b', 1015}, // alt fact sto rcl cmb
    {'n', 1016}, {'c', 1017}, {'e', 1018}, {'<', 1019}, {'-', 1020}, // enter chs exp <- -
    {'7', 1021}, {'8', 1022}, {'9', 1023}, {'+', 1024}, {'4', 1025},
    {'5', 1026}, {'6', 1027}, {'*', 1028}, {'1', 1029}, {'2', 1030},
    {'3', 1031}, {'/', 1032}, {'0', 1033}, {'.', 1034}, {'x', 1035}, // ... last x
    {'A', 1121}, {'B', 1122}, {'C', 1123}, {'D', 1125}, {'E', 1126}, // Alt+A to Alt+F
    {'F', 1127}, {'X', 1201}, {'Y', 1202}, {'Z', 1203}, {'T', 1204}, // change notifications
    {'G', 1205}, {'M', 1206}, {'N', 1207},                           // of the seven fields
    {',', 0},    {':', 1},    {';', 2},    {'(', 1000}, {'&', 1036}, // no command
    {'?', 1050}, {'_', 1100}, {'|', 1136}, {')', 1208}, {'$', 65535},
};

constexpr int kSkip = -1;     // blanks separate keys in hand-written inputs
constexpr int kUnmapped = -2; // bytes outside the alphabet

constexpr std::array<int, 256> MakeKeyTable() {
    std::array<int, 256> table{};
    for (int& entry : table)
        entry = kUnmapped;
    for (const Key& key : kKeyAlphabet)
        table[static_cast<unsigned char>(key.symbol)] = key.code;
    table[' '] = table['\n'] = table['\t'] = table['\r'] = kSkip;
    return table;
}
constexpr auto kKeyTable = MakeKeyTable();
constexpr int kAlphabetSize = static_cast<int>(std::size(kKeyAlphabet));

// Decides which command codes the engine must handle, independently of its table.
constexpr bool IsCommandCode(int code) {
    return (code >= 1001 && code <= 1035) || (code >= 1101 && code <= 1135);
}

enum class Mode { Window, AnyCode };

struct RecordingHost {
    char fields[kFieldCount][kTextSize];
    bool written[kFieldCount];
    std::array<int, 16> posted; // FIFO, drained after every key
    int postedHead, postedTail;
    int postedThisKey;
    bool closed;
    bool inNotification;
    bool started;
};
RecordingHost host;

// KALVO_FUZZ_TRACE=1 prints every code and field write, to read a reproducer.
const bool kTrace = std::getenv("KALVO_FUZZ_TRACE") != nullptr;

[[noreturn]] void Fail(const char* what, const char* detail = "") {
    std::fprintf(stderr, "kalvo fuzz: %s %s\n", what, detail);
    std::abort();
}

void Check(bool condition, const char* what, const char* detail = "") {
    if (!condition) Fail(what, detail);
}

const char* Field(int field) {
    return host.fields[field - ID_FIELD_X];
}

bool TextFits(const char (&text)[kTextSize]) {
    return std::memchr(text, '\0', kTextSize);
}

// The bytes of CalcState: a raw copy compares padding too, which no command
// touches unless it writes the whole record.
struct Snapshot {
    unsigned char bytes[sizeof(CalcState)];
    Snapshot() { std::memcpy(bytes, &calc, sizeof bytes); }
    bool Unchanged() const { return std::memcmp(bytes, &calc, sizeof bytes) == 0; }
};

void CheckHandled(int code, bool handled, const Snapshot& before) {
    const char* fault = nullptr;
    if (handled != IsCommandCode(code))
        fault = "handled differs from being a command code:";
    else if (!handled && !before.Unchanged())
        fault = "a code that is no command changed CalcState:";
    if (!fault) return;
    char detail[16];
    std::snprintf(detail, sizeof detail, "%d", code);
    Fail(fault, detail);
}

void CheckFormat() {
    const char* format = calc.displayFormat;
    Check(TextFits(calc.displayFormat) && std::strlen(format) == 8 &&
              std::memcmp(format, "%-20.", 5) == 0 && format[5] >= '0' && format[5] <= '9' &&
              format[6] == 'L' && (format[7] == 'f' || format[7] == 'e'),
          "displayFormat out of shape:", format);
}

// The integer view of a stack value: truncated to 64 bits (magnitudes from 2^63,
// infinities and NaNs taken as -2^63), shown by its low 32 bits.
void CheckIntegerView(int field, double value) {
    const bool inRange = std::fabs(value) < 9223372036854775808.0;
    const auto view = static_cast<std::uint32_t>(
        inRange ? static_cast<std::uint64_t>(static_cast<std::int64_t>(value)) : 0);
    char text[kTextSize];
    std::snprintf(text, sizeof text, calc.octMode ? "%o" : "%X", static_cast<unsigned>(view));
    Check(std::strcmp(Field(field), text) == 0, "integer view differs:", Field(field));
}

void CheckInvariants(Mode mode) {
    Check(calc.decMode + calc.octMode + calc.hexMode == 1, "not exactly one number base");
    Check(calc.entering || (!calc.pointTyped && !calc.exponentTyped),
          "entry flags set with no entry open");
    const int waiting = calc.fixPending + calc.engPending + calc.regPending;
    Check(waiting <= 1, "more than one prefix waits");
    Check(!calc.regPending || calc.regOp == 1013 || calc.regOp == 1014,
          "register prefix waits without sto or rcl");

    Check(TextFits(calc.xText) && TextFits(calc.yText) && TextFits(calc.zText) &&
              TextFits(calc.tText),
          "a stack text holds more than 31 characters");
    CheckFormat();
    Check(!calc.exponentTyped || std::strlen(calc.xText) >= 5, "exponent entry shorter than e+000");

    // The fields show what RefreshDisplay formatted last.
    Check(std::strcmp(Field(ID_FIELD_Y), calc.yText) == 0, "field Y differs from yText:", calc.yText);
    Check(std::strcmp(Field(ID_FIELD_Z), calc.zText) == 0, "field Z differs from zText:", calc.zText);
    Check(std::strcmp(Field(ID_FIELD_T), calc.tText) == 0, "field T differs from tText:", calc.tText);
    if (!calc.decMode) {
        CheckIntegerView(ID_FIELD_Y, calc.y);
        CheckIntegerView(ID_FIELD_Z, calc.z);
        CheckIntegerView(ID_FIELD_T, calc.t);
    }
    const char* base = calc.octMode ? "OCT" : calc.hexMode ? "HEX" : "DEC";
    Check(std::strcmp(Field(ID_FIELD_BASE), base) == 0,
          "base field differs from the base:", Field(ID_FIELD_BASE));

    if (mode == Mode::Window) {
        Check(!(calc.altArmed && waiting), "ALT armed while a prefix waits");
        Check(calc.altArmed == (std::strcmp(Field(ID_FIELD_ALT), "ALT") == 0),
              "ALT field differs from the ALT prefix:", Field(ID_FIELD_ALT));
    }
}

// Runs one code as the window's WM_COMMAND would.
void Dispatch(int code) {
    if (kTrace) std::fprintf(stderr, "> %d\n", code);
    const Snapshot before;
    const bool handled = DispatchCommand(kWindow, code);
    CheckHandled(code, handled, before);
}

// One key and the commands it posts, run in order as the message loop would.
void Press(int code, Mode mode) {
    host.postedThisKey = 0;
    Dispatch(code);
    if (host.started) CheckInvariants(mode);
    while (host.postedHead != host.postedTail && !host.closed) {
        Dispatch(host.posted[host.postedHead++ % host.posted.size()]);
        if (host.started) CheckInvariants(mode);
    }
}

// A fresh process: a zeroed record, InitCalculator, then its posted "deg" and
// the window's "enter".
void StartUp() {
    std::memset(&calc, 0, sizeof calc);
    host = RecordingHost{};
    InitCalculator(kWindow);
    for (bool written : host.written)
        Check(!written, "InitCalculator wrote a field");
    HostPostCommand(kWindow, 1016);
    Press(host.posted[host.postedHead++], Mode::Window);
    for (int field = ID_FIELD_X; field <= ID_FIELD_BASE; ++field)
        Check(field == ID_FIELD_ALT || host.written[field - ID_FIELD_X], "start-up left a field empty");
    host.started = true;
    CheckInvariants(Mode::Window);
}

} // namespace

void HostSetFieldText(HostWindow window, int field, const char* text) {
    Check(window == kWindow, "host operation on another window");
    Check(field >= ID_FIELD_X && field <= ID_FIELD_BASE, "text for a field that does not exist");
    Check(text != nullptr, "null field text");
    const std::size_t length = strnlen(text, kTextSize);
    Check(length < kTextSize, "field text longer than 31 characters");
    if (field == ID_FIELD_X && calc.decMode && !calc.entering)
        Check(length <= kDecimalXWidth, "decimal X longer than 20 characters:", text);
    if (kTrace) std::fprintf(stderr, "  %d \"%s\"\n", field, text);
    std::memcpy(host.fields[field - ID_FIELD_X], text, length + 1);
    host.written[field - ID_FIELD_X] = true;

    // An edit control notifies its parent of the change before the write returns.
    if (!host.inNotification) {
        host.inNotification = true;
        const Snapshot before;
        CheckHandled(field, DispatchCommand(window, field), before);
        host.inNotification = false;
    }
}

void HostPostCommand(HostWindow window, int code) {
    Check(window == kWindow, "host operation on another window");
    Check(IsCommandCode(code), "posted code is no command");
    Check(++host.postedThisKey <= kMaxPostedPerKey, "one key posts without end");
    Check(host.postedTail - host.postedHead < static_cast<int>(host.posted.size()),
          "posted queue overflow");
    host.posted[host.postedTail++ % host.posted.size()] = code;
}

void HostShowWarning(HostWindow window, const char* text) {
    Check(window == kWindow, "host operation on another window");
    Fail("warning shown, which no sequence of keys may cause:", text);
}

void HostBeep(HostWindow window, unsigned frequency, unsigned milliseconds) {
    Check(window == kWindow, "host operation on another window");
    Check(frequency == 300 && milliseconds == 100, "unexpected tone");
    Check(!calc.decMode, "beep in decimal mode");
}

void HostOpenAbout(HostWindow window) {
    Check(window == kWindow, "host operation on another window");
}

void HostCloseWindow(HostWindow window) {
    Check(window == kWindow, "host operation on another window");
    host.closed = true;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const Mode mode = (data[0] == 'a' || data[0] >= 0x80) ? Mode::AnyCode : Mode::Window;
    StartUp();

    for (std::size_t i = 1; i < size && !host.closed; ++i) {
        const std::uint8_t byte = data[i];
        int code = kKeyTable[byte];
        if (code == kSkip) continue;
        if (mode == Mode::Window) {
            if (code == kUnmapped) code = kKeyAlphabet[byte % kAlphabetSize].code;
        } else if (byte == '^' && i + 1 < size) {
            code = kKeyTable[data[++i]];
            if (code >= 1001 && code <= 1035) code += 100;
        } else if (byte == '@' && i + 2 < size) {
            code = data[i + 1] | data[i + 2] << 8;
            i += 2;
        } else if (code == kUnmapped) {
            code = 1000 + byte % 140;
        }
        if (code == kSkip || code == kUnmapped) continue;
        Press(code, mode);
    }
    return 0;
}
