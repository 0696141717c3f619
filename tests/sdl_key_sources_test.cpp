// The SDL backend's rows of sources: each key's SDL keys, mouse buttons and pad buttons,
// the lookups derived from them, and their events reaching the game's keys.
#include "media/sdl/sdl_key_sources.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "media/input/input_state.h"
#include "media/input/keys.h"
#include "media/sdl/sdl_input_events.h"

namespace zensora {
namespace {

// Spells the table out a second time by hand, so a change to any row's codes or their order must
// be repeated here on purpose.
TEST(SdlKeyRows, EveryGameKeyHasItsSdlSources) {
    struct Case {
        GameKey key;
        std::vector<SDL_Keycode> keycodes;
        std::vector<Uint8> mouseButtons;
        std::vector<SDL_GameControllerButton> padButtons;
    };
    const Case cases[] = {
        {GameKey::Escape, {SDLK_ESCAPE}, {}, {SDL_CONTROLLER_BUTTON_B}},
        {GameKey::Return, {SDLK_RETURN, SDLK_KP_ENTER}, {}, {}},
        {GameKey::Space, {SDLK_SPACE}, {}, {}},
        {GameKey::Up, {SDLK_UP}, {}, {SDL_CONTROLLER_BUTTON_DPAD_UP}},
        {GameKey::Down, {SDLK_DOWN}, {}, {SDL_CONTROLLER_BUTTON_DPAD_DOWN}},
        {GameKey::LeftButton, {}, {SDL_BUTTON_LEFT}, {SDL_CONTROLLER_BUTTON_A}},
        {GameKey::RightButton, {}, {SDL_BUTTON_RIGHT}, {}},
        {GameKey::P, {SDLK_p}, {}, {}},
        {GameKey::Pause, {SDLK_PAUSE}, {}, {SDL_CONTROLLER_BUTTON_START}},
    };
    // Stops the test on a size mismatch, so a row added without a case is noticed and the indexing
    // below is not run against a table of another length.
    ASSERT_EQ(std::size(cases), kSdlKeyRows.size());
    for (const Case& c : cases) {
        const SdlKeyRow& row = kSdlKeyRows[Index(c.key)];
        const std::string what(Info(c.key).scriptName);
        // Rows are found by the key's index, so each one must sit at its own key's position; a
        // swapped pair fails here.
        EXPECT_EQ(row.key, c.key) << what;
        // The comparison is ordered: Return must list SDLK_RETURN first and SDLK_KP_ENTER second.
        EXPECT_EQ(std::vector<SDL_Keycode>(row.keycodes.begin(), row.keycodes.end()), c.keycodes)
            << what;
        EXPECT_EQ(std::vector<Uint8>(row.mouseButtons.begin(), row.mouseButtons.end()),
                  c.mouseButtons)
            << what;
        // Pad buttons take two steps: the key's info names PadButton values, and kSdlPadButtons
        // turns each into SDL's button. Escape ends at SDL_CONTROLLER_BUTTON_B this way.
        std::vector<SDL_GameControllerButton> padButtons;
        for (const PadButton button : Info(c.key).padButtons)
            padButtons.push_back(kSdlPadButtons[Index(button)].controllerButton);
        EXPECT_EQ(padButtons, c.padButtons) << what;
    }
}

// From each code of each row to its key's source, and from the source back to the code.
TEST(SdlKeyRows, LookupsGoBothWays) {
    for (const SdlKeyRow& row : kSdlKeyRows) {
        const std::string what(Info(row.key).scriptName);
        for (std::size_t slot = 0; slot < row.keycodes.size(); ++slot) {
            const std::optional<KeyBinding> binding = BindingOfKey(row.keycodes[slot]);
            // An assertion rather than an expectation, because the lines below dereference the
            // optional.
            ASSERT_TRUE(binding.has_value()) << what;
            EXPECT_EQ(binding->key, row.key) << what;
            EXPECT_EQ(binding->source.device, KeyDevice::Keyboard) << what;
            // The way back uses the slot the lookup returned, not the loop's own. SDLK_KP_ENTER
            // must give Return with a slot that leads back to SDLK_KP_ENTER; a slot that led to
            // SDLK_RETURN would fail.
            EXPECT_EQ(
                CodeOfSource(kSdlKeyRows, &SdlKeyRow::keycodes, row.key, binding->source.slot),
                row.keycodes[slot])
                << what;
        }
        for (std::size_t slot = 0; slot < row.mouseButtons.size(); ++slot) {
            const std::optional<KeyBinding> binding = BindingOfButton(row.mouseButtons[slot]);
            ASSERT_TRUE(binding.has_value()) << what;
            EXPECT_EQ(binding->key, row.key) << what;
            EXPECT_EQ(binding->source.device, KeyDevice::Mouse) << what;
            EXPECT_EQ(
                CodeOfSource(kSdlKeyRows, &SdlKeyRow::mouseButtons, row.key, binding->source.slot),
                row.mouseButtons[slot])
                << what;
        }
    }
    for (const SdlPadButtonRow& row : kSdlPadButtons)
        EXPECT_EQ(PadButtonOfController(row.controllerButton), row.button)
            << Info(row.button).scriptName;

    // Codes that belong to no row must give an empty result, not fall back to some key.
    for (const SDL_Keycode key : {SDLK_a, SDLK_LEFT, SDLK_TAB, SDLK_KP_5})
        EXPECT_EQ(BindingOfKey(key), std::nullopt) << SDL_GetKeyName(key);
    // The button is printed as an int because a Uint8 would be streamed as a character.
    for (const Uint8 button : {Uint8{SDL_BUTTON_MIDDLE}, Uint8{SDL_BUTTON_X1}})
        EXPECT_EQ(BindingOfButton(button), std::nullopt) << int{button};
    for (const SDL_GameControllerButton button :
         {SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_GUIDE,
          SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_LEFTSHOULDER})
        EXPECT_EQ(PadButtonOfController(static_cast<Uint8>(button)), std::nullopt) << button;
}

// Modifiers and repeat stay zero from the initialiser, so a down event is a fresh, plain press and
// not a held or Alt-modified one.
SDL_Event KeyEvent(SDL_Keycode key, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.sym = key;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    return event;
}

SDL_Event ButtonEvent(Uint8 button, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    return event;
}

// Every keyboard and mouse source of every row, as SDL's events: down it holds its key
// and no other, up it lets go.
TEST(SdlKeyRows, EachSourcesEventsReachItsKey) {
    for (const SdlKeyRow& row : kSdlKeyRows) {
        // Each pair holds the down event first and its matching up event second.
        std::vector<std::pair<SDL_Event, SDL_Event>> presses;
        for (const SDL_Keycode key : row.keycodes)
            presses.emplace_back(KeyEvent(key, true), KeyEvent(key, false));
        for (const Uint8 button : row.mouseButtons)
            presses.emplace_back(ButtonEvent(button, true), ButtonEvent(button, false));
        // Without this check a row with neither a keyboard nor a mouse source would skip the loop
        // below and pass untested.
        EXPECT_FALSE(presses.empty()) << Info(row.key).scriptName << " has no source";
        for (const auto& [down, up] : presses) {
            SdlInputEvents events;
            InputState input;
            events.Apply(down, input);
            for (const GameKeyInfo& key : kGameKeys) {
                // The row's own key must report both that it is down and that it was pressed since
                // the last read; every other key must report nothing.
                const std::uint16_t wanted =
                    key.key == row.key ? kKeyDownNow | kKeyPressedSince : 0;
                EXPECT_EQ(input.Query(key.vk), wanted)
                    << Info(row.key).scriptName << " read as " << key.scriptName;
            }
            events.Apply(up, input);
            // Zero is expected because the loop above has already read the press once, so after
            // the release neither bit is left.
            EXPECT_EQ(input.Query(Info(row.key).vk), 0) << Info(row.key).scriptName;
        }
    }
}

// Return and keypad Enter are two sources of one key: it stays down until both are up,
// whichever goes up first.
TEST(SdlKeyRows, TwoKeysOfOneGameKeyHoldItTogether) {
    // Both keys always go down in the same order; only the order of release varies.
    const SDL_Keycode orders[][2] = {{SDLK_RETURN, SDLK_KP_ENTER}, {SDLK_KP_ENTER, SDLK_RETURN}};
    for (const auto& order : orders) {
        const std::string what = std::string(SDL_GetKeyName(order[0])) + " up first";
        SdlInputEvents events;
        InputState input;
        events.Apply(KeyEvent(SDLK_RETURN, true), input);
        events.Apply(KeyEvent(SDLK_KP_ENTER, true), input);
        EXPECT_EQ(input.Query(VK_RETURN), kKeyDownNow | kKeyPressedSince) << what;
        events.Apply(KeyEvent(order[0], false), input);
        // The other key still holds Return down, and the pressed bit is gone: the read before this
        // one reported it, and letting one key go must not count as a new press.
        EXPECT_EQ(input.Query(VK_RETURN), kKeyDownNow) << what;
        events.Apply(KeyEvent(order[1], false), input);
        EXPECT_EQ(input.Query(VK_RETURN), 0) << what;
    }
}

}  // namespace
}  // namespace zensora
