#pragma once
// The modifiers an X11 key press was made with, as the X server recorded them with the
// press itself: in step with the key events, unlike SDL's running modifier state.
#include <optional>

union SDL_Event;

namespace zensora {

// Whether Alt was held at an X11 key press that SDL handed on as a window-system event;
// nothing for every other event.
std::optional<bool> AltAtX11KeyPress(const SDL_Event& event);

}  // namespace zensora
