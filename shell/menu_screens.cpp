/*
 * Runs the settings and help screens as polling loops and supplies the key, edge and copy helpers
 * that the main menu uses too. A settings pass reads input before it draws, a help pass after;
 * both draw into the menu buffer and copy it to the screen. Confirmed choices go straight into
 * Options. Both screens return only after Escape reads as released, because the calling menu takes
 * Escape as its own way out.
 */
#include "shell/menu_screens.h"

#include <string>

#include "media/input/keys.h"
#include "shell/app.h"
#include "shell/menu_texts.h"

namespace zensora {

// Any non-zero answer counts, so a tap that began and ended between two passes is still seen. The
// query uses that tap up: asking twice in one pass can lose it.
bool Pressed(Platform& platform, int vk) {
    return platform.GetAsyncKeyState(vk) != 0;
}

bool ConfirmPressed(Platform& platform) {
    // Two separate queries, not one `||`, which would skip the button while Enter is down and
    // leave its press to show up later.
    const bool enter = Pressed(platform, VK_RETURN);
    const bool button = Pressed(platform, VK_LBUTTON);
    return enter || button;
}

// `held` carries the key's last state between passes: with the key down over three passes, `next`
// is applied in the first only.
void StepEdge(Platform& platform, int vk, bool& held, int& selection, int (*next)(int)) {
    if (Pressed(platform, vk)) {
        if (!held)
            selection = next(selection);
        held = true;
    } else {
        held = false;
    }
}

void CopyMenuToScreen(Display& display) {
    display.Primary().BltFast(0, 0, display.MenuBuffer(), kMenuVisibleRect, DDBLTFAST_WAIT);
    display.Present();
}

namespace {

// Polls Escape, doing nothing else, until it is no longer pressed.
void WaitUntilEscapeReleased(Display& display) {
    while (Pressed(display.platform(), VK_ESCAPE)) display.WaitTurn();
}

// The arrows cycle over more positions than there are lines; the rest highlight nothing.
constexpr int kSettingsPositions = 5;

struct SettingsState {
    int selection = 0;  // 1 to 3 are the lines; 0, 4 and 5 highlight nothing
    HighlightCycle highlight;
    bool downHeld = false;
    bool upHeld = false;
    bool confirmHeld = false;
};

// Acts on a confirm; true when the screen is to be left.
bool Confirm(SettingsState& state, Options& options) {
    switch (state.selection) {
        case 1:
            // Steps to the next value and wraps: with four speeds, choice 3 becomes (3 + 1) % 4 =
            // 0.
            options.OptionChoice[SlotShootingSpeed] = static_cast<std::int16_t>(
                (options.OptionChoice[SlotShootingSpeed] + 1) % kShootingSpeedCount);
            return false;
        case 2:
            options.OptionChoice[SlotStartGrade] = static_cast<std::int16_t>(
                (options.OptionChoice[SlotStartGrade] + 1) % kStartGradeCount);
            return false;
        case 3:
            return true;
        default:
            return false;
    }
}

void DrawSettings(Display& display, const Bitmaps& bitmaps, const SettingsState& state,
                  const Options& options, Point cursor) {
    Surface& buffer = display.MenuBuffer();
    buffer.BltFast(kMenuMargin, kMenuMargin, bitmaps.settingsBackground, Rect{}, DDBLTFAST_WAIT);
    for (int line = 1; line <= kSettingsLineCount; ++line) {
        buffer.SetForeColor(line == state.selection ? state.highlight.color : kWhite);
        buffer.DrawText(kSettingsTextX, kSettingsLines[line - 1].y,
                        OrFault(SettingsText(options, line)));
    }
    buffer.BltFast(cursor.x, cursor.y, bitmaps.crosshair, Rect{},
                   DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
    CopyMenuToScreen(display);
}

// One pass; false when the screen is left.
bool SettingsPass(Display& display, Bitmaps& bitmaps, MusicUpkeep& music, Options& options,
                  SettingsState& state) {
    Platform& platform = display.platform();
    state.highlight.Step();
    CheckMenuSurfaces(display, bitmaps, music);
    const Point cursor = platform.GetCursorPos();
    for (int line = 1; line <= kSettingsLineCount; ++line) {
        const SettingsLine& band = kSettingsLines[line - 1];
        if (cursor.y > band.bandTop && cursor.y < band.bandBottom)
            state.selection = line;
    }
    // Down from 0 gives 1, and so does down from 5; from 3 it goes to 4, where no line is
    // highlighted and a confirm does nothing.
    StepEdge(platform, VK_DOWN, state.downHeld, state.selection,
             [](int s) { return s % kSettingsPositions + 1; });
    // Up from 0 gives (0 + 5 - 2) % 5 + 1 = 4, and from 1 it gives 5.
    StepEdge(platform, VK_UP, state.upHeld, state.selection,
             [](int s) { return (s + kSettingsPositions - 2) % kSettingsPositions + 1; });
    if (ConfirmPressed(platform)) {
        if (!state.confirmHeld && Confirm(state, options))
            return false;
        state.confirmHeld = true;
    } else {
        state.confirmHeld = false;
    }
    if (Pressed(platform, VK_ESCAPE))
        return false;
    DrawSettings(display, bitmaps, state, options, cursor);
    return true;
}

}  // namespace

void RunSettingsScreen(Display& display, Bitmaps& bitmaps, MusicUpkeep& music, Options& options) {
    display.tracer().Trace(trace::ScreenShown, trace::Screen::Settings);
    SettingsState state;
    while (SettingsPass(display, bitmaps, music, options, state)) {
    }
    WaitUntilEscapeReleased(display);
}

// Neither Enter nor the mouse button is read here. The page is drawn before the first query, so it
// is shown at least once.
void RunHelpScreen(Display& display, Bitmaps& bitmaps, MusicUpkeep& music) {
    display.tracer().Trace(trace::ScreenShown, trace::Screen::Help);
    Surface& buffer = display.MenuBuffer();
    for (;;) {
        CheckMenuSurfaces(display, bitmaps, music);
        buffer.BltFast(kMenuMargin, kMenuMargin, bitmaps.titleBackground, Rect{}, DDBLTFAST_WAIT);
        for (const auto& [y, text] : kHelpLines) buffer.DrawText(kHelpTextX, y, text);
        CopyMenuToScreen(display);
        // Only Escape held at this moment leaves; a tap between two queries does not.
        if (display.platform().GetAsyncKeyState(VK_ESCAPE) & kKeyDownNow)
            break;
    }
    while (display.platform().GetAsyncKeyState(VK_ESCAPE) != 0) display.WaitTurn();
}

}  // namespace zensora
