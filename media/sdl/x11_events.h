#pragma once
// Whether the X server has sent the game's window anything not yet taken, asked of Xlib and
// the connection directly: a cheap test that lets a pass skip SDL's whole event pump when
// nothing can have arrived, and a wait that ends at the first thing the server sends.
#include <chrono>
#include <optional>

struct SDL_Window;

namespace zensora {

// True when Xlib holds events not yet taken or the connection has something to read;
// nothing when the window is not an X11 one.
std::optional<bool> X11InputWaiting(SDL_Window* window);

// Waits until the connection has something to read or the time is up; false (at once) when
// the window is not an X11 one.
bool X11WaitForInput(SDL_Window* window, std::chrono::milliseconds timeout);

}  // namespace zensora
