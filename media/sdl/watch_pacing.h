#pragma once
// How a watched recording is paced: each present and each wait of the game is held to the
// recording's own time, divided by the speed. Where the recording's time does not move
// (a recording whose lines carry no times there), a present stands for one display refresh,
// as the live limiter paces it, and a wait for its own length. Every read is still answered
// in order: a faster speed only shortens the waits. A picture is shown once it is due, but
// never sooner than a display refresh after the last one shown: until then it waits, and a
// newer picture replaces it unshown.
#include <chrono>
#include <cstdint>
#include <optional>

#include "media/sdl/frame_pacing.h"

namespace zensora {

class WatchPacer {
  public:
    // `refresh`: the display's refresh period, the least time between two shown pictures.
    WatchPacer(PaceClock::duration refresh, double factor);

    // A picture presented at `now`, after the reads up to the recorded time `recordedMs`:
    // when it is due (now or earlier: at once). It is waiting to be shown from then on.
    PaceClock::time_point Present(PaceClock::time_point now, std::int64_t recordedMs);
    // A wait of the game at `now` (Idle(idleMs), or 0 for letting the window's events run):
    // until when it lasts.
    PaceClock::time_point Wait(PaceClock::time_point now, std::int64_t recordedMs, int idleMs);
    // Whether the waiting picture, which is due, is to be shown now: once a refresh passed
    // since the last one shown, or at once when `nowAnyway` (the viewer holds on it). A
    // picture shown counts as shown.
    bool TakeUnshown(PaceClock::time_point now, bool nowAnyway);
    // From the next point on at this factor, paced from `now`.
    void SetFactor(double factor, PaceClock::time_point now);
    // After a pause or a step: the next point is paced from `now`.
    void Restart(PaceClock::time_point now);

  private:
    // When the point at `recordedMs` is due; `untimedMs` is what it stands for when the
    // recorded time has not moved.
    PaceClock::time_point Due(PaceClock::time_point now, std::int64_t recordedMs, double untimedMs);

    PaceClock::duration refresh_;
    double factor_;
    std::optional<PaceClock::time_point> due_;  // when the latest point was due
    std::optional<PaceClock::time_point> lastShown_;
    std::int64_t lastRecordedMs_ = 0;
    // Recorded time stood for by points without a time of their own since the time last
    // moved: already waited for, so not waited for again when the time catches up.
    double untimedSinceMove_ = 0;
    bool waiting_ = false;  // a picture presented and not shown
};

}  // namespace zensora
