#pragma once
// Window or full screen: the size a window opens at and which one to start in, and the
// Alt of Alt+Enter. Free of SDL, so that it can be checked without a display.
#include <optional>

#include "media/drawing/rect.h"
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

// Whether Alt was held at a key press. SDL brings its modifier state up to date from the
// keyboard as it is now whenever the window gains the focus, as it does at every switch
// of full screen, while presses made before are still queued: Alt+Enter pressed back to
// back then comes as Enter without Alt (a switch lost) or Enter with the Alt of the next
// press (a switch too many). Where the window system records the modifiers with each
// press, that record wins.
class AltAtKeyPress {
  public:
    // The window system's record of the next key press, which comes just before SDL's
    // key-down of it.
    void Note(bool altHeld) { noted_ = altHeld; }
    // For a key-down: the noted record of its press, else SDL's modifier state.
    bool Take(bool sdlAltHeld) {
        const bool held = noted_.value_or(sdlAltHeld);
        noted_.reset();
        return held;
    }

  private:
    std::optional<bool> noted_;
};

}  // namespace zensora
