#pragma once
// The game pads of the real game, plugged in and out at any time: each pad's buttons are
// one more source of the game keys they stand for, its left stick steers the pointer.
#include <SDL.h>

#include <bitset>
#include <map>
#include <memory>

#include "media/input_state.h"
#include "media/pad_buttons.h"
#include "media/stick_motion.h"

namespace zensora {

struct SdlGameControllerDeleter {
    void operator()(SDL_GameController* controller) const { SDL_GameControllerClose(controller); }
};
using SdlGameControllerPtr = std::unique_ptr<SDL_GameController, SdlGameControllerDeleter>;

class GamePads {
  public:
    // Starts SDL's game controller support; pads already plugged in then arrive as
    // SDL_CONTROLLERDEVICEADDED events. False when it cannot start: the game goes on
    // without pads.
    bool Start();
    bool Started() const { return subsystem_ != nullptr; }

    // A controller event: plugs a pad in or out (a pad pulled out lets go of what it
    // held), or passes a button or the left stick on to `input`. Other events are ignored.
    void HandleEvent(const SDL_Event& event, InputState& input);

  private:
    struct Subsystem {
        ~Subsystem();
    };
    struct Pad {
        SdlGameControllerPtr controller;
        std::bitset<kPadButtonCount> held;
        StickDeflection stick;
    };

    void Add(int deviceIndex);
    void Remove(SDL_JoystickID id, InputState& input);
    void SetButton(const SDL_ControllerButtonEvent& event, InputState& input);
    void MoveStick(const SDL_ControllerAxisEvent& event, InputState& input);
    bool HeldByAnother(SDL_JoystickID id, PadButton button) const;

    std::unique_ptr<Subsystem> subsystem_;
    // Closed before the subsystem stops.
    std::map<SDL_JoystickID, Pad> pads_;
    // The pad whose stick moved last: it steers.
    SDL_JoystickID steering_ = -1;
};

}  // namespace zensora
