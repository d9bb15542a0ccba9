// kalvo: the calculator's keypad window on Qt; ends with 0 once it is closed.
#include "KalvoWindow.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName("kalvo"); // the Wayland application id: kalvo.desktop
    KalvoWindow window;
    window.show();
    return application.exec();
}
