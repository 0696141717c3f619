#pragma once
// The keys the backend handles itself, at the moment they are pressed, never as a read
// of the game: the sound's levels, window or full screen, and a screenshot. One table, by
// SDL key code, so that they sit where their signs are on German and US keyboards alike.
#include <SDL.h>

#include <optional>

namespace zensora {

enum class BackendKey {
    MusicDown,
    MusicUp,
    EffectsDown,
    EffectsUp,
    Mute,              // all sound off and on again, for this session
    ToggleFullScreen,  // as Alt+Enter
    Screenshot,
};

// What a key press does to the backend: `-` and keypad minus lower, `+`, `=` and keypad
// plus raise the music, the effects with Shift; M mutes, F11 switches, F12 takes a
// screenshot. Nothing for the other keys, for presses with Ctrl, Alt or the logo key held
// (the desktop's shortcuts), or for a held key's repeats except the level keys'.
std::optional<BackendKey> BackendKeyOf(SDL_Keycode key, Uint16 modifiers, bool repeat);

}  // namespace zensora
