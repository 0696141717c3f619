#pragma once
// Which SDL keys, mouse buttons and game controller buttons are which game key: one row per
// game key listing its keyboard and mouse sources, and each pad button's controller button
// (which key a pad button serves is that key's row in kGameKeys). Every lookup is derived
// from these rows, so a new source is one more code in its key's row.
#include <SDL.h>

#include <array>
#include <optional>

#include "media/input/key_source.h"
#include "media/input/keys.h"
#include "media/input/pad_buttons.h"

namespace zensora {

struct SdlKeyRow {
    GameKey key;
    SourceList<SDL_Keycode> keycodes;
    SourceList<Uint8> mouseButtons;
};

// Every game key once, in the order of GameKey. Return and keypad Enter are both the
// game's Return.
inline constexpr std::array kSdlKeyRows{
    SdlKeyRow{GameKey::Escape, {SDLK_ESCAPE}, {}},
    SdlKeyRow{GameKey::Return, {SDLK_RETURN, SDLK_KP_ENTER}, {}},
    SdlKeyRow{GameKey::Space, {SDLK_SPACE}, {}},
    SdlKeyRow{GameKey::Up, {SDLK_UP}, {}},
    SdlKeyRow{GameKey::Down, {SDLK_DOWN}, {}},
    SdlKeyRow{GameKey::LeftButton, {}, {SDL_BUTTON_LEFT}},
    SdlKeyRow{GameKey::RightButton, {}, {SDL_BUTTON_RIGHT}},
    SdlKeyRow{GameKey::P, {SDLK_p}, {}},
    SdlKeyRow{GameKey::Pause, {SDLK_PAUSE}, {}},
};

struct SdlPadButtonRow {
    PadButton button;
    SDL_GameControllerButton controllerButton;
};

// Every pad button once, in the order of PadButton. Back, Guide, the shoulders and the
// d-pad's left and right are none of them and do nothing.
inline constexpr std::array kSdlPadButtons{
    SdlPadButtonRow{PadButton::A, SDL_CONTROLLER_BUTTON_A},
    SdlPadButtonRow{PadButton::B, SDL_CONTROLLER_BUTTON_B},
    SdlPadButtonRow{PadButton::Start, SDL_CONTROLLER_BUTTON_START},
    SdlPadButtonRow{PadButton::DpadUp, SDL_CONTROLLER_BUTTON_DPAD_UP},
    SdlPadButtonRow{PadButton::DpadDown, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
};

// The game key an SDL key stands for, as that key's keyboard source; none for keys the
// game does not poll.
std::optional<KeyBinding> BindingOfKey(SDL_Keycode key);
// The game key an SDL mouse button stands for, as its mouse source; none for the others.
std::optional<KeyBinding> BindingOfButton(Uint8 button);
// The pad button an SDL game controller button is; none for the ones the game leaves out.
std::optional<PadButton> PadButtonOfController(Uint8 button);

}  // namespace zensora
