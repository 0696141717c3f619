/*
 * Finds SDL's key and button codes in small constant tables and answers nothing for a code without
 * a row. Keyboard and mouse rows give a game key together with its source, so Return and keypad
 * Enter press the same key yet stay distinguishable. Controller rows give a pad button instead,
 * which has no game key or source here.
 */
#include "media/sdl/sdl_key_sources.h"

#include <algorithm>
#include <array>
#include <utility>

namespace zensora {

namespace {

// The code type is a parameter because SDL numbers keys as SDL_Keycode and mouse buttons as Uint8.
template <typename Code>
struct SourceRow {
    Code code;
    KeyBinding binding;
};

// Return and keypad Enter are both the game's Return.
constexpr std::array kKeyboard{
    SourceRow<SDL_Keycode>{SDLK_ESCAPE, {GameKey::Escape, KeySource::Keyboard}},
    SourceRow<SDL_Keycode>{SDLK_RETURN, {GameKey::Return, KeySource::Keyboard}},
    SourceRow<SDL_Keycode>{SDLK_KP_ENTER, {GameKey::Return, KeySource::Keypad}},
    SourceRow<SDL_Keycode>{SDLK_SPACE, {GameKey::Space, KeySource::Keyboard}},
    SourceRow<SDL_Keycode>{SDLK_UP, {GameKey::Up, KeySource::Keyboard}},
    SourceRow<SDL_Keycode>{SDLK_DOWN, {GameKey::Down, KeySource::Keyboard}},
    SourceRow<SDL_Keycode>{SDLK_p, {GameKey::P, KeySource::Keyboard}},
    SourceRow<SDL_Keycode>{SDLK_PAUSE, {GameKey::Pause, KeySource::Keyboard}},
};

constexpr std::array kMouse{
    SourceRow<Uint8>{SDL_BUTTON_LEFT, {GameKey::LeftButton, KeySource::Mouse}},
    SourceRow<Uint8>{SDL_BUTTON_RIGHT, {GameKey::RightButton, KeySource::Mouse}},
};

// Back, Guide, the shoulders and the d-pad's left and right do nothing.
constexpr std::array<std::pair<Uint8, PadButton>, 5> kController{{
    {SDL_CONTROLLER_BUTTON_A, PadButton::A},
    {SDL_CONTROLLER_BUTTON_B, PadButton::B},
    {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::DpadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::DpadDown},
}};

// Code is deduced from both the table and the argument, so looking up a Uint8 button in the
// keyboard table does not compile. The scan takes the first row that matches.
template <typename Code, std::size_t N>
std::optional<KeyBinding> Find(const std::array<SourceRow<Code>, N>& table, Code code) {
    const auto* row = std::find_if(table.begin(), table.end(),
                                   [code](const SourceRow<Code>& r) { return r.code == code; });
    if (row == table.end())
        return std::nullopt;
    return row->binding;
}

}  // namespace

std::optional<KeyBinding> BindingOfKey(SDL_Keycode key) {
    return Find(kKeyboard, key);
}

std::optional<KeyBinding> BindingOfButton(Uint8 button) {
    return Find(kMouse, button);
}

std::optional<PadButton> PadButtonOfController(Uint8 button) {
    // Searched apart from Find, since these rows are plain pairs and not SourceRow.
    const auto* row = std::find_if(kController.begin(), kController.end(),
                                   [button](const auto& r) { return r.first == button; });
    if (row == kController.end())
        return std::nullopt;
    return row->second;
}

}  // namespace zensora
