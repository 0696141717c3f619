#include "play/frame.h"

#include <gtest/gtest.h>

namespace zensora {
namespace {

TEST(FrameTime, FirstFramesOfAGameRampUpBecauseTheRingStartsEmpty) {
    FrameState state;
    const int expected[] = {2, 4, 6, 8, 10, 10};
    for (const int ms : expected) EXPECT_EQ(SmoothFrameTime(state, 10), ms);
    EXPECT_EQ(state.FrameTimes[1], 10) << "the first frame writes entry 1";
}

TEST(FrameTime, CappedAtOneHundredAndSafeAgainstLongStalls) {
    FrameState state;
    for (int i = 0; i < 5; ++i) SmoothFrameTime(state, 200);
    EXPECT_EQ(SmoothFrameTime(state, 200), 100);

    FrameState stalled;
    for (int i = 0; i < 4; ++i) SmoothFrameTime(stalled, 10);
    EXPECT_EQ(SmoothFrameTime(stalled, 40000), 100);  // a 40 s gap does not wrap negative
    EXPECT_EQ(stalled.FrameTimes[0], 500);
    SmoothFrameTime(stalled, -5);  // a clock that went back counts as no time
    EXPECT_EQ(stalled.FrameTimes[1], 0);
}

TEST(PupilMove, HalfAPixelPerMillisecondTowardTheMouse) {
    struct Case {
        Point pupil, mouse;
        int frameMs;
        Point expected;
    };
    const Case cases[] = {
        {{0, 0}, {100, 0}, 10, {5, 0}}, {{100, 100}, {100, 0}, 20, {100, 90}},
        {{0, 0}, {3, 4}, 10, {3, 4}},  // closer than the step: jumps onto the mouse
        {{0, 0}, {30, 40}, 10, {3, 4}}, {{7, 7}, {7, 7}, 0, {7, 7}},
    };
    for (const auto& c : cases) {
        const Point moved = MovePupil(c.pupil, c.mouse, c.frameMs);
        EXPECT_EQ(moved, c.expected) << c.mouse.x << "," << c.mouse.y;
    }
}

TEST(Floor, ScrollsDownAtTheSpeedAndStaysExactOverAnHourOfFrames) {
    float offset = 0;
    EXPECT_EQ(ScrollFloor(offset, 100, 10), 49);
    EXPECT_EQ(ScrollFloor(offset, 100, 10), 48);
    // One row a frame: each top is the one before less one, 0 wrapping to 49.
    int previous = 48;
    for (int frame = 3; frame <= 1'000'000; ++frame) {
        const int top = ScrollFloor(offset, 100, 10);
        ASSERT_EQ(top, previous == 0 ? 49 : previous - 1) << "frame " << frame;
        ASSERT_GE(offset, 0.0f);
        ASSERT_LT(offset, 50.0f);
        previous = top;
        if (frame == 50 || frame == 1'000'000) {  // whole rounds of 50 rows end on row 0
            ASSERT_EQ(top, 0) << "frame " << frame;
        }
    }
}

TEST(SurfaceColor, GreyInTheThirtyTwoBitFormat) {
    const Surface surface(4, 4);
    EXPECT_EQ(SurfaceColor(surface, 128, 128, 128), 0x808080u);
    EXPECT_EQ(SurfaceColor(surface, 255, 0, 0), 0xFF0000u);
    EXPECT_EQ(SurfaceColor(surface, 0, 0, 255), 0x0000FFu);
}

}  // namespace
}  // namespace zensora
