#pragma once
// How the 640 x 480 picture is enlarged to the window or screen, chosen by the player with
// `--scale MODE` or `Scale=MODE` in the settings file.
#include <optional>
#include <string_view>

namespace zensora {

enum class ScaleMode {
    // A whole multiple when it keeps at least 85 % of the size that fills the output, else
    // bilinear to fill it.
    Auto,
    // The smallest whole multiple at least the size that fills the output, nearest pixels,
    // then one smooth reduction to that size: crisp edges at every size.
    Sharp,
    // Bilinear to fill the output.
    Smooth,
    // The largest whole multiple that fits, black bars around.
    Whole,
};

// Crisp at every size and filling the screen's height; at 2560 x 1440, 1280 x 1024 and
// 640 x 480 the same picture as Auto.
inline constexpr ScaleMode kDefaultScaleMode = ScaleMode::Sharp;

// The mode with this name ("auto", "sharp", "smooth", "whole"); none for any other text.
std::optional<ScaleMode> ScaleModeNamed(std::string_view name);
std::string_view ScaleModeName(ScaleMode mode);
// The stored mode; the default when the text names none.
ScaleMode StoredScaleMode(std::string_view stored);

}  // namespace zensora
