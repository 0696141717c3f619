#pragma once
// Which SDL keys, mouse buttons and game controller buttons are which game key: the one
// table of the real game's sources of each key.
#include <SDL.h>

#include <optional>

#include "media/input_state.h"
#include "media/keys.h"
#include "media/pad_buttons.h"

namespace zensora {

// The game key an SDL key stands for; none for keys the game does not poll.
std::optional<KeyBinding> BindingOfKey(SDL_Keycode key);
// The game key an SDL mouse button stands for; none for the others.
std::optional<KeyBinding> BindingOfButton(Uint8 button);
// The pad button an SDL game controller button is; none for the ones the game leaves out.
std::optional<PadButton> PadButtonOfController(Uint8 button);

}  // namespace zensora
