#pragma once
// The pointer's position on the X11 desktop, asked of the X server itself: SDL's own
// position waits for the first motion in the window and its global one may be an old
// answer kept from before.
#include <optional>

#include "media/rect.h"

struct SDL_Window;

namespace zensora {

// Desktop coordinates of the pointer; nothing when the window is not an X11 one.
std::optional<Point> X11PointerOnDesktop(SDL_Window* window);

}  // namespace zensora
