/*
 * Checks the arithmetic between window pixels and the 640 x 480 play area. FitPicture places the
 * picture in a window as a PictureRect, WindowToPlay uses that rectangle to turn a pointer
 * position into a play pixel, and PlayToWindow goes the other way. The tables hold positions
 * worked out beforehand, and the last test joins both directions: a play pixel sent to the window
 * has to come back unchanged.
 */
#include "media/sdl/sdl_input.h"

#include <gtest/gtest.h>

#include <vector>

namespace zensora {
namespace {

// A window size and the rectangle expected in it; integer tells whether the scale is a whole
// number. For 1280 x 1024 the scale is 2, so 1280 x 960 leaves 64 rows, 32 of them above.
struct FitCase {
    int width;
    int height;
    PictureRect expected;
    bool integer;
};

TEST(FitPicture, PrefersWholeScalesThatNearlyFillElseFitsTheAspect) {
    const std::vector<FitCase> cases = {
        {640, 480, {0, 0, 640, 480}, true},
        {1280, 1024, {0, 32, 1280, 960}, true},
        {2560, 1440, {320, 0, 1920, 1440}, true},
        {1920, 1080, {320, 60, 1280, 960}, true},    // 2x keeps 89 % of 2.25x
        {1680, 1050, {200, 45, 1280, 960}, true},    // 91 % of 2.19x
        {3840, 2160, {640, 120, 2560, 1920}, true},  // 89 % of 4.5x
        {1920, 1200, {160, 0, 1600, 1200}, false},   // 2x would keep only 80 % of 2.5x
        {1366, 768, {171, 0, 1024, 768}, false},     // 1x: 62 %
        {800, 600, {0, 0, 800, 600}, false},         // 1x: 80 %
        {1000, 480, {180, 0, 640, 480}, true},
        {320, 480, {0, 120, 320, 240}, false},  // smaller than the picture
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const PictureRect picture = FitPicture(c.width, c.height);
        EXPECT_EQ(picture, c.expected);
        EXPECT_EQ(picture.IntegerScale(), c.integer);
    }
}

struct PointCase {
    PictureRect picture;
    Point window;
    Point play;
};

// Positions round down and are held to 0..639 and 0..479. At 2.5x, window x 162 gives 2 / 2.5 =
// 0.8, so play 0, while 163 gives 1.2, so play 1.
TEST(WindowToPlay, ScalesOffsetsAndClampsIntoThePicture) {
    const PictureRect twice{0, 32, 1280, 960};         // 1280 x 1024
    const PictureRect fractional{160, 0, 1600, 1200};  // 1920 x 1200, 2.5x
    // clang-format off
    const std::vector<PointCase> cases = {
        {twice, {0, 32}, {0, 0}},
        {twice, {1, 33}, {0, 0}},
        {twice, {2, 34}, {1, 1}},
        {twice, {1279, 991}, {639, 479}},
        {twice, {640, 31}, {320, 0}},        // top bar
        {twice, {640, 0}, {320, 0}},
        {twice, {640, 992}, {320, 479}},     // bottom bar
        {twice, {640, 1023}, {320, 479}},
        {twice, {-7, 2000}, {0, 479}},       // outside the window
        {twice, {5000, -5}, {639, 0}},
        {fractional, {160, 0}, {0, 0}},
        {fractional, {159, 600}, {0, 240}},  // left bar
        {fractional, {960, 600}, {320, 240}},
        {fractional, {1759, 1199}, {639, 479}},
        {fractional, {1760, 1199}, {639, 479}},  // right bar
        {fractional, {162, 2}, {0, 0}},
        {fractional, {163, 3}, {1, 1}},
    };
    // clang-format on
    for (const PointCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.x << "," << c.window.y);
        EXPECT_EQ(WindowToPlay(c.picture, c.window.x, c.window.y), c.play);
    }
}

TEST(PlayToWindow, EveryPlayPixelComesBackThroughWindowToPlay) {
    const std::vector<PictureRect> pictures = {
        {0, 0, 640, 480},    {0, 32, 1280, 960},     {160, 0, 1600, 1200}, {0, 0, 800, 600},
        {171, 0, 1024, 768}, {640, 120, 2560, 1920}, {3, 1, 641, 481},  // a size just above the
                                                                        // picture's, rounding in
                                                                        // every block
    };
    for (const PictureRect& picture : pictures) {
        SCOPED_TRACE(testing::Message() << picture.width << "x" << picture.height);
        for (int x = 0; x < kScreenWidth; ++x) {
            // One loop covers both axes: y climbs from 0 to 479 while x runs from 0 to 639.
            const Point play{x, x * (kScreenHeight - 1) / (kScreenWidth - 1)};
            // The pixel must lie inside the block: at 2.5x, play 1 begins at 2.5, so window offset
            // 2 would come back as 0 and offset 3 comes back as 1.
            const Point window = PlayToWindow(picture, play);
            ASSERT_EQ(WindowToPlay(picture, window.x, window.y), play) << x;
        }
    }
    // The corners land on the picture's first and last blocks, not in the bars.
    const PictureRect twice{0, 32, 1280, 960};
    EXPECT_EQ(PlayToWindow(twice, {0, 0}), (Point{0, 32}));
    // Column 639 starts at 639 * 2 = 1278, row 479 at 32 + 479 * 2 = 990.
    EXPECT_EQ(PlayToWindow(twice, {639, 479}), (Point{1278, 990}));
}

}  // namespace
}  // namespace zensora
