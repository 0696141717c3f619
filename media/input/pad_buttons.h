#pragma once
// The game pad's buttons that the game knows, each with its name in input scripts. Which
// game key each one serves is in that key's row of kGameKeys (media/input/keys.h); buttons left
// out (Back, the d-pad's left and right, ...) do nothing.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zensora {

enum class PadButton : std::uint8_t { A, B, Start, DpadUp, DpadDown };

struct PadButtonInfo {
    PadButton button;
    std::string_view scriptName;
};

// Every pad button once, in the order of PadButton.
inline constexpr std::array kPadButtons{
    PadButtonInfo{PadButton::A, "pad-a"},           PadButtonInfo{PadButton::B, "pad-b"},
    PadButtonInfo{PadButton::Start, "pad-start"},   PadButtonInfo{PadButton::DpadUp, "pad-up"},
    PadButtonInfo{PadButton::DpadDown, "pad-down"},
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

}  // namespace zensora
