#pragma once
// Window or full screen: the size a window opens at, and where the desktop's pointer is
// in play coordinates. Free of SDL, so that it can be checked without a display.
#include <optional>

#include "media/rect.h"
#include "media/sdl/sdl_input.h"

namespace zensora {

struct WindowSize {
    int width = kScreenWidth;
    int height = kScreenHeight;
    bool operator==(const WindowSize&) const = default;
};

// The largest whole multiple of 640 x 480 whose window, with the window manager's frame
// (`frameWidth` and `frameHeight` in all), fits the desktop's usable area; 640 x 480
// when not even that fits.
WindowSize WindowSizeFor(int usableWidth, int usableHeight, int frameWidth, int frameHeight);

// Full screen unless the command line or else the stored setting says window.
bool StartFullScreen(std::optional<bool> commandLine, std::optional<bool> stored);

// An area of the desktop (the window, or the whole screen in full screen) in desktop
// pixels.
struct DesktopArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// A desktop point in play coordinates, for the picture letterboxed into `area`.
Point DesktopToPlay(const DesktopArea& area, int desktopX, int desktopY);

}  // namespace zensora
