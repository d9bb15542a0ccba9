// kalvo: the calculator's keypad window on Qt; ends with 0 once it is closed.
// Its memory lives in the state file; --fresh starts afresh instead of reading it.
#include "EndingSignals.h"
#include "KalvoWindow.h"
#include "StateFile.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName("kalvo"); // the Wayland application id: kalvo.desktop
    KalvoWindow window;
    window.KeepMemory(DefaultStateFile(), application.arguments().contains("--fresh"));
    QuitOnEndingSignals(&application);
    window.show();
    const int status = application.exec();
    window.WriteMemory(); // also when a signal ended the loop with the window open
    return status;
}
