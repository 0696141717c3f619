#pragma once
// Turns SDL's key, mouse-button and game-controller events into the game's input: every
// key and button the game polls, the pads plugged in and out, and Alt+Enter told apart
// from Enter, and the backend's own keys.
#include <optional>

#include "media/input/input_state.h"
#include "media/sdl/backend_keys.h"
#include "media/sdl/game_pads.h"
#include "media/sdl/window_mode.h"

union SDL_Event;

namespace zensora {

class SdlInputEvents {
  public:
    // What an event was to the input.
    enum class Outcome {
        NotInput,  // for the window to handle
        Applied,   // a key, button or pad event, now in the input
        AltEnter,  // Alt+Enter pressed: the window switches; no key of the game
        Backend,   // one of the backend's own keys (LastBackendKey); no key of the game
    };

    // Starts the game pads; the game goes on without them when they cannot start.
    void StartPads() { pads_.Start(); }
    bool PadsPlugged() const { return pads_.AnyPlugged(); }
    Outcome Apply(const SDL_Event& event, InputState& input);
    // The key of the last Outcome::Backend.
    BackendKey LastBackendKey() const { return backendKey_; }

  private:
    // A key or button going down or up; nothing for the ones the game does not poll.
    static void Set(std::optional<KeyBinding> binding, bool down, InputState& input);

    GamePads pads_;
    AltAtKeyPress altAtKeyPress_;
    BackendKey backendKey_ = BackendKey::Mute;
};

}  // namespace zensora
