#pragma once
// How a watched recording is paced: each present and each wait of the game is held to the
// recording's own time, divided by the speed. Where the recording's time does not move
// (a recording whose lines carry no times there), a present stands for one live frame and
// a wait for its own length. Every read is still answered in order: a faster speed only
// shortens the waits, and a picture that would follow the last one shown within less than
// one display refresh goes unshown, to be shown at the next chance if nothing newer comes.
#include <chrono>
#include <cstdint>
#include <optional>

#include "media/sdl/frame_pacing.h"

namespace zensora {

struct WatchStep {
    bool show = false;            // show the picture now (at a wait: the last one unshown)
    PaceClock::time_point until;  // then wait until then (now or earlier: no wait)
};

class WatchPacer {
  public:
    // `refresh`: the display's refresh period, the least time between two shown pictures;
    // also what a present without a recorded time stands for, as the live limiter paces it.
    WatchPacer(PaceClock::duration refresh, double factor);

    // A present at `now`, after the reads up to the recorded time `recordedMs`.
    WatchStep Present(PaceClock::time_point now, std::int64_t recordedMs);
    // A wait of the game at `now`: Idle(idleMs), or 0 for letting the window's events run.
    WatchStep Wait(PaceClock::time_point now, std::int64_t recordedMs, int idleMs);
    // Whether the last picture that went unshown is to be shown now: once a refresh has
    // passed, or at once when `nowAnyway` (the viewer holds on it). Then it counts as shown.
    bool TakeUnshown(PaceClock::time_point now, bool nowAnyway = false);
    // From the next point on at this factor, paced from `now`.
    void SetFactor(double factor, PaceClock::time_point now);
    // After a pause or a step: the next point is paced from `now`.
    void Restart(PaceClock::time_point now);

  private:
    // The moment the point at `recordedMs` is due; `untimedMs` is what it stands for when
    // the recorded time has not moved.
    PaceClock::time_point Due(PaceClock::time_point now, std::int64_t recordedMs, double untimedMs);
    bool RefreshPassed(PaceClock::time_point now) const;

    PaceClock::duration refresh_;
    double factor_;
    std::optional<PaceClock::time_point> due_;  // when the latest point was due
    std::optional<PaceClock::time_point> lastShown_;
    std::int64_t lastRecordedMs_ = 0;
    // Recorded time stood for by points without a time of their own since the time last
    // moved: already waited for, so not waited for again when the time catches up.
    double untimedSinceMove_ = 0;
    bool unshown_ = false;
};

}  // namespace zensora
