#include "media/sdl/frame_pacing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "play/frame.h"

namespace zensora {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

struct PacingCase {
    const char* name;
    std::vector<double> intervalsMs;
    int refreshHz;
    bool vsync;
};

TEST(PlanPacing, TrustsVsyncOnlyWhenPresentsWaitForTheRetrace) {
    const std::vector<PacingCase> cases = {
        {"60 Hz retrace", {16.5, 16.7, 16.8, 16.6, 16.7, 16.7, 16.9, 16.4}, 60, true},
        {"240 Hz retrace", {4.2, 4.1, 4.2, 4.2, 4.1, 4.2}, 240, true},
        {"one early return", {16.7, 16.7, 2.0, 16.7, 16.6, 16.8, 16.7}, 60, true},
        {"claimed but not waiting", {1.1, 1.0, 1.2, 1.1, 1.1, 1.0}, 60, false},
        {"slow presents, not the retrace", {9.0, 9.2, 8.9, 9.1, 9.0, 9.0}, 60, false},
        {"waits only every other time", {0.5, 16.7, 0.5, 16.7, 0.5, 16.7, 0.5, 16.7}, 60, false},
        {"refresh rate unknown", {16.7, 16.7, 16.7, 16.7, 16.7, 16.7}, 0, false},
        {"too few presents", {16.7, 16.7}, 60, false},
    };
    for (const PacingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PacingPlan plan = PlanPacing(c.intervalsMs, c.refreshHz);
        EXPECT_EQ(plan.vsync, c.vsync);
        if (c.vsync) {
            // Only a guard below the retrace period: it never delays a real retrace.
            const std::chrono::duration<double, std::milli> guard = plan.minPeriod;
            EXPECT_NEAR(guard.count(), 500.0 / c.refreshHz, 0.01);
        } else {
            EXPECT_EQ(plan.minPeriod, kLimiterPeriod);
        }
    }
}

TEST(FrameLimiter, DeadlinesStayOnAGridWhateverThePassCosts) {
    const auto period = milliseconds(16);
    FrameLimiter limiter(period);
    const PaceClock::time_point start{};
    EXPECT_EQ(limiter.Next(start + milliseconds(100)), start + milliseconds(100));
    // Work of 3 ms, then of 10 ms: the next pass still begins one period after the last.
    EXPECT_EQ(limiter.Next(start + milliseconds(103)), start + milliseconds(116));
    EXPECT_EQ(limiter.Next(start + milliseconds(126)), start + milliseconds(132));
    // A pass 5 ms late gets no wait, and the following one catches up on the grid.
    EXPECT_EQ(limiter.Next(start + milliseconds(153)), start + milliseconds(148));
    EXPECT_EQ(limiter.Next(start + milliseconds(155)), start + milliseconds(164));
}

TEST(FrameLimiter, StartsAfreshAfterAStallInsteadOfRacing) {
    FrameLimiter limiter(milliseconds(16));
    const PaceClock::time_point start{};
    limiter.Next(start);
    limiter.Next(start + milliseconds(1));
    // A pause of half a second (a lost display): no burst of unpaced passes follows.
    const auto back = start + milliseconds(516);
    EXPECT_EQ(limiter.Next(back), back);
    EXPECT_EQ(limiter.Next(back + microseconds(500)), back + milliseconds(16));
}

struct WaitCase {
    const char* name;
    // The presents' deadlines asked for (none: no present yet), then the wait.
    std::vector<int> presentsAtMs;
    int nowMs;
    int minimumMs;
    int frameMs;
    int endsAtMs;
};

TEST(FrameLimiter, WaitsBetweenPresentsEndOnTheBeatOfThePresents) {
    const std::vector<WaitCase> cases = {
        {"before any present: just the wait's own time", {}, 100, 1, 16, 101},
        {"just after a present: on to the next frame", {100}, 100, 1, 16, 116},
        {"a loop that only waits: frame after frame", {100}, 116, 1, 16, 132},
        {"work took longer than a frame: the frame after", {100}, 121, 1, 16, 132},
        {"a longer wait that ends before the next frame: that frame", {100}, 105, 10, 16, 116},
        {"a longer wait that passes the next frame: the one after", {100}, 107, 10, 16, 132},
        {"a present that did not wait for its deadline: that deadline",
         {100, 101},
         101,
         1,
         16,
         116},
        {"the frame may differ from the limiter's period (vsync)", {100}, 101, 1, 32, 132},
        {"no frame: the wait's own time", {100}, 101, 1, 0, 102},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        FrameLimiter limiter(milliseconds(16));
        const PaceClock::time_point start{};
        for (const int at : c.presentsAtMs) limiter.Next(start + milliseconds(at));
        EXPECT_EQ(limiter.WaitEnd(start + milliseconds(c.nowMs), milliseconds(c.minimumMs),
                                  milliseconds(c.frameMs)),
                  start + milliseconds(c.endsAtMs));
    }
}

TEST(FrameLimiter, SixtyHertzPeriodKeepsWholeMillisecondFrameTimesNearSeventeen) {
    // Passes released on the limiter's deadlines, read in whole milliseconds and averaged
    // over five frames by play's smoothing: the speed error stays within 5 %.
    FrameLimiter limiter(kLimiterPeriod);
    PaceClock::time_point now{};
    std::vector<long long> ticks;
    for (int pass = 0; pass < 600; ++pass) {
        now = limiter.Next(now + microseconds(300));
        ticks.push_back(std::chrono::duration_cast<milliseconds>(now.time_since_epoch()).count());
    }
    FrameState state;
    double moved = 0;
    for (size_t i = 1; i < ticks.size(); ++i) {
        const int frameMs = SmoothFrameTime(state, ticks[i] - ticks[i - 1]);
        if (i >= 5)  // the ring of five frame times is full from here on
            moved += frameMs;
    }
    const double elapsed = static_cast<double>(ticks.back() - ticks[4]);
    EXPECT_NEAR(moved / elapsed, 1.0, 0.05);
}

}  // namespace
}  // namespace zensora
