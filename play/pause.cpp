#include "play/pause.h"

#include <array>

#include "media/input/keys.h"
#include "media/trace/trace_events.h"

namespace zensora {

namespace {

constexpr std::array<int, 2> kPauseKeys{VK_P, VK_PAUSE};
// The box: a small one in the middle of the screen, rounded like the message screen's.
constexpr Rect kPauseBox{220, 190, 420, 290};
constexpr int kCornerSize = 50;
constexpr int kTextX = 281;
constexpr int kTextY = 225;

// Queries every pause key, so that each one's latch is cleared.
bool PauseKeyPressed(Platform& platform) {
    bool pressed = false;
    for (const int vk : kPauseKeys) pressed = (platform.GetAsyncKeyState(vk) != 0) || pressed;
    return pressed;
}

bool ResumePressed(Platform& platform) {
    const bool key = PauseKeyPressed(platform);
    const bool button = platform.GetAsyncKeyState(VK_LBUTTON) != 0;
    return key || button;
}

}  // namespace

bool PauseRequested(Platform& platform) {
    return PauseKeyPressed(platform);
}

void ForgetPauseRequests(Platform& platform) {
    for (const int vk : kPauseKeys) platform.ForgetKeyPress(vk);
}

void DrawPauseBox(Surface& primary) {
    primary.SetFont(kMenuFont);
    primary.SetForeColor(kWhite);
    primary.SetFillColor(kGrey);
    primary.DrawRoundedBox(kPauseBox.left, kPauseBox.top, kPauseBox.right, kPauseBox.bottom,
                           kCornerSize, kCornerSize);
    primary.DrawText(kTextX, kTextY, "Pause");
}

PauseEnd RunPause(Display& display, Bitmaps& bitmaps, MusicUpkeep& music) {
    Platform& platform = display.platform();
    display.tracer().Trace(trace::Pause, trace::PauseState::On);
    // The press that paused must be let go before a new one can resume.
    while (PauseKeyPressed(platform)) display.WaitTurn();
    for (;;) {
        // A window that loses the focus now stays paused as it is.
        CheckGameSurfaces(display, bitmaps, music);
        DrawPauseBox(display.Primary());
        display.WaitTurn();
        if (platform.GetAsyncKeyState(VK_ESCAPE) != 0) {
            display.tracer().Trace(trace::Pause, trace::PauseState::Escape);
            return PauseEnd::Escape;
        }
        if (ResumePressed(platform))
            break;
    }
    while (ResumePressed(platform)) display.WaitTurn();
    display.tracer().Trace(trace::Pause, trace::PauseState::Off);
    return PauseEnd::Resume;
}

}  // namespace zensora
