// kalvo: the calculator's keypad window on Qt; ends with 0 once it is closed.
// Its memory lives in the state file; --fresh starts afresh instead of reading it.
#include "CommandLine.h"
#include "EndingSignals.h"
#include "KalvoWindow.h"
#include "StateFile.h"

#include <QApplication>

#include <string>
#include <vector>

namespace {

constexpr const char* kUsage =
    "usage: kalvo [OPTION]\n"
    "Opens the Kalvo calculator, a Reverse Polish Notation scientific calculator,\n"
    "in a window.\n"
    "\n"
    "  --fresh     start afresh: the memory of earlier runs is not read (and is\n"
    "              replaced)\n"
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
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const bool fresh = std::erase(arguments, "--fresh") > 0;
    int status = 0;
    if (!ReadPlainCommandLine("kalvo", kUsage, arguments, status)) return status;
    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName("kalvo"); // the Wayland application id: kalvo.desktop
    KalvoWindow window;
    window.KeepMemory(DefaultStateFile(), fresh);
    QuitOnEndingSignals(&application);
    window.show();
    status = application.exec();
    window.WriteMemory(); // also when a signal ended the loop with the window open
    return status;
}
