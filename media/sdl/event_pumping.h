#pragma once
// When the real game runs the window's pending events. Each run costs system calls (the
// X connection, the pads' device monitors) and a pass reads many keys, so the events run
// at most once between two presents or idles: the first read, surface check or picture
// after a present or an idle runs them, and the reads after it answer from the input that
// run left. Every press and release is still seen, in order, through the latch.
// A run that finds nothing arrived (the X connection quiet, SDL's queue empty, no pad
// plugged in) skips SDL's own pump, which polls the pads' device monitors and reads the
// connection several times over. The pads' monitors are still looked at once a second
// (a pad plugged in), and SDL's pump still runs now and then for what it does on its own
// time (keeping the screen saver off) and at every run for a while after anything arrived
// (a focus change it holds back).
#include <optional>

#include "media/sdl/frame_pacing.h"

namespace zensora {

// A run older than this is run again even within one pass, so that a loop that reads
// without presenting or idling still sees new input within a frame.
inline constexpr PaceClock::duration kEventRunLifetime = kLimiterPeriod;
// How often the pads' device monitors are looked at: a pad plugged in is seen within that.
inline constexpr PaceClock::duration kPadCheckInterval = std::chrono::seconds(1);
// SDL's pump runs at least this often (it holds the screen saver off every 30 s).
inline constexpr PaceClock::duration kSdlPumpInterval = std::chrono::seconds(10);
// And at every run for this long after anything arrived (SDL holds a focus change back
// for 200 ms after a change of display mode).
inline constexpr PaceClock::duration kSdlPumpAfterInput = std::chrono::milliseconds(250);

// What may have brought events since SDL's pump last ran.
struct EventSources {
    // Whether the X server sent anything not yet taken; nothing where the window is not an
    // X11 one, and then only SDL's pump can tell.
    std::optional<bool> xInput;
    // SDL's queue holds events already (made by SDL itself, not read from X).
    bool queued = false;
    // A pad's buttons and stick are read by SDL's pump itself.
    bool padsPlugged = false;
};

class EventPumping {
  public:
    // Whether something that needs the events at `now` must run them first.
    bool Due(PaceClock::time_point now) const {
        return !ranThisPass_ || now - lastRun_ >= kEventRunLifetime;
    }
    // They were run at `now`.
    void Ran(PaceClock::time_point now) {
        ranThisPass_ = true;
        lastRun_ = now;
    }
    // A present or an idle ended: whatever needs the events next runs them again.
    void PassEnded() { ranThisPass_ = false; }

    // Whether a run at `now` must go through SDL's pump, and why; unless skipped, the pump
    // counts as run.
    enum class SdlPump {
        Skip,      // nothing can have arrived
        PadCheck,  // nothing arrived, but the pads' monitors are due
        OnItsOwn,  // for what SDL does on its own time, or still after the last input
        ForInput,  // something arrived: also the pointer may have moved
    };
    SdlPump TakeSdlPump(PaceClock::time_point now, const EventSources& sources);

  private:
    bool ranThisPass_ = false;
    PaceClock::time_point lastRun_{};
    std::optional<PaceClock::time_point> lastSdlPump_;
    std::optional<PaceClock::time_point> lastPadCheck_;
    std::optional<PaceClock::time_point> lastInput_;
};

}  // namespace zensora
