// Starts a program and times it to its first top-level window mapped, from the
// X server's own notification rather than by polling, so that the figure is
// the program's and not the poller's: the root window's MapNotify events are
// selected before the program starts. Prints "MILLISECONDS PID WINDOW-ID" once
// the window is mapped, closes its output, and ends when the program ends,
// with its status.
//
//   map-timer COMMAND [ARGUMENT...]      (on DISPLAY; gives up after 20 s)
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>

extern char** environ;

namespace {

constexpr int kTimeoutMilliseconds = 20000;

double Milliseconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: map-timer COMMAND [ARGUMENT...]\n", stderr);
        return 2;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fputs("map-timer: cannot open the display\n", stderr);
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Checked, so that the selection is in force before the program starts.
    if (xcb_generic_error_t* error = xcb_request_check(
            connection,
            xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &mask))) {
        std::free(error);
        std::fputs("map-timer: cannot watch the root window\n", stderr);
        return 1;
    }

    const double start = Milliseconds();
    pid_t pid;
    if (posix_spawnp(&pid, argv[1], nullptr, nullptr, argv + 1, environ) != 0) {
        std::fprintf(stderr, "map-timer: cannot start %s\n", argv[1]);
        return 1;
    }
    pollfd display{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (Milliseconds() - start < kTimeoutMilliseconds) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const double now = Milliseconds();
            const bool mapped = (event->response_type & 0x7F) == XCB_MAP_NOTIFY;
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            const bool topLevel = mapped && map->event == root && !map->override_redirect;
            const xcb_window_t window = map->window;
            std::free(event);
            if (topLevel) {
                std::printf("%.1f %d %u\n", now - start, static_cast<int>(pid), window);
                std::fclose(stdout);
                xcb_disconnect(connection);
                int status = 0;
                waitpid(pid, &status, 0);
                return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
            }
        }
        if (xcb_connection_has_error(connection)) break;
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "map-timer: %s ended without a window\n", argv[1]);
            return 1;
        }
        poll(&display, 1, 50);
    }
    std::fprintf(stderr, "map-timer: no window from %s\n", argv[1]);
    return 1;
}
