/*
 * Turns SDL's controller events into key presses and stick positions on an InputState. Pads are
 * stored by SDL's instance id, each with its own held buttons and stick. A press is passed on at
 * once, but a release only when no other pad holds the same button. One pad at a time, named by
 * steering_, drives the stick. Until Start has succeeded, HandleEvent ignores what it is given.
 */
#include "media/sdl/game_pads.h"

#include <SDL.h>

#include <algorithm>
#include <optional>
#include <type_traits>

#include "media/sdl/sdl_key_sources.h"

namespace zensora {

namespace {

// SDL's axes run from -32768 to 32767.
constexpr double kAxisFull = 32767.0;

static_assert(std::is_same_v<SDL_JoystickID, std::int32_t>, "PadId is SDL's joystick id");

double Normalised(std::int16_t value) {
    // -32768 / 32767 comes out slightly beyond -1, which the clamp takes off.
    return std::clamp(value / kAxisFull, -1.0, 1.0);
}

}  // namespace

void SdlGameControllerDeleter::operator()(SDL_GameController* controller) const {
    SDL_GameControllerClose(controller);
}

GamePads::Subsystem::~Subsystem() {
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool GamePads::Start() {
    if (subsystem_)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        return false;
    // Made only once the init has succeeded, so that the quit in its destructor balances exactly
    // that init.
    subsystem_ = std::make_unique<Subsystem>();
    return true;
}

void GamePads::HandleEvent(const SDL_Event& event, InputState& input) {
    if (!subsystem_)
        return;
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // Here `which` is a device index, while the other controller events carry an instance
            // id; Add therefore asks SDL for the id to store the pad under.
            Add(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            Remove(event.cdevice.which, input);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            SetButton(event.cbutton.which, event.cbutton.button, event.cbutton.state == SDL_PRESSED,
                      input);
            break;
        case SDL_CONTROLLERAXISMOTION:
            MoveStick(event.caxis.which, event.caxis.axis, event.caxis.value, input);
            break;
        default:
            break;
    }
}

// If the id is already present, try_emplace leaves the stored Pad alone, and the temporary one
// closes the second handle as it is destroyed.
void GamePads::Add(int deviceIndex) {
    SdlGameControllerPtr controller(SDL_GameControllerOpen(deviceIndex));
    if (!controller)
        return;
    const PadId id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller.get()));
    // Opening a pad already open only counts it twice in SDL; keep the first handle.
    pads_.try_emplace(id, Pad{std::move(controller), {}, {}});
}

void GamePads::Remove(PadId id, InputState& input) {
    const auto pad = pads_.find(id);
    if (pad == pads_.end())
        return;
    // Without this, a key held through the pad at the moment it is unplugged would stay pressed,
    // as its state is erased below.
    for (const PadButtonInfo& row : kPadButtons) {
        if (pad->second.held[Index(row.button)] && !HeldByAnother(id, row.button))
            PassOn(row.button, false, input);
    }
    // A stick left deflected must be centred too; -1 then stands for no steering pad.
    if (steering_ == id) {
        input.SetStick({});
        steering_ = -1;
    }
    pads_.erase(pad);
}

void GamePads::SetButton(PadId id, std::uint8_t controllerButton, bool down, InputState& input) {
    const auto pad = pads_.find(id);
    const std::optional<PadButton> button = PadButtonOfController(controllerButton);
    if (pad == pads_.end() || !button)
        return;
    // Stored before the binding is looked up, so a button without one is tracked as well.
    pad->second.held[Index(*button)] = down;
    // With one button held on two pads, letting go on the first sends nothing; letting go on the
    // second sends the release.
    if (down || !HeldByAnother(id, *button))
        PassOn(*button, down, input);
}

void GamePads::PassOn(PadButton button, bool down, InputState& input) {
    const std::optional<KeyBinding> binding = BindingOfPadButton(button);
    if (!binding)
        return;
    if (down) {
        input.Press(binding->key, binding->source);
    } else {
        input.Release(binding->key, binding->source);
    }
}

void GamePads::MoveStick(PadId id, std::uint8_t axis, std::int16_t value, InputState& input) {
    const auto pad = pads_.find(id);
    if (pad == pads_.end())
        return;
    // An axis event brings one coordinate; the other is kept from the pad's earlier events, so
    // SetStick gets both.
    StickDeflection& stick = pad->second.stick;
    if (axis == SDL_CONTROLLER_AXIS_LEFTX) {
        stick.x = Normalised(value);
    } else if (axis == SDL_CONTROLLER_AXIS_LEFTY) {
        stick.y = Normalised(value);
    } else {
        return;
    }
    // A resting stick's jitter does not take the pointer from the pad that steers it.
    if (steering_ != id && StickAtRest(stick))
        return;
    // The latest pad to leave rest takes over. Its own return to rest still gets here, since
    // steering_ already names it, and so reaches the input.
    steering_ = id;
    input.SetStick(stick);
}

// The pad itself is left out because Remove asks while that pad's own button is still marked as
// held.
bool GamePads::HeldByAnother(PadId id, PadButton button) const {
    return std::any_of(pads_.begin(), pads_.end(), [id, button](const auto& entry) {
        return entry.first != id && entry.second.held[Index(button)];
    });
}

}  // namespace zensora
