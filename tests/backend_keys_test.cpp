/*
 * Checks which presses BackendKeyOf claims for the backend and which it leaves alone. A table runs
 * key, modifiers and repeat flag through it and compares the action; a second test holds its keys
 * against BindingOfKey, so that no key serves both sides.
 */
#include "media/sdl/backend_keys.h"

#include <gtest/gtest.h>

#include <optional>

#include "media/sdl/sdl_key_sources.h"

namespace zensora {
namespace {

// What the keys do on a German and on a US keyboard: SDL names each key by the sign it
// has without Shift on the layout in use.
TEST(BackendKeys, StepMusicPlainAndEffectsWithShiftOnBothLayouts) {
    struct Case {
        const char* what;
        SDL_Keycode key;
        Uint16 modifiers;
        bool repeat;
        // Empty when the backend must leave the press alone.
        std::optional<BackendKey> expected;
    };
    // The rows fix these rules: Shift turns a music step into an effects step but changes nothing
    // for M, while Num Lock and Caps Lock are ignored. Ctrl, Alt and Super rule a key out. A held
    // minus goes on stepping, but M, F11 and F12 count once per press, since a repeated toggle
    // would flip straight back.
    const Case cases[] = {
        {"German or US -", SDLK_MINUS, KMOD_NONE, false, BackendKey::MusicDown},
        {"German + (own key)", SDLK_PLUS, KMOD_NONE, false, BackendKey::MusicUp},
        {"German Shift++ (*)", SDLK_PLUS, KMOD_LSHIFT, false, BackendKey::EffectsUp},
        {"German Shift+- (_)", SDLK_MINUS, KMOD_RSHIFT, false, BackendKey::EffectsDown},
        {"US =", SDLK_EQUALS, KMOD_NONE, false, BackendKey::MusicUp},
        {"US + (Shift+=)", SDLK_EQUALS, KMOD_LSHIFT, false, BackendKey::EffectsUp},
        {"keypad -", SDLK_KP_MINUS, KMOD_NUM, false, BackendKey::MusicDown},
        {"keypad +", SDLK_KP_PLUS, KMOD_NONE, false, BackendKey::MusicUp},
        {"Shift+keypad +", SDLK_KP_PLUS, KMOD_SHIFT, false, BackendKey::EffectsUp},
        {"Caps Lock does not count as Shift", SDLK_MINUS, KMOD_CAPS, false, BackendKey::MusicDown},
        {"held -", SDLK_MINUS, KMOD_NONE, true, BackendKey::MusicDown},
        {"M", SDLK_m, KMOD_NONE, false, BackendKey::Mute},
        {"Shift+M", SDLK_m, KMOD_SHIFT, false, BackendKey::Mute},
        {"held M", SDLK_m, KMOD_NONE, true, std::nullopt},
        {"F11", SDLK_F11, KMOD_NONE, false, BackendKey::ToggleFullScreen},
        {"held F11", SDLK_F11, KMOD_NONE, true, std::nullopt},
        {"F12", SDLK_F12, KMOD_NONE, false, BackendKey::Screenshot},
        {"held F12", SDLK_F12, KMOD_NONE, true, std::nullopt},
        {"Ctrl+- (the desktop's zoom)", SDLK_MINUS, KMOD_LCTRL, false, std::nullopt},
        {"Alt+F11", SDLK_F11, KMOD_LALT, false, std::nullopt},
        {"AltGr+M", SDLK_m, KMOD_RALT, false, std::nullopt},
        {"Super+=", SDLK_EQUALS, KMOD_LGUI, false, std::nullopt},
        {"P is the game's", SDLK_p, KMOD_NONE, false, std::nullopt},
        {"Enter is the game's", SDLK_RETURN, KMOD_NONE, false, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BackendKeyOf(c.key, c.modifiers, c.repeat), c.expected) << c.what;
}

// A key is either the game's or the backend's: the game's reads never see these.
TEST(BackendKeys, NoneIsAKeyOfTheGame) {
    for (const SDL_Keycode key : {SDLK_MINUS, SDLK_PLUS, SDLK_EQUALS, SDLK_KP_MINUS, SDLK_KP_PLUS,
                                  SDLK_m, SDLK_F11, SDLK_F12}) {
        // Guards the check below: for a key the backend did not claim, a missing game binding
        // would prove nothing. The assertion ends the test at the first such key.
        ASSERT_TRUE(BackendKeyOf(key, KMOD_NONE, false).has_value()) << SDL_GetKeyName(key);
        EXPECT_FALSE(BindingOfKey(key).has_value()) << SDL_GetKeyName(key);
    }
}

}  // namespace
}  // namespace zensora
