/*
 * Sorts each SDL event into an Outcome and applies those that are the game's to the InputState. A
 * key press is tested in a fixed order: Alt+Enter, then the backend's keys, then the game's own
 * bindings, and the first match ends the search. The Alt state noted from an X11 event is kept in
 * altAtKeyPress_ for a later key press, so events must be applied in the order they arrive.
 */
#include "media/sdl/sdl_input_events.h"

#include <SDL.h>

#include "media/sdl/sdl_key_sources.h"
#include "media/sdl/x11_key_press.h"

namespace zensora {

namespace {

// Any of the keys that are the game's Return.
bool IsEnter(SDL_Keycode key) {
    const std::optional<KeyBinding> binding = BindingOfKey(key);
    return binding && binding->key == GameKey::Return;
}

}  // namespace

void SdlInputEvents::Set(std::optional<KeyBinding> binding, bool down, InputState& input) {
    if (!binding)
        return;
    if (down) {
        input.Press(binding->key, binding->source);
    } else {
        input.Release(binding->key, binding->source);
    }
}

SdlInputEvents::Outcome SdlInputEvents::Apply(const SDL_Event& event, InputState& input) {
    switch (event.type) {
        case SDL_SYSWMEVENT:
            if (const std::optional<bool> alt = AltAtX11KeyPress(event))
                altAtKeyPress_.Note(*alt);
            // The event is reported as not input even when Alt was noted, so the window still gets
            // to handle it.
            return Outcome::NotInput;
        case SDL_KEYDOWN: {
            const bool altHeld = altAtKeyPress_.Take((event.key.keysym.mod & KMOD_ALT) != 0);
            // Returning here keeps the Return key from the game. A repeat while the keys are held
            // is swallowed as Applied, so one press gives one AltEnter.
            if (IsEnter(event.key.keysym.sym) && altHeld)
                return event.key.repeat == 0 ? Outcome::AltEnter : Outcome::Applied;
            // Makes the modifiers agree with the Alt state decided above, which may differ from
            // SDL's: held adds the left Alt bit, not held clears both Alt bits.
            const Uint16 modifiers =
                altHeld ? event.key.keysym.mod | KMOD_LALT : event.key.keysym.mod & ~KMOD_ALT;
            if (const std::optional<BackendKey> backend =
                    BackendKeyOf(event.key.keysym.sym, modifiers, event.key.repeat != 0)) {
                backendKey_ = *backend;
                return Outcome::Backend;
            }
            Set(BindingOfKey(event.key.keysym.sym), true, input);
            return Outcome::Applied;
        }
        case SDL_KEYUP:
            // Releases are not sorted like presses: the key up after an Alt+Enter or a backend key
            // also goes through the game's bindings, without a press before it.
            Set(BindingOfKey(event.key.keysym.sym), false, input);
            return Outcome::Applied;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            Set(BindingOfButton(event.button.button), event.type == SDL_MOUSEBUTTONDOWN, input);
            return Outcome::Applied;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            pads_.HandleEvent(event, input);
            return Outcome::Applied;
        default:
            return Outcome::NotInput;
    }
}

}  // namespace zensora
