#pragma once
// The keys of the viewer that shows a recording in the game's window: one row per key,
// with what it does, as the viewer acts on it and as --help, README and zensora(6) list it.
// The game's own keys never reach a watched recording: its reads are all answered from it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zensora {

enum class ViewerAction : std::uint8_t { PauseResume, Step, Faster, Slower, Stop };

struct ViewerKey {
    ViewerAction action;
    // The key's USB HID usage (page 7), which is also its SDL scancode: a place on the
    // keyboard, the same whatever the layout.
    int usage;
    std::string_view name;  // as the help lists it
    std::string_view help;
};

// Every action once, in the order of ViewerAction.
inline constexpr std::array kViewerKeys{
    ViewerKey{ViewerAction::PauseResume, 0x2C, "Space", "pause and go on"},
    ViewerKey{ViewerAction::Step, 0x4F, "Right", "while paused: one picture on"},
    ViewerKey{ViewerAction::Faster, 0x4B, "Page Up", "faster (1/2x, 1x, 2x, 4x, 8x)"},
    ViewerKey{ViewerAction::Slower, 0x4E, "Page Down", "slower"},
    ViewerKey{ViewerAction::Stop, 0x29, "Escape", "stop watching (so does closing the window)"},
};

// The action of the key at that usage; none for every other key.
std::optional<ViewerAction> ViewerActionOfUsage(int usage);

// The lines --help adds about watching: a heading and one line per key.
std::string ViewerKeysHelp();

}  // namespace zensora
