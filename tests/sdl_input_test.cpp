#include "media/sdl/sdl_input.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <vector>

namespace zensora {
namespace {

struct FitCase {
    const char* name;
    int width;
    int height;
    ScaleMode mode;
    PictureRect expected;  // x, y, width, height, nearest enlargement
    bool integer;
};

TEST(FitPicture, EachModePlacesAndDrawsThePictureByItsRule) {
    const ScaleMode A = ScaleMode::Auto;
    const ScaleMode S = ScaleMode::Sharp;
    const ScaleMode M = ScaleMode::Smooth;
    const ScaleMode W = ScaleMode::Whole;
    // clang-format off
    const std::vector<FitCase> cases = {
        // Auto: a whole multiple that keeps at least 85 % of the filling size, else that size.
        {"auto 1x", 640, 480, A, {0, 0, 640, 480, 1}, true},
        {"auto 2x of 1280x1024", 1280, 1024, A, {0, 32, 1280, 960, 2}, true},
        {"auto 3x", 2560, 1440, A, {320, 0, 1920, 1440, 3}, true},
        {"auto 2x keeps 89 % of 2.25x", 1920, 1080, A, {320, 60, 1280, 960, 2}, true},
        {"auto 2x keeps 91 % of 2.19x", 1680, 1050, A, {200, 45, 1280, 960, 2}, true},
        {"auto 4x keeps 89 % of 4.5x", 3840, 2160, A, {640, 120, 2560, 1920, 4}, true},
        {"auto 2x would keep 80 %", 1920, 1200, A, {160, 0, 1600, 1200, 1}, false},
        {"auto 1x would keep 62 %", 1366, 768, A, {171, 0, 1024, 768, 1}, false},
        {"auto 1x would keep 80 %", 800, 600, A, {0, 0, 800, 600, 1}, false},
        {"auto wide", 1000, 480, A, {180, 0, 640, 480, 1}, true},
        {"auto smaller than the picture", 320, 480, A, {0, 120, 320, 240, 1}, false},
        // Sharp: fills like smooth, from the smallest whole multiple at least that size.
        {"sharp 1366x768 from 2x", 1366, 768, S, {171, 0, 1024, 768, 2}, false},
        {"sharp 1920x1080 from 3x", 1920, 1080, S, {240, 0, 1440, 1080, 3}, false},
        {"sharp 2560x1440 is 3x", 2560, 1440, S, {320, 0, 1920, 1440, 3}, true},
        {"sharp 3840x2160 from 5x", 3840, 2160, S, {480, 0, 2880, 2160, 5}, false},
        {"sharp 1280x1024 is 2x", 1280, 1024, S, {0, 32, 1280, 960, 2}, true},
        {"sharp 640x480 is 1x", 640, 480, S, {0, 0, 640, 480, 1}, true},
        {"sharp narrow output fills the width", 1000, 1000, S, {0, 125, 1000, 750, 2}, false},
        {"sharp smaller than the picture", 320, 480, S, {0, 120, 320, 240, 1}, false},
        // Smooth: fills, straight from the picture.
        {"smooth 1920x1080", 1920, 1080, M, {240, 0, 1440, 1080, 1}, false},
        {"smooth 2560x1440", 2560, 1440, M, {320, 0, 1920, 1440, 1}, false},
        {"smooth 640x480", 640, 480, M, {0, 0, 640, 480, 1}, true},
        // Whole: the largest whole multiple however small.
        {"whole 1366x768 is 1x", 1366, 768, W, {363, 144, 640, 480, 1}, true},
        {"whole 1920x1200 is 2x", 1920, 1200, W, {320, 120, 1280, 960, 2}, true},
        {"whole 3840x2160 is 4x", 3840, 2160, W, {640, 120, 2560, 1920, 4}, true},
        {"whole smaller than the picture shrinks", 320, 480, W, {0, 120, 320, 240, 1}, false},
        {"no output", 0, 768, S, {0, 0, 640, 480, 1}, true},
    };
    // clang-format on
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PictureRect picture = FitPicture(c.width, c.height, c.mode);
        EXPECT_EQ(picture, c.expected);
        EXPECT_EQ(picture.IntegerScale(), c.integer);
    }
}

TEST(InWindowUnits, APlaceInDrawablePixelsIsTheSamePlaceInWindowPoints) {
    struct Case {
        const char* name;
        PictureRect pixels;
        OutputSize drawable;
        OutputSize window;
        PictureRect expected;
    };
    const Case cases[] = {
        {"same units",
         {240, 0, 1440, 1080, 3},
         {1920, 1080},
         {1920, 1080},
         {240, 0, 1440, 1080, 3}},
        {"twice as dense",
         {480, 0, 2880, 2160, 5},
         {3840, 2160},
         {1920, 1080},
         {240, 0, 1440, 1080, 5}},
        {"odd pixels round to the covering points",
         {171, 1, 1025, 767, 2},
         {1366, 769},
         {683, 384},
         {85, 0, 513, 383, 2}},
        {"no drawable yet", {0, 0, 640, 480, 1}, {0, 0}, {1280, 960}, {0, 0, 640, 480, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(InWindowUnits(c.pixels, c.drawable, c.window), c.expected);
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

// For every mode at the screens players have, and on a screen of twice the density: the
// pointer held to the picture (its confinement rectangle, in window points) reaches the
// field's first and last pixels at its edges, and every play pixel warped to comes back.
TEST(PointerPlace, EveryModeMapsTheConfinedPointerOntoTheWholeField) {
    struct Screen {
        OutputSize pixels;
        OutputSize points;
    };
    const Screen screens[] = {
        {{1366, 768}, {1366, 768}},   {{1920, 1080}, {1920, 1080}}, {{2560, 1440}, {2560, 1440}},
        {{3840, 2160}, {3840, 2160}}, {{3840, 2160}, {1920, 1080}}, {{2732, 1536}, {1366, 768}},
    };
    for (const ScaleMode mode :
         {ScaleMode::Auto, ScaleMode::Sharp, ScaleMode::Smooth, ScaleMode::Whole}) {
        for (const Screen& screen : screens) {
            SCOPED_TRACE(testing::Message()
                         << ScaleModeName(mode) << " " << screen.pixels.width << "x"
                         << screen.pixels.height << " in " << screen.points.width << " points");
            const PictureRect picture =
                InWindowUnits(FitPicture(screen.pixels.width, screen.pixels.height, mode),
                              screen.pixels, screen.points);
            const int right = picture.x + picture.width - 1;
            const int bottom = picture.y + picture.height - 1;
            EXPECT_EQ(WindowToPlay(picture, picture.x, picture.y), (Point{0, 0}));
            EXPECT_EQ(WindowToPlay(picture, right, bottom), (Point{639, 479}));
            EXPECT_EQ(WindowToPlay(picture, right, picture.y), (Point{639, 0}));
            EXPECT_EQ(WindowToPlay(picture, picture.x, bottom), (Point{0, 479}));
            const Point centre = WindowToPlay(picture, picture.x + picture.width / 2,
                                              picture.y + picture.height / 2);
            EXPECT_LE(std::abs(centre.x - 320), 1);
            EXPECT_LE(std::abs(centre.y - 240), 1);
            // One pixel outside the rectangle is already beyond the field's edge.
            EXPECT_EQ(WindowToPlay(picture, picture.x - 1, picture.y - 1), (Point{0, 0}));
            for (const Point play :
                 {Point{0, 0}, Point{639, 479}, Point{320, 240}, Point{1, 478}}) {
                const Point window = PlayToWindow(picture, play);
                EXPECT_EQ(WindowToPlay(picture, window.x, window.y), play)
                    << play.x << "," << play.y;
                EXPECT_GE(window.x, picture.x);
                EXPECT_LE(window.x, right);
                EXPECT_GE(window.y, picture.y);
                EXPECT_LE(window.y, bottom);
            }
        }
    }
}

// The stick moves the game's pointer where the system pointer cannot be warped: readings
// that stand still leave it, only a reading that changed places it.
TEST(SystemPointerReadings, OnlyAMovedReadingPlacesThePointer) {
    struct Step {
        Point reading;
        std::optional<Point> placed;
    };
    const std::vector<Step> steps = {
        {{10, 20}, Point{10, 20}},  // the first reading places the pointer
        {{10, 20}, std::nullopt},   // the mouse stood still while the stick moved
        {{10, 20}, std::nullopt},  {{11, 20}, Point{11, 20}},  // the mouse moved
        {{10, 20}, Point{10, 20}},                             // and back
        {{10, 20}, std::nullopt},
    };
    SystemPointerReadings readings;
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(readings.Moved(steps[i].reading), steps[i].placed);
    }
}

}  // namespace
}  // namespace zensora
