/*
 * Asks the X server where the pointer is in a window and moves it there, using SDL only to get the
 * display connection and window id. Both calls fetch these afresh and give up on a null or non-X11
 * window.
 */
#include "media/sdl/x11_pointer.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace zensora {

namespace {

std::optional<SDL_SysWMinfo> X11Info(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo reads the version from the struct, so it must be filled in before the
    // call.
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11) {
        return std::nullopt;
    }
    return info;
}

}  // namespace

std::optional<Point> X11PointerInWindow(SDL_Window* window) {
    const std::optional<SDL_SysWMinfo> info = X11Info(window);
    if (!info)
        return std::nullopt;
    ::Window root = 0;
    ::Window child = 0;
    int rootX = 0;
    int rootY = 0;
    int windowX = 0;
    int windowY = 0;
    unsigned int buttons = 0;
    if (XQueryPointer(info->info.x11.display, info->info.x11.window, &root, &child, &rootX, &rootY,
                      &windowX, &windowY, &buttons) == False) {
        return std::nullopt;
    }
    return Point{windowX, windowY};
}

bool X11WarpPointerInWindow(SDL_Window* window, Point at) {
    const std::optional<SDL_SysWMinfo> info = X11Info(window);
    if (!info)
        return false;
    ::Display* display = info->info.x11.display;
    XWarpPointer(display, None, info->info.x11.window, 0, 0, 0, 0, at.x, at.y);
    // Xlib only queues the warp; the flush sends it now instead of with some later request.
    XFlush(display);
    return true;
}

}  // namespace zensora
