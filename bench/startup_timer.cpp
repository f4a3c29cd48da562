// Times a program's start-up on an X server from outside, as a user waits for it: from starting
// the process until its first top-level window is mapped, painted and the event loop is ready
// for the user. Once the window is mapped, it asks the window to close, as a window manager
// does; the program handles that request in its event loop after the expose that the map
// caused, which paints the window, so the window's unmapping marks the end. Prints the time in
// ns, and fails unless the program then ends normally. The program needs nothing of its own for
// this: the shipped build is timed.
//   startup_timer PROGRAM [ARGUMENTS...]
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

extern char **environ;

namespace {

constexpr int timeoutMs = 30'000;

std::int64_t now()
{
    timespec time {};
    clock_gettime(CLOCK_MONOTONIC, &time);
    return std::int64_t(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie
        = xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

void askToClose(
    xcb_connection_t *connection, xcb_window_t window, xcb_atom_t protocols, xcb_atom_t deleteAtom)
{
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = protocols;
    message.data.data32[0] = deleteAtom;
    message.data.data32[1] = XCB_CURRENT_TIME;
    // No event mask: the message goes to the client that made the window.
    xcb_send_event(
        connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
}

int fail(pid_t child, const char *why)
{
    std::fprintf(stderr, "startup_timer: %s\n", why);
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: startup_timer PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    // A busy X server now and then refuses a connection; the clock has not started yet.
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    for (int attempt = 1; xcb_connection_has_error(connection) && attempt < 50; ++attempt) {
        xcb_disconnect(connection);
        poll(nullptr, 0, 100);
        connection = xcb_connect(nullptr, nullptr);
    }
    if (xcb_connection_has_error(connection))
        return fail(0, "cannot connect to the X server");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t protocols = atom(connection, "WM_PROTOCOLS");
    const xcb_atom_t deleteAtom = atom(connection, "WM_DELETE_WINDOW");
    // Maps and unmaps of top-level windows.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    // The selection is in effect before the program starts.
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));

    const std::int64_t start = now();
    pid_t child = 0;
    if (posix_spawnp(&child, argv[1], nullptr, nullptr, argv + 1, environ) != 0)
        return fail(0, "cannot start the program");

    xcb_window_t window = XCB_WINDOW_NONE;
    bool closed = false;
    pollfd descriptor {xcb_get_file_descriptor(connection), POLLIN, 0};
    while (!closed) {
        std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(
            xcb_poll_for_event(connection), &std::free);
        if (!event) {
            if (xcb_connection_has_error(connection))
                return fail(child, "lost the X server");
            if (waitpid(child, nullptr, WNOHANG) == child)
                return fail(0, "the program ended before its window was shown");
            if (now() - start > std::int64_t(timeoutMs) * 1'000'000)
                return fail(child, "no window was shown in time");
            poll(&descriptor, 1, 100);
            continue;
        }
        const std::uint8_t type = event->response_type & 0x7f;
        if (type == XCB_MAP_NOTIFY && window == XCB_WINDOW_NONE) {
            const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event.get());
            if (map->event == root && !map->override_redirect) {
                window = map->window;
                askToClose(connection, window, protocols, deleteAtom);
            }
        } else if (type == XCB_UNMAP_NOTIFY) {
            const auto *unmap = reinterpret_cast<xcb_unmap_notify_event_t *>(event.get());
            closed = unmap->event == root && unmap->window == window;
        }
    }
    const std::int64_t elapsed = now() - start;

    xcb_disconnect(connection);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return fail(0, "the program did not end normally once its window was closed");
    std::printf("%lld\n", static_cast<long long>(elapsed));
    return 0;
}
