#pragma once
// The game pads of the real game, plugged in and out at any time: each pad's buttons are
// sources of the game keys they serve (kGameKeys), its left stick steers the pointer.
#include <bitset>
#include <cstdint>
#include <map>
#include <memory>

#include "media/input/input_state.h"
#include "media/input/pad_buttons.h"
#include "media/input/stick_motion.h"

// SDL's own declarations, so that the game's main needs no SDL header.
union SDL_Event;
struct _SDL_GameController;
typedef struct _SDL_GameController SDL_GameController;

namespace zensora {

struct SdlGameControllerDeleter {
    void operator()(SDL_GameController* controller) const;
};
using SdlGameControllerPtr = std::unique_ptr<SDL_GameController, SdlGameControllerDeleter>;

class GamePads {
  public:
    // Starts SDL's game controller support; pads already plugged in then arrive as
    // SDL_CONTROLLERDEVICEADDED events. False when it cannot start: the game goes on
    // without pads.
    bool Start();
    bool Started() const { return subsystem_ != nullptr; }
    bool AnyPlugged() const { return !pads_.empty(); }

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

    // A pad is known by SDL's joystick instance id.
    using PadId = std::int32_t;

    void Add(int deviceIndex);
    void Remove(PadId id, InputState& input);
    void SetButton(PadId id, std::uint8_t controllerButton, bool down, InputState& input);
    void MoveStick(PadId id, std::uint8_t axis, std::int16_t value, InputState& input);
    // A button goes down or up at the key it serves, as that key's source.
    static void PassOn(PadButton button, bool down, InputState& input);
    bool HeldByAnother(PadId id, PadButton button) const;

    std::unique_ptr<Subsystem> subsystem_;
    // Closed before the subsystem stops.
    std::map<PadId, Pad> pads_;
    // The pad whose stick moved last: it steers.
    PadId steering_ = -1;
};

}  // namespace zensora
