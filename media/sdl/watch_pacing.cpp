#include "media/sdl/watch_pacing.h"

#include <algorithm>

namespace zensora {

namespace {

// A loop that fell this far behind (a stall) goes on from now instead of racing to catch up.
constexpr auto kMostBehind = std::chrono::milliseconds(250);
// A picture may be shown once this share of a refresh passed since the last one, so that a
// recording made at the display's rate shows every picture at 1x despite jitter.
constexpr int kShowAfterQuarters = 3;
constexpr int kQuarters = 4;

PaceClock::duration FromMilliseconds(double ms) {
    return std::chrono::duration_cast<PaceClock::duration>(
        std::chrono::duration<double, std::milli>(ms));
}

}  // namespace

WatchPacer::WatchPacer(PaceClock::duration refresh, double factor)
    : refresh_(refresh), factor_(factor) {}

PaceClock::time_point WatchPacer::Due(PaceClock::time_point now, std::int64_t recordedMs,
                                      double untimedMs) {
    if (!due_) {
        due_ = now;
        lastRecordedMs_ = recordedMs;
        return *due_;
    }
    double stepMs = untimedMs;
    if (recordedMs > lastRecordedMs_) {
        const auto movedMs = static_cast<double>(recordedMs - lastRecordedMs_);
        stepMs = std::max(0.0, movedMs - untimedSinceMove_);
        untimedSinceMove_ = 0;
        lastRecordedMs_ = recordedMs;
    } else {
        untimedSinceMove_ += untimedMs;
    }
    *due_ += FromMilliseconds(stepMs / factor_);
    if (now - *due_ > kMostBehind)
        due_ = now;
    return *due_;
}

PaceClock::time_point WatchPacer::Present(PaceClock::time_point now, std::int64_t recordedMs) {
    waiting_ = true;
    return Due(now, recordedMs, std::chrono::duration<double, std::milli>(refresh_).count());
}

PaceClock::time_point WatchPacer::Wait(PaceClock::time_point now, std::int64_t recordedMs,
                                       int idleMs) {
    return Due(now, recordedMs, idleMs);
}

bool WatchPacer::TakeUnshown(PaceClock::time_point now, bool nowAnyway) {
    const bool refreshPassed =
        !lastShown_ || (now - *lastShown_) * kQuarters >= refresh_ * kShowAfterQuarters;
    if (!waiting_ || !(nowAnyway || refreshPassed))
        return false;
    waiting_ = false;
    lastShown_ = now;
    return true;
}

void WatchPacer::SetFactor(double factor, PaceClock::time_point now) {
    factor_ = factor;
    Restart(now);
}

void WatchPacer::Restart(PaceClock::time_point now) {
    if (due_)
        due_ = now;
}

}  // namespace zensora
