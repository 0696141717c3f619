// SdlPlatform while a recording is watched: the game's presents and waits are held to the
// recording's time by the viewer, and held altogether while it pauses.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "media/sdl/sdl_platform.h"
#include "media/sdl/viewer.h"

namespace zensora {

namespace {

// How often the window's events run during a wait, so the viewer's keys act at once.
constexpr auto kWatchPoll = std::chrono::milliseconds(4);
// How long a paused viewer sleeps for events at a time.
constexpr int kHoldPollMs = 20;
// A paused viewer's box stays until it goes on.
constexpr std::chrono::milliseconds kWhilePaused = std::chrono::hours(24);

}  // namespace

void SdlPlatform::PresentWatched(const Surface& primary) {
    DrainEvents();
    unshown_ = &primary;
    WaitWatched(viewer_->AtPresent(PaceClock::now()), false);
    if (viewer_->TakeUnshown(PaceClock::now(), false))
        ShowUnshown();
}

void SdlPlatform::IdleWatched(int ms) {
    WaitWatched(viewer_->AtWait(PaceClock::now(), ms), true);
}

void SdlPlatform::WaitWatched(PaceClock::time_point until, bool pictureDue) {
    for (;;) {
        if (viewer_->StopAsked())
            throw WatchingStopped{};
        if (std::optional<std::string> notice = viewer_->TakeNotice())
            ShowNotice(*notice, viewer_->Paused() ? kWhilePaused : kViewerNoticeTime);
        const PaceClock::time_point now = PaceClock::now();
        if (viewer_->Holding()) {
            if (viewer_->TakeUnshown(now, true))
                ShowUnshown();
            SDL_WaitEventTimeout(nullptr, kHoldPollMs);
            PumpEvents();
            continue;
        }
        if (pictureDue && viewer_->TakeUnshown(now, false))
            ShowUnshown();
        if (now >= until)
            return;
        std::this_thread::sleep_for(std::min<PaceClock::duration>(until - now, kWatchPoll));
        PumpEvents();
    }
}

void SdlPlatform::ShowUnshown() {
    if (unshown_ != nullptr)
        ShowPicture(*unshown_);
}

}  // namespace zensora
