// kalvo: the calculator's keypad window on Qt; ends with 0 once it is closed.
#include "CommandLine.h"
#include "KalvoWindow.h"

#include <QApplication>

namespace {

constexpr const char* kUsage =
    "usage: kalvo [OPTION]\n"
    "Opens the Kalvo calculator, a Reverse Polish Notation scientific calculator,\n"
    "in a window.\n"
    "\n"
    "  -h, --help  print this help and exit\n"
    "  --version   print the version and exit\n"
    "\n"
    "Qt reads its settings from the environment: QT_QPA_PLATFORM chooses the\n"
    "platform (xcb, wayland), QT_SCALE_FACTOR scales the window.\n"
    "Exit status: 0 once the window is closed; 2 a bad option.\n";

} // namespace

int main(int argc, char** argv) {
    // Before Qt starts, so that the help and version need no display. Qt's own
    // command-line options are not taken: its environment variables do the same.
    int status = 0;
    if (!ReadPlainCommandLine("kalvo", kUsage, {argv + 1, argv + argc}, status)) return status;
    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName("kalvo"); // the Wayland application id: kalvo.desktop
    KalvoWindow window;
    window.show();
    return application.exec();
}
