#pragma once
// The game pad's buttons that the game knows: each is one more source of an existing game
// key, so a pad plays exactly as keyboard and mouse do. Buttons left out (Back, the d-pad's
// left and right, ...) do nothing.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "media/keys.h"

namespace zensora {

enum class PadButton : std::uint8_t { A, B, Start, DpadUp, DpadDown };

struct PadButtonInfo {
    PadButton button;
    GameKey key;
    std::string_view scriptName;
};

// Every pad button once, in the order of PadButton. A fires and confirms like the left
// mouse button, B leaves like Escape, Start pauses, the d-pad moves like the arrow keys.
inline constexpr std::array kPadButtons{
    PadButtonInfo{PadButton::A, GameKey::LeftButton, "pad-a"},
    PadButtonInfo{PadButton::B, GameKey::Escape, "pad-b"},
    PadButtonInfo{PadButton::Start, GameKey::Pause, "pad-start"},
    PadButtonInfo{PadButton::DpadUp, GameKey::Up, "pad-up"},
    PadButtonInfo{PadButton::DpadDown, GameKey::Down, "pad-down"},
};
inline constexpr std::size_t kPadButtonCount = kPadButtons.size();

constexpr std::size_t Index(PadButton button) {
    return static_cast<std::size_t>(button);
}

constexpr const PadButtonInfo& Info(PadButton button) {
    return kPadButtons[Index(button)];
}

// The pad button behind a script name; none for any other name.
std::optional<PadButton> PadButtonFromScriptName(std::string_view name);
// The pad button that stands for a game key; none for keys no button stands for.
std::optional<PadButton> PadButtonOfKey(GameKey key);

}  // namespace zensora
