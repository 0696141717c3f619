#pragma once
// What the menu screens share, and the settings and help screens the menu opens.
#include <string_view>

#include "media/trace/trace_events.h"
#include "shell/options.h"
#include "stage/bitmaps.h"
#include "stage/display.h"

namespace zensora {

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

// A key or button counts as pressed when it is down or was pressed since its last query.
bool Pressed(Platform& platform, int vk);
// Enter or the left button; both are queried every time.
bool ConfirmPressed(Platform& platform);
// An arrow key's edge latch: `selection` steps to next(selection) once per press.
void StepEdge(Platform& platform, int vk, bool& held, int& selection, int (*next)(int));
// Copies the visible part of the menu buffer to the screen and shows it.
void CopyMenuToScreen(Display& display);

void RunSettingsScreen(Display& display, Bitmaps& bitmaps, MusicUpkeep& music, Options& options);
void RunHelpScreen(Display& display, Bitmaps& bitmaps, MusicUpkeep& music);

}  // namespace zensora
