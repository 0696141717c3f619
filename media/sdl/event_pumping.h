#pragma once
// When the real game runs the window's pending events. Each run costs system calls (the
// X connection, the pads' device monitors) and a pass reads many keys, so the events run
// at most once between two presents or idles: the first read, surface check or picture
// after a present or an idle runs them, and the reads after it answer from the input that
// run left. Every press and release is still seen, in order, through the latch.
#include "media/sdl/frame_pacing.h"

namespace zensora {

// A run older than this is run again even within one pass, so that a loop that reads
// without presenting or idling still sees new input within a frame.
inline constexpr PaceClock::duration kEventRunLifetime = kLimiterPeriod;

class EventPumping {
  public:
    // Whether something that needs the events at `now` must run them first.
    bool Due(PaceClock::time_point now) const {
        return !ranThisPass_ || now - lastRun_ >= kEventRunLifetime;
    }
    // The events ran at `now`.
    void Ran(PaceClock::time_point now) {
        ranThisPass_ = true;
        lastRun_ = now;
    }
    // A present or an idle ended: whatever needs the events next runs them again.
    void PassEnded() { ranThisPass_ = false; }

  private:
    bool ranThisPass_ = false;
    PaceClock::time_point lastRun_{};
};

}  // namespace zensora
