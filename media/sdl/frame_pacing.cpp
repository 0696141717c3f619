/*
 * Judges from measured intervals whether presents wait for the display's retrace, and computes the
 * deadlines that pace the passes. Nothing here sleeps or reads the clock: times come in as
 * arguments, and the moments to wait for go out.
 */
#include "media/sdl/frame_pacing.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zensora {

namespace {

// The value at fraction q of the sorted intervals.
double Quantile(std::vector<double> sorted, double q) {
    // Of 5 values, q = 0.25 picks index 1 and q = 0.5 index 2. An empty vector would wrap size() -
    // 1; kMinSamples rules that out.
    const auto index = static_cast<size_t>(std::lround(q * static_cast<double>(sorted.size() - 1)));
    return sorted[index];
}

}  // namespace

PacingPlan PlanPacing(std::span<const double> presentIntervalsMs, int refreshHz) {
    constexpr size_t kMinSamples = 5;
    if (refreshHz <= 0 || presentIntervalsMs.size() < kMinSamples)
        return PacingPlan{};
    std::vector<double> sorted(presentIntervalsMs.begin(), presentIntervalsMs.end());
    std::sort(sorted.begin(), sorted.end());
    // At 60 Hz this is 16.67 ms, so the median must lie between 15 and 18.33 ms and the lower
    // quartile above 12.5 ms.
    const double retraceMs = 1000.0 / refreshHz;
    const double median = Quantile(sorted, 0.5);
    const double low = Quantile(sorted, 0.25);
    // Real vsync: the typical present waits one retrace period, and few return early.
    const bool waitsForRetrace =
        median > 0.9 * retraceMs && median < 1.1 * retraceMs && low > 0.75 * retraceMs;
    if (!waitsForRetrace)
        return PacingPlan{};
    const auto half = std::chrono::duration<double, std::milli>(retraceMs / 2);
    return PacingPlan{true, std::chrono::duration_cast<PaceClock::duration>(half)};
}

PaceClock::time_point FrameLimiter::Next(PaceClock::time_point now) {
    // With period 10 and deadline 100, a call at 120 gives 110, already past, so no wait; at 121
    // the grid restarts there.
    if (!started_ || now - deadline_ > 2 * period_) {
        started_ = true;
        deadline_ = now;
        return deadline_;
    }
    deadline_ += period_;
    return deadline_;
}

PaceClock::time_point FrameLimiter::WaitEnd(PaceClock::time_point now, PaceClock::duration minimum,
                                            PaceClock::duration frame) const {
    const PaceClock::time_point earliest = now + minimum;
    if (!started_ || frame <= PaceClock::duration::zero())
        return earliest;
    if (earliest <= deadline_)
        return deadline_;
    // Division rounded up, in clock ticks: with deadline 100 and frame 10, earliest 110 stays 110,
    // while 111 gives 120.
    const auto frames = (earliest - deadline_ + frame - PaceClock::duration{1}) / frame;
    return deadline_ + frames * frame;
}

}  // namespace zensora
