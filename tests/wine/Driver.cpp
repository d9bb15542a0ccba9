// kalvo.exe's session for the drivers' shared main (HostSession.h): the real
// keypad window, driven from this process under Wine.
//
//   kalvo-wine-driver --kalvo KALVO.EXE ...   the shared main's options
//
// Keys are kalvo-cli's tokens: a primary caption clicks its button, a shifted
// caption or @N posts the command message, as Alt+A to Alt+F do. The window
// takes keyboard tokens besides: "key:NAME" presses a key through the message
// loop (NAME is a shared key name (SharedKeys.h), Space, a main-keyboard digit
// or a letter, each also as Alt+NAME), and "sysclose" chooses Close in the
// system menu.
//
// A beep leaves nothing in the window to read back, so the window's output has
// no beep lines; comparisons drop them from the other side and say so.
#include "Arguments.h"
#include "HostSession.h"
#include "RunningKalvo.h"
#include "SharedKeys.h"

#include <fcntl.h>
#include <io.h>

namespace {

constexpr int kHostAltKey = 0x10000;
constexpr int kHostSystemClose = 0x20000;

// The shared key names' virtual keys, in LogicalKey's order; the letters with Alt.
constexpr UINT kSharedKeys[] = {
    VK_NUMPAD0,        VK_NUMPAD1,        VK_NUMPAD2,        VK_NUMPAD3,
    VK_NUMPAD4,        VK_NUMPAD5,        VK_NUMPAD6,        VK_NUMPAD7,
    VK_NUMPAD8,        VK_NUMPAD9,        VK_DECIMAL,        VK_ADD,
    VK_SUBTRACT,       VK_MULTIPLY,       VK_DIVIDE,         VK_RETURN,
    VK_BACK,           'A' | kHostAltKey, 'B' | kHostAltKey, 'C' | kHostAltKey,
    'D' | kHostAltKey, 'E' | kHostAltKey, 'F' | kHostAltKey,
};
static_assert(std::size(kSharedKeys) == static_cast<int>(LogicalKey::AltF) + 1);

// A key token's value: its virtual key, with kHostAltKey for Alt held down.
std::optional<int> ReadKeyName(std::string_view name) {
    if (const auto shared = SharedKeyNamed(name))
        return static_cast<int>(kSharedKeys[static_cast<int>(*shared)]);
    constexpr std::string_view kAltPrefix = "Alt+";
    int alt = 0;
    if (name.starts_with(kAltPrefix)) {
        name.remove_prefix(kAltPrefix.size());
        alt = kHostAltKey;
    }
    if (const auto shared = SharedKeyNamed(name))
        return static_cast<int>(kSharedKeys[static_cast<int>(*shared)]) | alt;
    if (name == "Space") return VK_SPACE | alt;
    // Main-keyboard digits and letters: their virtual-key codes are their characters.
    if (name.size() == 1 &&
        ((name[0] >= '0' && name[0] <= '9') || (name[0] >= 'A' && name[0] <= 'Z')))
        return name[0] | alt;
    return std::nullopt;
}

std::wstring Wide(const std::string& text) {
    std::wstring wide(text.size(), L'\0');
    int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                     wide.data(), static_cast<int>(wide.size()));
    wide.resize(length > 0 ? length : 0);
    return wide;
}

class WineSession : public HostSession {
  public:
    explicit WineSession(std::wstring kalvo) : kalvo(std::move(kalvo)) {}

    std::optional<int> ReadHostToken(std::string_view token) override {
        if (token == "sysclose") return kHostSystemClose;
        if (!token.starts_with(kKeyTokenPrefix)) return std::nullopt;
        return ReadKeyName(token.substr(kKeyTokenPrefix.size()));
    }

    bool Start(std::string& error) override { return program.Start(kalvo, error); }
    bool Running() override { return program.Running(); }
    void Click(const KeyPress& press) override { program.ClickButton(press.code); }
    void SendCode(const KeyPress& press) override { program.PostCommand(press.code); }
    void PressHostKey(const KeyPress& press) override {
        if (press.code == kHostSystemClose)
            program.SystemMenuClose();
        else
            program.PressKey(
                {static_cast<UINT>(press.code & 0xFFFF), (press.code & kHostAltKey) != 0});
    }
    std::string Settle(std::string& error) override { return program.Settle(error); }
    FieldTexts Fields() override { return program.Fields(); }

  private:
    std::wstring kalvo;
    RunningKalvo program;
};

} // namespace

int main(int argc, char** argv) {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stdin), _O_BINARY);
    MSG message; // gives this thread a message queue, which AttachThreadInput needs
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);

    constexpr std::string_view kProgram = "kalvo-wine-driver";
    DriverOptions options;
    if (!ReadDriverOptions(kProgram, Utf8Arguments(argc, argv), {{"--kalvo", true}}, options) ||
        !options.host.contains("--kalvo")) {
        PrintDriverUsage(kProgram, "--kalvo KALVO.EXE");
        return 2;
    }
    const std::wstring kalvo = Wide(options.host.at("--kalvo"));
    const SessionWay window{"through the window",
                            [kalvo] { return std::make_unique<WineSession>(kalvo); }, WithoutBeeps,
                            "its beeps are not seen through the window"};
    return RunDriver(kProgram, options, {window});
}
