/*
 * Runs scripted calls against the pacer that decides how long a replayed picture or wait lasts and
 * which pictures are shown. The wall time of each call is given by hand, so nothing sleeps and the
 * answers are exact. Each case gets a fresh pacer and its calls build on one another: an answer
 * depends on the presents, waits, speed changes and restarts before it.
 */
#include "media/sdl/watch_pacing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace zensora {
namespace {

using std::chrono::milliseconds;

// Also the length a present stands for when the recorded time has not moved.
constexpr auto kRefresh = milliseconds(16);

// One call on the pacer, at `nowMs` on the wall clock, and what it must answer: the moment
// (in ms) a present or a wait lasts until, or for Show whether the picture is shown (1, 0).
struct Call {
    enum Op { Present, Wait, Show, ShowHeld, Speed, Restart } op;
    int nowMs;
    std::int64_t recordedMs = 0;  // Present, Wait
    // Rows are filled by position, so a Speed row needs a 0 for `recordedMs` before its factor.
    double value = 0;             // Wait: its idle ms; Speed: the factor
    int expected = 0;             // Present, Wait: until; Show, ShowHeld: 1 shown, 0 not
};

struct PacingCase {
    const char* name;
    double factor;
    std::vector<Call> calls;
};

TEST(WatchPacer, HoldsPresentsAndWaitsToTheRecordedTimeOverTheSpeed) {
    using enum Call::Op;
    // Without recorded progress, presents at 1x stand for 16 ms each, reaching 16 and 32. When the
    // recorded time then moves to 40, only the missing 8 ms are added, giving 40; had it moved to
    // 10, the answer would stay 32. Being 84 ms behind keeps the old schedule, but 284 ms behind
    // starts anew at 300. A speed of 8 chosen at 5 puts recorded time 16 at 5 + 16 / 8 = 7.
    const std::vector<PacingCase> cases = {
        {"1x: each present lasts until its recorded time",
         1,
         {{Present, 0, 0, 0, 0},
          {Show, 0, 0, 0, 1},
          {Present, 2, 16, 0, 16},
          {Show, 16, 0, 0, 1},
          {Present, 18, 33, 0, 33},
          {Show, 33, 0, 0, 1}}},
        {"1/2x: twice as long", 0.5, {{Present, 0, 0, 0, 0}, {Present, 2, 16, 0, 32}}},
        {"4x: a quarter, and at most one picture shown per refresh",
         4,
         {{Present, 0, 0, 0, 0},
          {Show, 0, 0, 0, 1},
          {Present, 1, 16, 0, 4},
          {Show, 4, 0, 0, 0},
          {Present, 5, 32, 0, 8},
          {Show, 8, 0, 0, 0},
          {Present, 9, 48, 0, 12},
          {Show, 12, 0, 0, 1}}},
        {"a present without a recorded time stands for one refresh",
         2,
         {{Present, 0, 5, 0, 0}, {Present, 1, 5, 0, 8}, {Present, 9, 5, 0, 16}}},
        {"a wait without a recorded time stands for its own length",
         1,
         {{Wait, 0, 7, 1, 0}, {Wait, 0, 7, 1, 1}, {Wait, 1, 7, 10, 11}, {Wait, 11, 7, 0, 11}}},
        {"time already stood for is not waited for again when the recording's time moves",
         1,
         {{Present, 0, 0, 0, 0},
          {Present, 1, 0, 0, 16},
          {Present, 17, 0, 0, 32},
          {Present, 33, 40, 0, 40},
          {Present, 41, 56, 0, 56}}},
        {"a recorded step shorter than what was stood for adds nothing",
         1,
         {{Present, 0, 0, 0, 0},
          {Present, 1, 0, 0, 16},
          {Present, 17, 0, 0, 32},
          {Present, 33, 10, 0, 32},
          {Present, 34, 26, 0, 48}}},
        {"a loop a little behind goes on at once and keeps to the recording",
         1,
         {{Present, 0, 0, 0, 0}, {Present, 100, 16, 0, 16}, {Present, 101, 32, 0, 32}}},
        {"a stall starts afresh from now instead of racing",
         1,
         {{Present, 0, 0, 0, 0}, {Present, 300, 16, 0, 300}, {Present, 301, 32, 0, 316}}},
        {"a new speed is paced from the moment it was chosen",
         1,
         {{Present, 0, 0, 0, 0}, {Speed, 5, 0, 8, 0}, {Present, 6, 16, 0, 7}}},
        {"after a pause the recording goes on from now",
         1,
         {{Present, 0, 0, 0, 0}, {Restart, 1000}, {Present, 1001, 16, 0, 1016}}},
        {"a held picture is shown at once, and only once",
         1,
         {{Present, 0, 0, 0, 0},
          {Show, 0, 0, 0, 1},
          {Present, 1, 16, 0, 16},
          {ShowHeld, 2, 0, 0, 1},
          {ShowHeld, 3, 0, 0, 0},
          {Show, 40, 0, 0, 0}}},
        {"a wait leaves no picture to show",
         1,
         {{Wait, 0, 0, 1, 0}, {Show, 0, 0, 0, 0}, {ShowHeld, 1, 0, 0, 0}}},
    };
    // The clock's zero, so the expected moments can be written as plain milliseconds.
    const PaceClock::time_point start{};
    for (const PacingCase& c : cases) {
        SCOPED_TRACE(c.name);
        WatchPacer pacer(kRefresh, c.factor);
        for (std::size_t i = 0; i < c.calls.size(); ++i) {
            SCOPED_TRACE(i);
            const Call& call = c.calls[i];
            const PaceClock::time_point now = start + milliseconds(call.nowMs);
            switch (call.op) {
                case Present:
                    EXPECT_EQ(pacer.Present(now, call.recordedMs),
                              start + milliseconds(call.expected));
                    break;
                case Wait:
                    EXPECT_EQ(pacer.Wait(now, call.recordedMs, static_cast<int>(call.value)),
                              start + milliseconds(call.expected));
                    break;
                case Show:
                case ShowHeld:
                    // A held picture skips the limit of one per refresh: it is shown 2 ms after
                    // the last one. Either way a picture is given out once, so the later Show at
                    // 40 gets none.
                    EXPECT_EQ(pacer.TakeUnshown(now, call.op == ShowHeld), call.expected == 1);
                    break;
                case Speed:
                    pacer.SetFactor(call.value, now);
                    break;
                case Restart:
                    pacer.Restart(now);
                    break;
            }
        }
    }
}

}  // namespace
}  // namespace zensora
