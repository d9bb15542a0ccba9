// The engine's host operations, on the keypad window. HostPostCommand is the
// host kit's queue.
#include "AboutBox.h"
#include "KalvoWindow.h"
#include "KeypadLayout.h"
#include "kalvo/Host.h"

#include <QMessageBox>

namespace {

KalvoWindow* AsWindow(HostWindow window) {
    return static_cast<KalvoWindow*>(window);
}

} // namespace

void HostSetFieldText(HostWindow window, int field, const char* text) {
    AsWindow(window)->ShowFieldText(field, text);
}

void HostShowWarning(HostWindow window, const char* text) {
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(kKeypadLayout.title),
                    QString::fromUtf8(text), QMessageBox::Ok, AsWindow(window));
    box.setFont(AsWindow(window)->font()); // as large as the keypad is drawn now
    box.exec();
}

// The platform's bell: a frequency and a duration cannot be asked of it.
void HostBeep(HostWindow window, unsigned frequency, unsigned milliseconds) {
    AsWindow(window)->Beep(frequency, milliseconds);
}

void HostOpenAbout(HostWindow window) {
    AboutBox box(AsWindow(window));
    box.exec();
}

void HostCloseWindow(HostWindow window) {
    AsWindow(window)->close();
}
