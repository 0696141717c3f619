#pragma once
// Milliseconds on the system's monotonic clock, from an arbitrary start. Safe to call from
// a signal handler (clock_gettime is async-signal-safe), so a crash line and the lines
// before it share one time base.
#include <time.h>

#include <cstdint>

namespace zensora {

inline std::int64_t MonotonicMilliseconds() {
    constexpr std::int64_t kMsPerSecond = 1000;
    constexpr std::int64_t kNsPerMs = 1'000'000;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * kMsPerSecond + now.tv_nsec / kNsPerMs;
}

}  // namespace zensora
