/*
 * Feeds one hand-built key press per case to a fresh SdlInputEvents and InputState, then checks
 * three things in turn: the outcome Apply returns, the backend key it reports, and the state of
 * every game key. A key the backend takes, and Alt+Enter too, must leave the InputState untouched,
 * so the last check is what shows that nothing leaked through to the game.
 */
#include "media/sdl/sdl_input_events.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>

#include "media/input/keys.h"

namespace zensora {
namespace {

SDL_Event KeyDown(SDL_Keycode key, Uint16 modifiers, bool repeat = false) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    event.key.repeat = repeat ? 1 : 0;
    return event;
}

// The backend's keys are taken before the game's input sees them; Alt+Enter stays Alt+Enter
// and the game's own keys go on reaching the game.
TEST(SdlInputEvents, TakesTheBackendsKeysAwayFromTheGame) {
    using Outcome = SdlInputEvents::Outcome;
    // backend is empty unless the outcome is Backend, and LastBackendKey is then not checked.
    struct Case {
        const char* what;
        SDL_Event event;
        Outcome outcome;
        std::optional<BackendKey> backend;
    };
    const Case cases[] = {
        {"-", KeyDown(SDLK_MINUS, KMOD_NONE), Outcome::Backend, BackendKey::MusicDown},
        {"Shift+=", KeyDown(SDLK_EQUALS, KMOD_LSHIFT), Outcome::Backend, BackendKey::EffectsUp},
        {"held keypad +", KeyDown(SDLK_KP_PLUS, KMOD_NUM, true), Outcome::Backend,
         BackendKey::MusicUp},
        {"F11", KeyDown(SDLK_F11, KMOD_NONE), Outcome::Backend, BackendKey::ToggleFullScreen},
        {"F12", KeyDown(SDLK_F12, KMOD_NONE), Outcome::Backend, BackendKey::Screenshot},
        {"Alt+Enter", KeyDown(SDLK_RETURN, KMOD_LALT), Outcome::AltEnter, std::nullopt},
        {"Alt+keypad Enter", KeyDown(SDLK_KP_ENTER, KMOD_RALT), Outcome::AltEnter, std::nullopt},
        {"held Alt+Enter", KeyDown(SDLK_RETURN, KMOD_LALT, true), Outcome::Applied, std::nullopt},
        {"Alt+F11", KeyDown(SDLK_F11, KMOD_LALT), Outcome::Applied, std::nullopt},
        {"held M", KeyDown(SDLK_m, KMOD_NONE, true), Outcome::Applied, std::nullopt},
        {"P", KeyDown(SDLK_p, KMOD_NONE), Outcome::Applied, std::nullopt},
    };
    for (const Case& c : cases) {
        // New objects for each case, so a key held by one case cannot show up in the next.
        SdlInputEvents events;
        InputState input;
        EXPECT_EQ(events.Apply(c.event, input), c.outcome) << c.what;
        if (c.backend) {
            EXPECT_EQ(events.LastBackendKey(), *c.backend) << c.what;
        }
        for (const GameKeyInfo& key : kGameKeys) {
            // P is the only case that presses a game key. Held Alt+Enter is also Applied, yet
            // Return must still read as zero.
            const bool expected = c.event.key.keysym.sym == SDLK_p && key.vk == VK_P;
            EXPECT_EQ(input.Query(key.vk) != 0, expected) << c.what << ": " << key.scriptName;
        }
    }
}

}  // namespace
}  // namespace zensora
