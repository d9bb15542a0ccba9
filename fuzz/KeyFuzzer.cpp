// libFuzzer target: turns its input into command codes, runs them through
// DispatchCommand with a host that records what the engine writes, runs what
// they post from the host kit's queue one by one (DispatchPosted), and checks
// the engine's promises after every command, pressed or posted.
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
// sends one of the codes from just below the first command to just above the
// last (kAnyCodeSpan).
#include "PostedCommands.h"
#include "kalvo/Calculator.h"
#include "kalvo/Commands.h"
#include "kalvo/TestHooks.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The engine's state, read after every command.
const CalcState& calc = CurrentState();

HostWindow const kWindow = reinterpret_cast<HostWindow>(static_cast<std::uintptr_t>(0x4B41));

constexpr int kDecimalXWidth = 20; // X in decimal, with no entry open, after its fallback
// How many posted commands one key can set off: ID_ALT_ENTER sent directly
// leaves ALT armed and posts "enter", whose ALT rule posts ID_ALT_ENTER, which
// posts "enter" again.
constexpr int kMostPostedPerKey = 3;

struct Key {
    char symbol;
    int code;
};

// Codes that are no command: in the gap between the primary and the shifted
// codes, and just outside both ranges and the fields.
constexpr int kCodeBeforePrimary = kFirstPrimaryCode - 1;
constexpr int kCodeAfterPrimary = kLastPrimaryCode + 1;
constexpr int kCodeInGap = kLastPrimaryCode + 15;
constexpr int kCodeBeforeShifted = kFirstPrimaryCode + kShiftOffset - 1;
constexpr int kCodeAfterShifted = kLastPrimaryCode + kShiftOffset + 1;
constexpr int kCodeAfterFields = ID_FIELD_BASE + 1;

// The window's keys and what else reaches its WM_COMMAND.
constexpr Key kKeyAlphabet[] = {
    {'q', ID_EXIT},
    {'i', ID_RECIPROCAL},
    {'r', ID_SQRT},
    {'l', ID_LOG},
    {'L', ID_LN},
    {'~', ID_X_Y},
    {'v', ID_DOWN},
    {'s', ID_SIN},
    {'o', ID_COS},
    {'t', ID_TAN},
    {'a', ID_ALT},
    {'!', ID_FACT},
    {'S', ID_STO},
    {'R', ID_RCL},
    {'b', ID_CMB},
    {'n', ID_ENTER},
    {'c', ID_CHS},
    {'e', ID_EXP},
    {'<', ID_BACK},
    {'-', ID_SUBTRACT},
    {'7', ID_7},
    {'8', ID_8},
    {'9', ID_9},
    {'+', ID_ADD},
    {'4', ID_4},
    {'5', ID_5},
    {'6', ID_6},
    {'*', ID_MULTIPLY},
    {'1', ID_1},
    {'2', ID_2},
    {'3', ID_3},
    {'/', ID_DIVIDE},
    {'0', ID_0},
    {'.', ID_POINT},
    {'x', ID_LAST_X},
    // Alt+A to Alt+F.
    {'A', ID_HEX_A},
    {'B', ID_HEX_B},
    {'C', ID_HEX_C},
    {'D', ID_HEX_D},
    {'E', ID_HEX_E},
    {'F', ID_HEX_F},
    // The seven fields' change notifications.
    {'X', ID_FIELD_X},
    {'Y', ID_FIELD_Y},
    {'Z', ID_FIELD_Z},
    {'T', ID_FIELD_T},
    {'G', ID_FIELD_ALT},
    {'M', ID_FIELD_ANGLE},
    {'N', ID_FIELD_BASE},
    // No command.
    {',', 0},
    {':', 1},
    {';', 2},
    {'(', kCodeBeforePrimary},
    {'&', kCodeAfterPrimary},
    {'?', kCodeInGap},
    {'_', kCodeBeforeShifted},
    {'|', kCodeAfterShifted},
    {')', kCodeAfterFields},
    {'$', 0xFFFF},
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
// What a byte outside the alphabet sends in any-code mode: kCodeBeforePrimary
// plus the byte modulo this, every command code and a few beyond the last.
constexpr int kAnyCodeSpan = 140;
static_assert(kCodeBeforePrimary + kAnyCodeSpan > kCodeAfterShifted);

// Decides which command codes the engine must handle, independently of its table.
constexpr bool IsCommandCode(int code) {
    return (code >= ID_EXIT && code <= ID_LAST_X) || (code >= ID_ABOUT && code <= ID_X_T);
}

enum class Mode { Window, AnyCode };

struct RecordingHost {
    char fields[kFieldCount][kTextSize];
    bool written[kFieldCount];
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
    Check(!calc.regPending || calc.regOp == ID_STO || calc.regOp == ID_RCL,
          "register prefix waits without sto or rcl");

    Check(TextFits(calc.xText) && TextFits(calc.yText) && TextFits(calc.zText) &&
              TextFits(calc.tText),
          "a stack text holds more than 31 characters");
    CheckFormat();
    Check(!calc.exponentTyped || std::strlen(calc.xText) >= 5, "exponent entry shorter than e+000");

    // The fields show what RefreshDisplay formatted last.
    Check(std::strcmp(Field(ID_FIELD_Y), calc.yText) == 0,
          "field Y differs from yText:", calc.yText);
    Check(std::strcmp(Field(ID_FIELD_Z), calc.zText) == 0,
          "field Z differs from zText:", calc.zText);
    Check(std::strcmp(Field(ID_FIELD_T), calc.tText) == 0,
          "field T differs from tText:", calc.tText);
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

void CheckPostedCount(bool withinBound, const char* what) {
    char detail[32];
    std::snprintf(detail, sizeof detail, "%d waiting", PostedCount());
    Check(withinBound && PostedCount() <= kPostedCapacity, what, detail);
}

// Runs one code as the window's WM_COMMAND would.
void Dispatch(int code) {
    if (kTrace) std::fprintf(stderr, "> %d\n", code);
    const Snapshot before;
    const bool handled = DispatchCommand(kWindow, code);
    CheckHandled(code, handled, before);
}

// Runs the posted commands in order, as the message loop would, checking the
// queue and the invariants after each.
void RunPosted(Mode mode) {
    for (int run = 1; PostedCount() > 0 && !host.closed; ++run) {
        Check(run <= kMostPostedPerKey, "one key posts without end");
        const int code = NextPosted();
        Check(IsCommandCode(code), "posted code is no command");
        if (kTrace) std::fprintf(stderr, "> %d (posted)\n", code);
        const int waiting = PostedCount();
        DispatchPosted(kWindow);
        CheckPostedCount(PostedCount() <= waiting - 1 + kMostPostedPerCommand,
                         "a posted command posts more than kMostPostedPerCommand:");
        if (host.started) CheckInvariants(mode);
    }
}

// One key and the commands it posts.
void Press(int code, Mode mode) {
    Check(PostedCount() == 0, "a key arrives while posted commands wait");
    Dispatch(code);
    CheckPostedCount(PostedCount() <= kMostPostedPerCommand,
                     "a command posts more than kMostPostedPerCommand:");
    if (host.started) CheckInvariants(mode);
    RunPosted(mode);
}

// A fresh process: a zeroed record, then StartCalculator's steps one by one,
// to check between them: InitCalculator, which posts "deg" and writes no
// field, the window's "enter", then both run in order.
void StartUp() {
    ZeroState();
    host = RecordingHost{};
    DropPostedCommands();
    InitCalculator(kWindow);
    for (bool written : host.written)
        Check(!written, "InitCalculator wrote a field");
    Check(NextPosted() == ID_DEG && PostedCount() == 1, "InitCalculator posts other than deg");
    HostPostCommand(kWindow, ID_ENTER);
    CheckPostedCount(PostedCount() == kPostedCapacity, "start-up holds other than deg and enter:");
    RunPosted(Mode::Window);
    for (int field = ID_FIELD_X; field <= ID_FIELD_BASE; ++field)
        Check(field == ID_FIELD_ALT || host.written[field - ID_FIELD_X],
              "start-up left a field empty");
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
    DropPostedCommands();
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
            if (IsPrimaryCode(code)) code += kShiftOffset;
        } else if (byte == '@' && i + 2 < size) {
            code = data[i + 1] | data[i + 2] << 8;
            i += 2;
        } else if (code == kUnmapped) {
            code = kCodeBeforePrimary + byte % kAnyCodeSpan;
        }
        if (code == kSkip || code == kUnmapped) continue;
        Press(code, mode);
    }
    return 0;
}
