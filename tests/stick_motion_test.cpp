#include "media/input/stick_motion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zensora {
namespace {

constexpr double kNear = 1e-9;
constexpr std::int64_t kFrameMs = 10;

TEST(StickMotion, DeadZoneThenSquareCurveAlongTheDeflection) {
    struct Case {
        StickDeflection stick;
        PointerVelocity expected;
    };
    const double diagonal = 700.0 / std::sqrt(2.0);
    const std::vector<Case> cases = {
        {{0.0, 0.0}, {0.0, 0.0}},           {{0.2, 0.0}, {0.0, 0.0}},  // the edge of the dead zone
        {{0.15, -0.12}, {0.0, 0.0}},         // each axis small, length 0.19
        {{1.0, 0.0}, {700.0, 0.0}},          // full deflection: top speed
        {{-1.0, 0.0}, {-700.0, 0.0}},        //
        {{0.0, 1.0}, {0.0, 700.0}},          // down is down on the screen
        {{0.6, 0.0}, {175.0, 0.0}},          // half-way beyond the dead zone: a quarter
        {{0.0, -0.3}, {0.0, -10.9375}},      // an eighth beyond it: 1/64, for aiming
        {{0.8, 0.6}, {560.0, 420.0}},        // length 1 on a slant
        {{1.0, 1.0}, {diagonal, diagonal}},  // a square gate's corner counts as length 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stick.x << "," << c.stick.y);
        const PointerVelocity v = StickVelocity(c.stick);
        EXPECT_NEAR(v.x, c.expected.x, kNear);
        EXPECT_NEAR(v.y, c.expected.y, kNear);
        EXPECT_EQ(StickAtRest(c.stick), c.expected == PointerVelocity{});
    }
}

// Frames of kFrameMs until the pointer, starting at `from`, stops changing.
int FramesToCross(PlayPosition from, StickDeflection stick) {
    int frames = 0;
    for (PlayPosition at = from;; ++frames) {
        const PlayPosition next = StickStep(at, stick, kFrameMs);
        if (next == at)
            return frames;
        at = next;
    }
}

TEST(StickMotion, FullDeflectionCrossesTheFieldInAboutASecond) {
    struct Case {
        StickDeflection stick;
        PlayPosition from;
        int minFrames;
        int maxFrames;
    };
    const std::vector<Case> cases = {
        {{1.0, 0.0}, {0.5, 240.5}, 90, 100},  // 639 px at 7 px a frame: 0.92 s
        {{-1.0, 0.0}, {639.5, 240.5}, 90, 100},
        {{0.0, 1.0}, {320.5, 0.5}, 67, 72},  // 479 px: 0.69 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stick.x << "," << c.stick.y);
        const int frames = FramesToCross(c.from, c.stick);
        EXPECT_GE(frames, c.minFrames);
        EXPECT_LE(frames, c.maxFrames);
    }
}

TEST(StickMotion, SlowDeflectionMovesUnderAPixelAFrameButAddsUp) {
    const StickDeflection slow{0.3, 0.0};  // 10.9375 px/s
    PlayPosition at{100.5, 100.5};
    at = StickStep(at, slow, kFrameMs);
    EXPECT_EQ(std::floor(at.x), 100.0);
    EXPECT_NEAR(at.x, 100.5 + 0.109375, kNear);
    for (int frame = 1; frame < 100; ++frame) at = StickStep(at, slow, kFrameMs);
    EXPECT_NEAR(at.x, 100.5 + 10.9375, 1e-6);
    EXPECT_EQ(at.y, 100.5);
}

TEST(StickMotion, HeldToTheFieldAndToTheLongestStep) {
    struct Case {
        PlayPosition from;
        StickDeflection stick;
        std::int64_t ms;
        PlayPosition expected;
    };
    const std::vector<Case> cases = {
        {{630.5, 5.5}, {1.0, -1.0}, 100, {639.5, 0.5}},      // into the top right corner
        {{3.5, 470.5}, {-0.8, 0.6}, 100, {0.5, 479.5}},      // the bottom left one
        {{320.5, 240.5}, {1.0, 0.0}, 5000, {390.5, 240.5}},  // a long gap: 100 ms of motion
        {{320.5, 240.5}, {1.0, 0.0}, -30, {320.5, 240.5}},   // a clock that went back
        {{320.5, 240.5}, {0.1, 0.1}, 100, {320.5, 240.5}},   // at rest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << " for " << c.ms);
        const PlayPosition at = StickStep(c.from, c.stick, c.ms);
        EXPECT_NEAR(at.x, c.expected.x, kNear);
        EXPECT_NEAR(at.y, c.expected.y, kNear);
    }
}

}  // namespace
}  // namespace zensora
