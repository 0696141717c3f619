#include "media/sdl/backend_keys.h"

#include <algorithm>
#include <array>

namespace zensora {

namespace {

struct BackendKeyRow {
    SDL_Keycode key;
    BackendKey plain;
    BackendKey withShift;
    bool repeats;  // held down, it steps on
};

// On a US keyboard `+` is Shift+`=`, and its code is that of `=`: so `=` raises the music
// and Shift+`=` the effects. On a German one `+` has a key of its own.
constexpr std::array kBackendKeys{
    BackendKeyRow{SDLK_MINUS, BackendKey::MusicDown, BackendKey::EffectsDown, true},
    BackendKeyRow{SDLK_KP_MINUS, BackendKey::MusicDown, BackendKey::EffectsDown, true},
    BackendKeyRow{SDLK_PLUS, BackendKey::MusicUp, BackendKey::EffectsUp, true},
    BackendKeyRow{SDLK_EQUALS, BackendKey::MusicUp, BackendKey::EffectsUp, true},
    BackendKeyRow{SDLK_KP_PLUS, BackendKey::MusicUp, BackendKey::EffectsUp, true},
    BackendKeyRow{SDLK_m, BackendKey::Mute, BackendKey::Mute, false},
    BackendKeyRow{SDLK_F11, BackendKey::ToggleFullScreen, BackendKey::ToggleFullScreen, false},
    BackendKeyRow{SDLK_F12, BackendKey::Screenshot, BackendKey::Screenshot, false},
};

constexpr Uint16 kShortcutModifiers = KMOD_CTRL | KMOD_ALT | KMOD_GUI;

}  // namespace

std::optional<BackendKey> BackendKeyOf(SDL_Keycode key, Uint16 modifiers, bool repeat) {
    const auto* row = std::find_if(kBackendKeys.begin(), kBackendKeys.end(),
                                   [key](const BackendKeyRow& r) { return r.key == key; });
    if (row == kBackendKeys.end() || (modifiers & kShortcutModifiers) != 0)
        return std::nullopt;
    if (repeat && !row->repeats)
        return std::nullopt;
    return (modifiers & KMOD_SHIFT) != 0 ? row->withShift : row->plain;
}

}  // namespace zensora
