/*
 * Sets a black background on the X11 window behind an SDL window, leaving other windows alone.
 */
#include "media/sdl/x11_background.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace zensora {

void UseBlackX11Background(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL checks this version before filling in the structure, so it must be set first.
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    ::Display* display = info.info.x11.display;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, info.info.x11.window, &attributes) == 0)
        return;
    XSetWindowBackground(display, info.info.x11.window, BlackPixelOfScreen(attributes.screen));
    // Xlib buffers requests; this sends it now.
    XFlush(display);
}

}  // namespace zensora
