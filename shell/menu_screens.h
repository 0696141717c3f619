#pragma once
// What the menu screens share, and the settings and help screens the menu opens.
#include <string_view>

#include "media/bitmaps.h"
#include "media/display.h"
#include "shell/options.h"

namespace zensora {

inline constexpr PackedColor kWhite = RGB(255, 255, 255);

// The highlight colour, running one step per pass between green (0, 254, 0) and
// yellow (255, 254, 0).
struct HighlightCycle {
    PackedColor color = RGB(0, 254, 0);
    int step = -5;

    void Step() {
        if (color == RGB(255, 254, 0) || color == RGB(0, 254, 0))
            step = -step;
        color += step;
    }
};

void TraceScreen(Platform& platform, std::string_view name);

void RunSettingsScreen(Display& display, Bitmaps& bitmaps, MusicUpkeep& music, Options& options);
void RunHelpScreen(Display& display, Bitmaps& bitmaps, MusicUpkeep& music);

}  // namespace zensora
