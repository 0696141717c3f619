#include "media/sdl/x11_events.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>

namespace zensora {

namespace {

::Display* X11Display(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11) {
        return nullptr;
    }
    return info.info.x11.display;
}

// Whether the connection has something to read within `timeoutMs` (0: now).
bool Readable(::Display* display, int timeoutMs) {
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    return poll(&connection, 1, timeoutMs) > 0;
}

}  // namespace

std::optional<bool> X11InputWaiting(SDL_Window* window) {
    ::Display* display = X11Display(window);
    if (display == nullptr)
        return std::nullopt;
    // What Xlib already read (waiting for a reply reads the events before it) costs no call.
    // No flush: XFlush reads the connection twice over, and SDL flushes its own requests.
    return XEventsQueued(display, QueuedAlready) > 0 || Readable(display, 0);
}

bool X11WaitForInput(SDL_Window* window, std::chrono::milliseconds timeout) {
    ::Display* display = X11Display(window);
    if (display == nullptr)
        return false;
    if (XEventsQueued(display, QueuedAlready) == 0)
        Readable(display, static_cast<int>(timeout.count()));
    return true;
}

}  // namespace zensora
