/*
 * Chooses, from what has arrived and three remembered times, whether a run of the window's events
 * needs SDL's full pump, just a pad check, or neither.
 */
#include "media/sdl/event_pumping.h"

namespace zensora {

namespace {

bool Older(const std::optional<PaceClock::time_point>& last, PaceClock::time_point now,
           PaceClock::duration than) {
    // A time never set counts as old, so the first call pumps.
    return !last || now - *last >= than;
}

}  // namespace

EventPumping::SdlPump EventPumping::TakeSdlPump(PaceClock::time_point now,
                                                const EventSources& sources) {
    const bool arrived = !sources.xInput || *sources.xInput || sources.queued;
    if (arrived)
        lastInput_ = now;
    // After input at 0 ms, a call at 200 ms still pumps; from 250 ms on, that input no longer
    // counts.
    const bool onItsOwn = sources.padsPlugged || Older(lastSdlPump_, now, kSdlPumpInterval) ||
                          !Older(lastInput_, now, kSdlPumpAfterInput);
    if (arrived || onItsOwn) {
        // SDL's pump looks at the pads' monitors too.
        lastSdlPump_ = now;
        lastPadCheck_ = now;
        return arrived ? SdlPump::ForInput : SdlPump::OnItsOwn;
    }
    if (!Older(lastPadCheck_, now, kPadCheckInterval))
        return SdlPump::Skip;
    lastPadCheck_ = now;
    return SdlPump::PadCheck;
}

}  // namespace zensora
