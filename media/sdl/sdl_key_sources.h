#pragma once
// Which SDL keys and mouse buttons are which game key: the one table of the real game's
// sources of each key.
#include <SDL.h>

#include <optional>

#include "media/input_state.h"
#include "media/keys.h"

namespace zensora {

// The game key an SDL key stands for; none for keys the game does not poll.
std::optional<KeyBinding> BindingOfKey(SDL_Keycode key);
// The game key an SDL mouse button stands for; none for the others.
std::optional<KeyBinding> BindingOfButton(Uint8 button);

}  // namespace zensora
