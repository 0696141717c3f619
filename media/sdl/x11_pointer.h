#pragma once
// The pointer over the game's X11 window, asked of the X server itself and relative to the
// window: SDL's own position waits for the first motion in the window, its global one may
// be an old answer kept from before, and its idea of where the window lies on the desktop
// can be wrong (under Xwayland the compositor places the window where it likes).
#include <optional>

#include "media/drawing/rect.h"

struct SDL_Window;

namespace zensora {

// The pointer in window coordinates, also outside the window; nothing when the window is
// not an X11 one or the pointer is on another screen.
std::optional<Point> X11PointerInWindow(SDL_Window* window);

// Puts the pointer on a point of the window, past SDL (which skips a warp while the pointer
// is held to a rectangle); false when the window is not an X11 one.
bool X11WarpPointerInWindow(SDL_Window* window, Point at);

}  // namespace zensora
