// The sdl back-end's window: an SDL2 window with an OpenGL compatibility-profile context.
#include "host/host.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>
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
