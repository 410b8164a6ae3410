// The program's one window and its message queue, with the Win32 close -> destroy -> quit sequence.
#include "host/host.h"

#include <deque>
#include <string>

// This is the procedure given to host_register_class; while it is null, every message goes to
// host_def_window_proc.
static HostWndProc host_wnd_proc = nullptr;
// Posted messages wait here in order until host_peek_message takes them. Sent messages never enter
// the queue.
static std::deque<HostMsg> host_queue;
static bool host_window_alive = false;
static std::string host_title;

int host_register_class(const char *class_name, HostWndProc proc)
{
    (void)class_name;
    host_wnd_proc = proc;
    return proc != nullptr;
}

int host_create_window(const char *title, int width, int height)
{
    // The window counts as alive only once the native window exists. It then gets the creation
    // message synchronously, before this returns.
    if (!hostn_create_window(title, width, height))
        return 0;
    host_window_alive = true;
    host_title = title;
    host_send_message(HOST_WM_CREATE, 0, 0);
    return 1;
}

int host_window_exists()
{
    return host_window_alive;
}

const char *host_window_title()
{
    return host_title.c_str();
}

void host_destroy_window()
{
    if (!host_window_alive)
        return;
    // The flag is cleared before the destroy message, so a second host_destroy_window made from
    // inside the procedure returns at once.
    host_window_alive = false;
    host_send_message(HOST_WM_DESTROY, 0, 0);
    hostn_destroy_window();
}

int host_peek_message(HostMsg *msg)
{
    // Native events are pumped on every peek, so they queue behind messages that were already
    // posted.
    hostn_pump_events();
    if (host_queue.empty())
        return 0;
    *msg = host_queue.front();
    host_queue.pop_front();
    return 1;
}

void host_dispatch_message(const HostMsg *msg)
{
    // The quit message never reaches the procedure. The caller sees it from the peek and ends its
    // loop.
    if (msg->message == HOST_WM_QUIT)
        return;
    host_send_message(msg->message, msg->wparam, msg->lparam);
}

int64_t host_send_message(uint32_t message, uint64_t wparam, int64_t lparam)
{
    if (host_wnd_proc)
        return host_wnd_proc(message, wparam, lparam);
    return host_def_window_proc(message, wparam, lparam);
}

int64_t host_def_window_proc(uint32_t message, uint64_t wparam, int64_t lparam)
{
    (void)wparam;
    (void)lparam;
    // By default the close message destroys the window, which sends the destroy message. A
    // procedure that posts quit on destroy completes the close, destroy, quit sequence.
    if (message == HOST_WM_CLOSE)
        host_destroy_window();
    return 0;
}

void host_post_message(uint32_t message, uint64_t wparam, int64_t lparam)
{
    host_queue.push_back(HostMsg{message, wparam, lparam});
}

void host_post_quit_message(int exit_code)
{
    // The exit code travels in wparam.
    host_post_message(HOST_WM_QUIT, static_cast<uint64_t>(exit_code), 0);
}

void host_show_cursor(int show)
{
    hostn_show_cursor(show);
}

int host_present_frame()
{
    return hostn_present_frame();
}
