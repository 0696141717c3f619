#pragma once
// How the real game paces its passes: on the display's vertical retrace when presents
// really wait for it, otherwise with a limiter that holds every pass to a minimum period.
#include <chrono>
#include <span>

namespace zensora {

using PaceClock = std::chrono::steady_clock;

// The limiter's period when the display does not pace us: one 60 Hz frame.
inline constexpr PaceClock::duration kLimiterPeriod =
    std::chrono::duration_cast<PaceClock::duration>(
        std::chrono::duration<double, std::milli>(1000.0 / 60.0));

struct PacingPlan {
    bool vsync = false;
    // The limiter's minimum period: a full frame without vsync, half a retrace period
    // with it (a guard in case presents stop waiting later).
    PaceClock::duration minPeriod = kLimiterPeriod;
};

// Decides from the intervals between back-to-back presents of a vsync renderer whether
// presents really wait for the retrace of a display refreshing at refreshHz (0 when
// unknown). Drivers claim vsync and return at once, or take long for other reasons.
PacingPlan PlanPacing(std::span<const double> presentIntervalsMs, int refreshHz);

// Deadlines that accumulate steadily, one period apart, so that the time a pass spends
// working does not add to the period. A loop that fell more than a period behind (a
// stall, a pause) starts afresh from now instead of racing to catch up.
class FrameLimiter {
  public:
    explicit FrameLimiter(PaceClock::duration period) : period_(period) {}

    // The moment until which the pass ending at `now` must wait (`now` or earlier: no wait).
    PaceClock::time_point Next(PaceClock::time_point now);
    // When a wait of at least `minimum` from `now`, between presents, ends: the first
    // moment from now + minimum on that lies on the grid of `frame` through the latest
    // deadline (now + minimum before the first one). A loop that waits after presenting, or
    // instead of it, so wakes once a frame, on the beat of its presents.
    PaceClock::time_point WaitEnd(PaceClock::time_point now, PaceClock::duration minimum,
                                  PaceClock::duration frame) const;

  private:
    PaceClock::duration period_;
    PaceClock::time_point deadline_{};
    bool started_ = false;
};

}  // namespace zensora
