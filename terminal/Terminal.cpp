#include "Terminal.h"

#include <curses.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace {

// SGR mouse reporting of presses and releases (1000 with 1006), and bracketed
// paste (2004). curses knows only the X10 mouse format for screen and tmux, so
// the program switches these on and off itself.
constexpr std::string_view kModesOn = "\x1b[?1000h\x1b[?1006h\x1b[?2004h";
constexpr std::string_view kModesOff = "\x1b[?2004l\x1b[?1006l\x1b[?1000l";

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

volatile sig_atomic_t quitSignal = 0;
volatile sig_atomic_t resizePending = 0;
volatile sig_atomic_t stopPending = 0;
int wakePipe[2] = {-1, -1};
bool screenOpen = false;

// Only flags and a byte into the pipe: everything else runs on the main path.
void OnSignal(int signal) {
    const int saved = errno;
    if (signal == SIGWINCH)
        resizePending = 1;
    else if (signal == SIGTSTP)
        stopPending = 1;
    else if (quitSignal == 0)
        quitSignal = signal;
    const char byte = 0;
    [[maybe_unused]] ssize_t written = write(wakePipe[1], &byte, 1);
    errno = saved;
}

void Catch(int signal) {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr); // no SA_RESTART: a read or poll returns at once
}

void DrainPipe() {
    char bytes[64];
    while (read(wakePipe[0], bytes, sizeof bytes) > 0) {}
}

// A capability's string, or "" when the terminal has none.
std::string_view Capability(const char* name) {
    const char* value = tigetstr(name);
    return value == nullptr || value == reinterpret_cast<char*>(-1) ? "" : value;
}

// Tells curses the terminal's new size. The terminal may show again what a
// smaller size cut off, which curses takes for blank: the next update
// repaints every cell.
void TakeNewSize() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
        resize_term(size.ws_row, size.ws_col);
    clearok(curscr, TRUE);
}

// The modes that curses does not set: ours, and the keypad's transmit mode,
// whose keys the program reads itself, byte by byte.
void ModesOn() {
    WriteToTerminal(std::string(Capability("smkx")) + std::string(kModesOn));
}

void ModesOff() {
    WriteToTerminal(std::string(kModesOff) + std::string(Capability("rmkx")));
}

// On SIGTSTP: the terminal as before the program, stopped, and set up again
// once continued. SIGSTOP stops it even where SIGTSTP's default would be
// dropped (a process group without job control, such as a pane's shell).
void Stop() {
    ModesOff();
    curs_set(1);
    endwin();
    raise(SIGSTOP);
    refresh();
    curs_set(0);
    ModesOn();
    TakeNewSize();
}

} // namespace

TerminalOpening OpenTerminal() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return TerminalOpening::NotATerminal;
    if (pipe(wakePipe) != 0) return TerminalOpening::NotATerminal;
    for (int end : wakePipe)
        fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);
    // Caught before curses starts, so that it installs no handler of its own:
    // it leaves alone only a SIGTSTP that is not at its default, and would
    // otherwise ignore SIGTSTP during every screen update and put back what
    // it found at the start, dropping a stop that comes meanwhile.
    for (int signal : kEndingSignals)
        Catch(signal);
    Catch(SIGWINCH);
    Catch(SIGTSTP);
    signal(SIGPIPE, SIG_IGN);
    // The terminal's description is read once, by newterm, which unlike
    // initscr returns on an unknown type instead of ending the program.
    SCREEN* const screen = newterm(nullptr, stdout, stdin);
    if (screen == nullptr) return TerminalOpening::UnknownType;
    if (Capability("cup").empty()) {
        delscreen(screen);
        return TerminalOpening::NoCursorAddressing;
    }
    screenOpen = true;
    raw(); // Ctrl+C, Ctrl+D and Ctrl+Z reach the program as keys
    noecho();
    nonl();
    curs_set(0);
    // Until the screen has once been left and resumed, curses writes out what
    // it has after every cursor move: the first screen would take some fifty
    // writes. Leaving it before anything is drawn makes it one: the first
    // update resumes the screen, clears it and draws it, knowing it blank, so
    // that only the keypad's text is written.
    endwin();
    ModesOn();
    return TerminalOpening::Opened;
}

void CloseTerminal() {
    if (!screenOpen) return;
    screenOpen = false;
    ModesOff();
    curs_set(1);
    endwin();
}

void EndAsSignalled() {
    const int signal = quitSignal;
    if (signal == 0 || signal == SIGINT) return; // Ctrl+C's signal ends as the key does
    ::signal(signal, SIG_DFL);
    raise(signal);
}

InputWait WaitForInput(int timeoutMs) {
    for (;;) {
        if (quitSignal != 0) return InputWait::Quit;
        if (stopPending != 0) {
            stopPending = 0;
            Stop();
            return InputWait::Resized;
        }
        if (resizePending != 0) {
            resizePending = 0;
            TakeNewSize();
            return InputWait::Resized;
        }
        // Bytes that curses read ahead while matching a key sequence.
        nodelay(stdscr, TRUE);
        const int c = getch();
        nodelay(stdscr, FALSE);
        if (c != ERR) {
            ungetch(c);
            return InputWait::Ready;
        }
        pollfd waits[2] = {{STDIN_FILENO, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
        const int ready = poll(waits, 2, timeoutMs);
        if (ready < 0) {
            if (errno == EINTR) continue;
            return InputWait::Gone;
        }
        if (ready == 0) return InputWait::TimedOut;
        if (waits[1].revents != 0) DrainPipe();
        if ((waits[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) == 0) continue;
        nodelay(stdscr, TRUE);
        const int next = getch();
        nodelay(stdscr, FALSE);
        if (next == ERR) return InputWait::Gone; // readable, yet nothing: end of input
        ungetch(next);
        return InputWait::Ready;
    }
}

void WriteToTerminal(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}
