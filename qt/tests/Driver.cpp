// The Qt window's session for the drivers' shared main (HostSession.h): the
// keypad window built in this process as the program builds it.
//
//   kalvo-qt-driver [--xtest] ...   the shared main's options
//
// Keys are kalvo-cli's tokens: a primary caption clicks its button, a shifted
// caption or @N runs its code as a posted command runs. The window takes these
// tokens besides:
//   key:NAME      a key press: a shared key name (SharedKeys.h), KeypadEnter,
//                 Space, Ctrl+C, Ctrl+V, a main-keyboard 0-9 . + - * /, or
//                 a key of the key table by its name there ("s", "~", "F1",
//                 "Ctrl+Insert")
//   numlock:on, numlock:off   Num Lock's state for the keypad keys after it
//   clipboard:TEXT            puts TEXT on the clipboard
//   close                     the window's close button
// Key presses go to the focused widget as Qt key events; with --xtest they are
// real key events from the X server's XTEST extension (through xdotool), on
// the display that DISPLAY names. Each run starts with Num Lock on.
#include "AboutBox.h"
#include "Arguments.h"
#include "HostSession.h"
#include "KalvoWindow.h"
#include "KeyBindings.h"
#include "SharedKeys.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstring>
#include <functional>

namespace {

struct QtKey {
    int key; // Qt's key, with `modifiers`
    Qt::KeyboardModifiers modifiers;
    int numLockOffKey; // a keypad digit's or point's key with Num Lock off; 0 for other keys
    const char* x11;   // the X keysym; a keypad key is sent as its key code
};

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kKeypad = Qt::KeypadModifier;

// The shared key names' keys, in LogicalKey's order.
constexpr QtKey kSharedKeys[] = {
    {Qt::Key_0, kKeypad, Qt::Key_Insert, "KP_0"},
    {Qt::Key_1, kKeypad, Qt::Key_End, "KP_1"},
    {Qt::Key_2, kKeypad, Qt::Key_Down, "KP_2"},
    {Qt::Key_3, kKeypad, Qt::Key_PageDown, "KP_3"},
    {Qt::Key_4, kKeypad, Qt::Key_Left, "KP_4"},
    {Qt::Key_5, kKeypad, Qt::Key_Clear, "KP_5"},
    {Qt::Key_6, kKeypad, Qt::Key_Right, "KP_6"},
    {Qt::Key_7, kKeypad, Qt::Key_Home, "KP_7"},
    {Qt::Key_8, kKeypad, Qt::Key_Up, "KP_8"},
    {Qt::Key_9, kKeypad, Qt::Key_PageUp, "KP_9"},
    {Qt::Key_Period, kKeypad, Qt::Key_Delete, "KP_Decimal"},
    {Qt::Key_Plus, kKeypad, 0, "KP_Add"},
    {Qt::Key_Minus, kKeypad, 0, "KP_Subtract"},
    {Qt::Key_Asterisk, kKeypad, 0, "KP_Multiply"},
    {Qt::Key_Slash, kKeypad, 0, "KP_Divide"},
    {Qt::Key_Return, kNone, 0, "Return"},
    {Qt::Key_Backspace, kNone, 0, "BackSpace"},
    {Qt::Key_A, Qt::AltModifier, 0, "alt+a"},
    {Qt::Key_B, Qt::AltModifier, 0, "alt+b"},
    {Qt::Key_C, Qt::AltModifier, 0, "alt+c"},
    {Qt::Key_D, Qt::AltModifier, 0, "alt+d"},
    {Qt::Key_E, Qt::AltModifier, 0, "alt+e"},
    {Qt::Key_F, Qt::AltModifier, 0, "alt+f"},
};
static_assert(std::size(kSharedKeys) == static_cast<int>(LogicalKey::AltF) + 1);

// The window's own key names.
struct NamedKey {
    std::string_view name;
    QtKey key;
};
constexpr NamedKey kHostKeys[] = {
    {"KeypadEnter", {Qt::Key_Enter, kKeypad, 0, "KP_Enter"}},
    {"Space", {Qt::Key_Space, kNone, 0, "space"}},
    {"Ctrl+C", {Qt::Key_C, Qt::ControlModifier, 0, "ctrl+c"}},
    {"Ctrl+V", {Qt::Key_V, Qt::ControlModifier, 0, "ctrl+v"}},
    {"0", {Qt::Key_0, kNone, 0, "0"}},
    {"1", {Qt::Key_1, kNone, 0, "1"}},
    {"2", {Qt::Key_2, kNone, 0, "2"}},
    {"3", {Qt::Key_3, kNone, 0, "3"}},
    {"4", {Qt::Key_4, kNone, 0, "4"}},
    {"5", {Qt::Key_5, kNone, 0, "5"}},
    {"6", {Qt::Key_6, kNone, 0, "6"}},
    {"7", {Qt::Key_7, kNone, 0, "7"}},
    {"8", {Qt::Key_8, kNone, 0, "8"}},
    {"9", {Qt::Key_9, kNone, 0, "9"}},
    {".", {Qt::Key_Period, kNone, 0, "period"}},
    {"+", {Qt::Key_Plus, Qt::ShiftModifier, 0, "plus"}},
    {"-", {Qt::Key_Minus, kNone, 0, "minus"}},
    {"*", {Qt::Key_Asterisk, Qt::ShiftModifier, 0, "asterisk"}},
    {"/", {Qt::Key_Slash, kNone, 0, "slash"}},
};

const QtKey* FindKey(std::string_view name) {
    if (const auto shared = SharedKeyNamed(name)) return &kSharedKeys[static_cast<int>(*shared)];
    for (const NamedKey& key : kHostKeys)
        if (name == key.name) return &key.key;
    return nullptr;
}

// A key that no part of the window uses: sent after each XTEST key, its
// arrival shows that the keys before it have been handled.
constexpr int kSentinelKey = Qt::Key_F12;
constexpr const char* kSentinelKeysym = "F12";
constexpr int kKeyTimeoutMilliseconds = 10000;

struct HostAction {
    enum class Kind { Key, TypedKey, NumLock, Clipboard, Close } kind;
    const QtKey* key = nullptr;
    bool on = false;
    std::string text = {};
};

std::optional<HostAction> ReadHostAction(std::string_view token) {
    constexpr std::string_view kClipboardPrefix = "clipboard:";
    if (token == "close") return HostAction{HostAction::Kind::Close};
    if (token == "numlock:on" || token == "numlock:off")
        return HostAction{HostAction::Kind::NumLock, nullptr, token == "numlock:on"};
    if (token.starts_with(kClipboardPrefix))
        return HostAction{HostAction::Kind::Clipboard, nullptr, false,
                          std::string(token.substr(kClipboardPrefix.size()))};
    if (!token.starts_with(kKeyTokenPrefix)) return std::nullopt;
    token.remove_prefix(kKeyTokenPrefix.size());
    if (const QtKey* key = FindKey(token)) return HostAction{HostAction::Kind::Key, key};
    for (const TypedKey& key : AllTypedKeys())
        if (token == key.name)
            return HostAction{HostAction::Kind::TypedKey, nullptr, false, std::string(token)};
    return std::nullopt;
}

// A key of the key table as Qt's key with its modifiers and text, and as X
// names it: "Ctrl+", "Shift+" and "Alt+" chords of a letter or of Insert, F1,
// Space, Tab, Shift+Tab, or the one character that a key types.
struct TableKey {
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    QString x11;
};

TableKey TableKeyNamed(QString name) {
    TableKey key{0, Qt::NoModifier, {}, {}};
    for (const auto& [prefix, modifier, x11] : {std::tuple{"Ctrl+", Qt::ControlModifier, "ctrl+"},
                                                std::tuple{"Shift+", Qt::ShiftModifier, "shift+"},
                                                std::tuple{"Alt+", Qt::AltModifier, "alt+"}})
        if (name.size() > 1 && name.startsWith(prefix)) {
            name.remove(0, static_cast<int>(std::strlen(prefix)));
            key.modifiers |= modifier;
            key.x11 += x11;
        }
    if (name == "Insert") {
        key.key = Qt::Key_Insert;
        key.x11 += name;
    } else if (key.modifiers & (Qt::ControlModifier | Qt::AltModifier)) {
        key.key = Qt::Key_A + (name[0].unicode() - 'A');
        key.x11 += name.toLower();
    } else if (name == "F1" || name == "Space" || name == "Tab") {
        key.key = name == "F1" ? Qt::Key_F1 : name == "Tab" ? Qt::Key_Tab : Qt::Key_Space;
        if (key.modifiers & Qt::ShiftModifier) key.key = Qt::Key_Backtab;
        key.text = name == "Space" ? " " : name == "Tab" ? "\t" : "";
        key.x11 += name == "Space" ? "space" : name;
    } else {
        // X takes a Latin-1 character's keysym by its code point.
        const char16_t c = name[0].unicode();
        key.key = QKeySequence(name)[0].key();
        key.text = name;
        key.x11 = QString("U%1").arg(static_cast<int>(c), 4, 16, QChar('0'));
    }
    return key;
}

// Real key events through the X server: the keypad's keys by key code, so that
// Num Lock decides what they mean, as on a real keyboard.
class XTestKeyboard : public QObject {
  public:
    bool Start(std::string& error) {
        const QString keymap = Output({"-pke"}), modifiers = Output({"-pm"});
        if (keymap.isEmpty() || modifiers.isEmpty()) {
            error = "cannot read the keyboard map with xmodmap";
            return false;
        }
        for (const QString& line : keymap.split('\n')) {
            const QStringList words = line.simplified().split(' ');
            if (words.size() < 4 || words[0] != "keycode") continue;
            for (int i = 3; i < words.size(); ++i)
                if (!keyCodes.contains(words[i])) keyCodes[words[i]] = words[1];
        }
        // "mod2  Num_Lock (0x4d)": mod1 is the state's bit 3.
        for (const QString& line : modifiers.split('\n'))
            if (line.startsWith("mod") && line.contains("Num_Lock"))
                numLockMask = 1u << (line.mid(3, 1).toUInt() + 2);
        qApp->installEventFilter(this);
        return true;
    }

    // Sends `keysyms` and the sentinel, and waits for the sentinel to arrive,
    // or for `closed` to say that a key closed the window: the sentinel may
    // then reach the window late or never, as the window manager sees fit.
    bool Send(
        const QStringList& keysyms, std::string& error,
        const std::function<bool()>& closed = [] { return false; }) {
        // A sentinel still on its way from a window that closed must not
        // count for this call.
        if (pendingSentinel)
            static_cast<void>(QTest::qWaitFor([&] { return sentinels >= sentinelsSent; }, 200));
        sentinels = sentinelsSent;
        pendingSentinel = false;
        QStringList arguments{"key", "--delay", "0"};
        for (const QString& keysym : keysyms)
            arguments << (keysym.startsWith("KP_") ? keyCodes.value(keysym, keysym) : keysym);
        arguments << kSentinelKeysym;
        if (QProcess::execute("xdotool", arguments) != 0) {
            error = "xdotool failed: " + arguments.join(' ').toStdString();
            return false;
        }
        ++sentinelsSent;
        if (!QTest::qWaitFor([&] { return sentinels >= sentinelsSent || closed(); },
                             kKeyTimeoutMilliseconds)) {
            error = "the window never saw the keys " + arguments.join(' ').toStdString();
            return false;
        }
        pendingSentinel = sentinels < sentinelsSent;
        return true;
    }

    // Needs a window with the keyboard focus.
    bool SetNumLock(bool on, std::string& error) {
        if (sentinels == 0 && !Send({}, error)) return false; // learns Num Lock's state
        return NumLockOn() == on || Send({"Num_Lock"}, error);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != kSentinelKey) return false;
        if (event->type() == QEvent::KeyPress) {
            ++sentinels;
            sentinelState = key->nativeModifiers();
        }
        return true;
    }

  private:
    static QString Output(const QStringList& arguments) {
        QProcess xmodmap;
        xmodmap.start("xmodmap", arguments);
        if (!xmodmap.waitForFinished() || xmodmap.exitCode() != 0) return {};
        return QString::fromLatin1(xmodmap.readAllStandardOutput());
    }

    bool NumLockOn() const { return (sentinelState & numLockMask) != 0; }

    QHash<QString, QString> keyCodes;
    quint32 numLockMask = 0;
    quint32 sentinelState = 0; // the modifier state the last sentinel came with
    int sentinels = 0;         // sentinels seen
    int sentinelsSent = 0;
    bool pendingSentinel = false; // the last call ended with its sentinel still out
};

// One window from start to end, and what it reported on the way: the bell,
// warning boxes, the About box (each answered with a click on its OK, as a
// user would) and the window's closing, in kalvo-cli's event lines.
class QtSession : public QObject, public HostSession {
  public:
    explicit QtSession(XTestKeyboard* xtest) : xtest(xtest) {}
    ~QtSession() override { qApp->removeEventFilter(this); }

    std::optional<int> ReadHostToken(std::string_view token) override {
        auto action = ReadHostAction(token);
        if (!action) return std::nullopt;
        actions.push_back(std::move(*action));
        return static_cast<int>(actions.size() - 1);
    }

    bool Start(std::string& startError) override {
        connect(&window, &KalvoWindow::beeped, this,
                [this](unsigned frequency, unsigned milliseconds) {
                    events += FormatBeep(frequency, milliseconds);
                });
        qApp->installEventFilter(this);
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window)) error = "the window never became active";
        // Every run starts with Num Lock on.
        if (xtest && error.empty()) xtest->SetNumLock(true, error);
        startError = error;
        return error.empty();
    }

    bool Running() override { return !closed; }

    void Click(const KeyPress& press) override {
        QTest::mouseClick(window.Button(press.code), Qt::LeftButton);
    }
    void SendCode(const KeyPress& press) override { window.RunCommand(press.code); }
    void PressHostKey(const KeyPress& press) override { Act(actions[press.code]); }

    // Qt delivers every event of a step before the step returns.
    std::string Settle(std::string& settleError) override {
        if (!error.empty()) settleError = error;
        return std::exchange(events, {});
    }

    FieldTexts Fields() override {
        FieldTexts fields;
        for (int field = ID_FIELD_X; field <= ID_FIELD_BASE; ++field)
            fields.Set(field, window.Field(field)->text().toStdString());
        return fields;
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Show:
            if (auto* box = qobject_cast<QMessageBox*>(watched)) {
                events += FormatWarning(box->text().toStdString());
                Answer(box->button(QMessageBox::Ok));
            } else if (auto* about = qobject_cast<AboutBox*>(watched)) {
                events += FormatAbout();
                Answer(about->OkButton());
            }
            break;
        case QEvent::Close:
            if (watched == &window) {
                events += FormatClose();
                closed = true;
            }
            break;
        default:
            break;
        }
        return false;
    }

  private:
    // Clicks OK once the box's own event loop runs.
    void Answer(QAbstractButton* ok) {
        QTimer::singleShot(0, ok, [ok] { QTest::mouseClick(ok, Qt::LeftButton); });
    }

    void Act(const HostAction& action) {
        switch (action.kind) {
        case HostAction::Kind::Close: {
            // As the window system asks when the frame's close button is pressed.
            QCloseEvent close;
            QCoreApplication::sendEvent(window.windowHandle(), &close);
            break;
        }
        case HostAction::Kind::Clipboard:
            QGuiApplication::clipboard()->setText(QString::fromStdString(action.text));
            break;
        case HostAction::Kind::NumLock:
            if (xtest) xtest->SetNumLock(action.on, error);
            numLock = action.on;
            break;
        case HostAction::Kind::TypedKey: {
            const TableKey key = TableKeyNamed(QString::fromStdString(action.text));
            if (xtest) {
                xtest->Send({key.x11}, error, [this] { return closed; });
            } else {
                QWidget* focused = QApplication::focusWidget();
                QKeyEvent press(QEvent::KeyPress, key.key, key.modifiers, key.text);
                QKeyEvent release(QEvent::KeyRelease, key.key, key.modifiers, key.text);
                QApplication::sendEvent(focused ? focused : &window, &press);
                QApplication::sendEvent(focused ? focused : &window, &release);
            }
            break;
        }
        case HostAction::Kind::Key:
            if (xtest) {
                xtest->Send({action.key->x11}, error, [this] { return closed; });
            } else {
                const bool navigation = !numLock && action.key->numLockOffKey != 0;
                QWidget* focused = QApplication::focusWidget();
                QTest::keyClick(
                    focused ? focused : &window,
                    static_cast<Qt::Key>(navigation ? action.key->numLockOffKey : action.key->key),
                    action.key->modifiers);
            }
            break;
        }
    }

    KalvoWindow window;
    XTestKeyboard* xtest;
    std::vector<HostAction> actions; // the host tokens' actions, by ReadHostToken's values
    std::string events;
    std::string error;
    bool closed = false;
    bool numLock = true; // the keypad types digits unless a script turns Num Lock off
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    constexpr std::string_view kProgram = "kalvo-qt-driver";
    DriverOptions options;
    if (!ReadDriverOptions(kProgram, Utf8Arguments(argc, argv), {{"--xtest", false}}, options)) {
        PrintDriverUsage(kProgram, "[--xtest]");
        return 2;
    }
    XTestKeyboard keyboard;
    XTestKeyboard* xtest = nullptr;
    if (options.host.contains("--xtest")) {
        std::string error;
        if (QGuiApplication::platformName() != "xcb" || !keyboard.Start(error)) {
            std::fputs(
                ("kalvo-qt-driver: --xtest needs the xcb platform and xmodmap " + error + "\n")
                    .c_str(),
                stderr);
            return 2;
        }
        xtest = &keyboard;
    }
    const SessionWay window{"through the window",
                            [xtest] { return std::make_unique<QtSession>(xtest); }};
    return RunDriver(kProgram, options, {window});
}
