// The sdl back-end's window: an SDL2 window with an OpenGL compatibility-profile context.
#include "host/host.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>
#include <SDL2/SDL_syswm.h>
#include <algorithm>
#include <cstdio>

static SDL_Window *hostn_window = nullptr;
static SDL_GLContext hostn_context = nullptr;

int hostn_create_window(const char *title, int width, int height)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL video start-up failed: %s\n", SDL_GetError());
        return 0;
    }
    // The renderer relies on fixed-function state: never ask for a core profile.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // 24 bits of depth beside 8 of stencil, the format of the Z buffers the display makes: frames
    // drawn in the window test depth as those drawn off-screen, and one's Z picture copies into
    // the other's.
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    if (host_env_int("DEEPFIELD_WINDOWED", 0) == 0)
        flags |= SDL_WINDOW_FULLSCREEN;
    hostn_window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                    height, flags);
    if (!hostn_window) {
        std::fprintf(stderr, "SDL window creation failed: %s\n", SDL_GetError());
        return 0;
    }
    hostn_context = SDL_GL_CreateContext(hostn_window);
    if (!hostn_context) {
        std::fprintf(stderr, "OpenGL context creation failed: %s\n", SDL_GetError());
        SDL_DestroyWindow(hostn_window);
        hostn_window = nullptr;
        return 0;
    }
    SDL_GL_SetSwapInterval(0);
    return 1;
}

void hostn_destroy_window()
{
    if (hostn_context) {
        SDL_GL_DeleteContext(hostn_context);
        hostn_context = nullptr;
    }
    if (hostn_window) {
        SDL_DestroyWindow(hostn_window);
        hostn_window = nullptr;
    }
}

void hostn_pump_events()
{
    if (!hostn_window)
        return;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        if (ev.type == SDL_QUIT ||
            (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_CLOSE))
            host_post_message(HOST_WM_CLOSE, 0, 0);
        else if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_EXPOSED)
            host_post_message(HOST_WM_PAINT, 0, 0);
        else if (ev.type == SDL_MOUSEWHEEL)
            hostn_input_wheel(ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y
                                                                           : ev.wheel.y);
    }
}

void hostn_show_cursor(int show)
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

// Before the display layer owns the picture, a frame is just shown as it stands.
int hostn_present_frame()
{
    if (!hostn_window)
        return 1;
    SDL_GL_SwapWindow(hostn_window);
    return 0;
}

SDL_Window *hostn_sdl_window()
{
    return hostn_window;
}

namespace {

struct HostnPlace {
    int x, y, width, height;
};

#if defined(SDL_VIDEO_DRIVER_X11)
// The window as the X server has it: its place on the root window and its size. SDL reports the
// mode's size for a full-screen window whether or not anything carried the request out.
bool hostn_x11_place(HostnPlace *place, bool *manager)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(hostn_window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    Display *display = info.info.x11.display;
    XSync(display, False);
    XWindowAttributes attrs;
    Window child;
    if (!XGetWindowAttributes(display, info.info.x11.window, &attrs) ||
        !XTranslateCoordinates(display, info.info.x11.window, attrs.root, 0, 0, &place->x,
                               &place->y, &child))
        return false;
    place->width = attrs.width;
    place->height = attrs.height;
    // An EWMH window manager names its check window on the root; without one nobody carries out
    // a full-screen request.
    *manager = false;
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char *data = nullptr;
    if (check != None &&
        XGetWindowProperty(display, attrs.root, check, 0, 1, False, XA_WINDOW, &type, &format,
                           &items, &after, &data) == Success) {
        *manager = type == XA_WINDOW && items == 1;
        if (data)
            XFree(data);
    }
    return true;
}
#else
bool hostn_x11_place(HostnPlace *, bool *)
{
    return false;
}
#endif

bool hostn_same_place(const HostnPlace &a, const HostnPlace &b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Waits up to ms for the window to stand at want, reading where it stands into have.
bool hostn_wait_for_place(const HostnPlace &want, HostnPlace *have, bool *manager, Uint32 ms)
{
    Uint32 start = SDL_GetTicks();
    for (;;) {
        if (!hostn_x11_place(have, manager))
            return false;
        if (hostn_same_place(*have, want) || SDL_GetTicks() - start >= ms)
            return hostn_same_place(*have, want);
        SDL_PumpEvents();
        SDL_Delay(10);
    }
}

} // namespace

// After a full-screen request: the window must cover the display at the mode's size, or the game
// draws a picture nobody sees whole. A window manager carries the request out (given a moment);
// where none runs, or it refuses, the window leaves SDL's full screen and takes the display itself,
// borderless, placed and sized here, so what the game draws is what the screen shows. Where the
// window system cannot be asked, SDL's word stands.
void hostn_window_cover_display(int width, int height)
{
    if (!hostn_window)
        return;
    SDL_Rect bounds = {0, 0, width, height};
    SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(hostn_window), &bounds);
    // The display keeps a larger desktop where the mode could not be set: the picture in its middle.
    HostnPlace want = {bounds.x + std::max(0, (bounds.w - width) / 2),
                       bounds.y + std::max(0, (bounds.h - height) / 2), width, height};
    HostnPlace have;
    bool manager = false;
    if (!hostn_x11_place(&have, &manager))
        return;
    if (hostn_same_place(have, want) ||
        (manager && hostn_wait_for_place(want, &have, &manager, 2000)))
        return;
    SDL_SetWindowFullscreen(hostn_window, 0);
    SDL_SetWindowBordered(hostn_window, SDL_FALSE);
    SDL_SetWindowSize(hostn_window, width, height);
    SDL_SetWindowPosition(hostn_window, want.x, want.y);
    SDL_RaiseWindow(hostn_window);
    // With nobody to hand out the keyboard, the window takes it.
    if (!manager)
        SDL_SetWindowInputFocus(hostn_window);
    if (!hostn_wait_for_place(want, &have, &manager, manager ? 2000 : 0))
        std::fprintf(stderr,
                     "The window stands at %dx%d+%d+%d, not %dx%d+%d+%d: the picture is scaled to it\n",
                     have.width, have.height, have.x, have.y, want.width, want.height, want.x,
                     want.y);
    SDL_PumpEvents();
}
