// The keypad window: fields, labels and buttons placed from the shared keypad
// layout, clicks and keys turned into command codes, and what the engine's
// host operations show.
#pragma once

#include "DialogUnits.h"
#include "KeyBindings.h"
#include "KeypadLayout.h"
#include "kalvo/Commands.h"

#include <QFont>
#include <QWidget>

#include <array>

class KeyHelpDialog;
class QLabel;
class QLineEdit;
class QPushButton;

class KalvoWindow : public QWidget {
    Q_OBJECT

  public:
    // Builds the window in the application's font, at the template's size and
    // no smaller, and starts the calculator, so that the fields show their
    // first texts before the window is shown. Ctrl+Q closes it, as "exit".
    // Takes the keyboard map for itself while it lives.
    KalvoWindow();
    ~KalvoWindow() override;

    // The button of a primary code, or null.
    QPushButton* Button(int code) const;
    // The field with identifier ID_FIELD_X to ID_FIELD_BASE, or null.
    QLineEdit* Field(int field) const;
    // The shifted captions and the four stack labels, in the layout's order.
    const std::array<QLabel*, kShiftedCaptionCount>& ShiftedCaptions() const {
        return shiftedCaptions;
    }
    const std::array<QLabel*, 4>& StackLabels() const { return stackLabels; }

    // How many times the template's size the layout is drawn at now.
    double Scale() const;

    // Runs `code` as a posted command runs: dispatched with what it posts.
    void RunCommand(int code);

    // The host operations' side of the window.
    void ShowFieldText(int field, const char* text);
    void Beep(unsigned frequency, unsigned milliseconds);

    // Puts X's text, without its padding, on the clipboard.
    void CopyX();
    // Types the clipboard's number through its keys; beeps and changes nothing
    // when the text is not one number the entry can take now.
    void PasteNumber();
    // Opens the key help beside the window; the window takes no keys until
    // it is closed.
    void ShowKeyHelp();
    // The open key help, or null.
    KeyHelpDialog* KeyHelpShown() const { return keyHelp; }

  signals:
    // Sounded: the platform's bell, which has no frequency or duration.
    void beeped(unsigned frequency, unsigned milliseconds);

  protected:
    // The keyboard map, applied to every key meant for this window before the
    // focused widget sees it, as an accelerator table is.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // Acts on a key of the key table; false for a key left to the widgets.
    bool ActOnTypedKey(const TypedKey& key);

    KeyHelpDialog* keyHelp = nullptr;

    // Every widget placed at `scale` times the template's size, in a font as
    // many times the application's, the layout's top-left corner at `origin`.
    void PlaceAtScale(double scale, QPoint origin);

    const QFont baseFont;
    const DialogBaseUnits units; // of baseFont
    QSize templateSize;          // the smallest client size, at scale 1
    std::array<QPushButton*, kButtonCount> buttons{};
    std::array<QLineEdit*, 7> fields{};
    std::array<QLabel*, kShiftedCaptionCount> shiftedCaptions{};
    std::array<QLabel*, 4> stackLabels{};
};
