/*
 * Asks the X server for the pointer through the window's own X11 connection, a round trip on each
 * call. Only the root coordinates are used; the other outputs are there because XQueryPointer
 * requires them.
 */
#include "media/sdl/x11_pointer.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace zensora {

std::optional<Point> X11PointerOnDesktop(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11) {
        return std::nullopt;
    }
    ::Display* display = info.info.x11.display;
    ::Window root = 0;
    ::Window child = 0;
    int rootX = 0;
    int rootY = 0;
    int windowX = 0;
    int windowY = 0;
    unsigned int buttons = 0;
    // False means the pointer is on another X screen than this window.
    if (XQueryPointer(display, info.info.x11.window, &root, &child, &rootX, &rootY, &windowX,
                      &windowY, &buttons) == False) {
        return std::nullopt;
    }
    return Point{rootX, rootY};
}

}  // namespace zensora
