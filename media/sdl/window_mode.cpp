/*
 * Picks the window's size as a whole multiple of the picture, and whether to start full screen.
 */
#include "media/sdl/window_mode.h"

#include <algorithm>

namespace zensora {

WindowSize WindowSizeFor(int usableWidth, int usableHeight, int frameWidth, int frameHeight) {
    const int scale = std::min((usableWidth - frameWidth) / kScreenWidth,
                               (usableHeight - frameHeight) / kScreenHeight);
    // Where not even one picture fits, the window is still 1x and exceeds the usable area.
    const int whole = std::max(scale, 1);
    return WindowSize{whole * kScreenWidth, whole * kScreenHeight};
}

bool StartFullScreen(std::optional<bool> commandLine, std::optional<bool> stored) {
    if (commandLine)
        return *commandLine;
    return stored.value_or(true);
}

}  // namespace zensora
