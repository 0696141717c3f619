/*
 * Draws on small Surfaces and compares the result pixel by pixel with a slower, plainer answer: a
 * blit written out by its definition, a table of expected pixels, the same picture drawn
 * unclipped, or a second set of surfaces. Targets start filled with a known value, so a pixel that
 * was wrongly touched or wrongly left alone shows up. The text tests measure which pixels differ
 * from the background, using the Fonts service for the glyphs. The last fixture runs random steps
 * on four surfaces and also checks their change reports: take a mark, draw, then ask ChangedSince
 * which rectangles may differ.
 */
#include "media/drawing/surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "media/codecs/fonts.h"
#include "tests/support/noise_surface.h"
#include "tests/support/test_fonts.h"

namespace zensora {
namespace {

constexpr std::uint32_t kGuard = 0x00A5A5A5;  // what a target holds before a test draws
// The key differs from kGuard, so a key pixel that is copied by mistake shows as 0 where the guard
// value should have stayed.
constexpr std::uint32_t kKey = 0x00000000;

// Rect{} stands for the whole surface in BltColorFill, a rule that the first row of kFillCases
// checks. Nearly every test here sets up its target through this helper, so if that rule breaks,
// failures appear far beyond the fill tests.
Surface Filled(int width, int height, std::uint32_t value) {
    Surface surface(width, height);
    surface.BltColorFill(Rect{}, value);
    return surface;
}

// A 4 x 3 sprite whose pixels all differ, with two key-coloured ones.
Surface Sprite() {
    Surface sprite(4, 3);
    std::uint32_t* pixels = sprite.MutablePixels();
    // The values run from 0x00100000 at i = 0 to 0x00C01621 at i = 11, so the top byte stays 0 and
    // none of them equals the key. A pixel copied from the wrong place therefore always has a
    // wrong value.
    for (int i = 0; i < 12; ++i) pixels[i] = 0x00100000u * (i + 1) + 0x0203u * i;
    // Index 1 is pixel (1, 0) and index 10 is (2, 2). The opaque runs are thus 1 and 2 pixels in
    // the first row, 4 in the second, and 2 and 1 in the third, so runs touch both side edges of
    // the sprite.
    pixels[1] = kKey;
    pixels[10] = kKey;
    sprite.SetColorKey(kKey);
    return sprite;
}

// The blit by its definition: each source pixel of the rectangle that exists and lands
// inside the target is copied, unless it is keyed.
Surface ReferenceBlit(Surface target, int x, int y, const Surface& source, Rect rect, bool keyed) {
    // Just the zero rectangle is widened to the whole source. An inverted one such as Rect{3, 2,
    // 1, 0} stays as it is, and the loops then never run, because sy starts at 2 and has to be
    // below 0.
    if (rect.IsZero())
        rect = Rect{0, 0, source.Width(), source.Height()};
    std::uint32_t* out = target.MutablePixels();
    for (int sy = rect.top; sy < rect.bottom; ++sy) {
        for (int sx = rect.left; sx < rect.right; ++sx) {
            if (sx < 0 || sy < 0 || sx >= source.Width() || sy >= source.Height())
                continue;
            // The offset counts from the corner of the rectangle as given, even where that corner
            // lies outside the source. With Rect{-1, -1, 6, 5} at (1, 1), source pixel (0, 0)
            // lands on 1 + 0 + 1 = 2 in both directions, not on (1, 1). A blit that clips the
            // rectangle has to move its target point along with it.
            const int tx = x + sx - rect.left;
            const int ty = y + sy - rect.top;
            if (tx < 0 || ty < 0 || tx >= target.Width() || ty >= target.Height())
                continue;
            const std::uint32_t value = source.Pixel(sx, sy);
            // The key is dereferenced without a test, so pass keyed as true only for a source that
            // has a colour key set.
            if (keyed && value == *source.ColorKey())
                continue;
            out[static_cast<size_t>(ty) * target.Width() + tx] = value;
        }
    }
    return target;
}

// The sizes are compared first, so that the loops read only pixels both surfaces have. ASSERT
// leaves this function at the first difference, which keeps a broken blit to one message, but the
// calling test goes on with its next case.
void ExpectSamePixels(const Surface& actual, const Surface& expected) {
    ASSERT_EQ(actual.Width(), expected.Width());
    ASSERT_EQ(actual.Height(), expected.Height());
    for (int y = 0; y < actual.Height(); ++y) {
        for (int x = 0; x < actual.Width(); ++x) {
            ASSERT_EQ(actual.Pixel(x, y), expected.Pixel(x, y)) << "at " << x << "," << y;
        }
    }
}

// The point (x, y) is where the top left corner of the source rectangle goes, and a source of
// Rect{} means the whole picture.
struct BlitCase {
    const char* name;
    int x;
    int y;
    Rect source;
};

// On a 6 x 5 target a blit that escaped clipping on the right would land on the next
// row's left pixels, and one below the last row outside the buffer (ASan sees that).
const BlitCase kBlitCases[] = {
    {"inside", 1, 1, Rect{}},
    {"left edge", -2, 1, Rect{}},
    {"right edge", 4, 1, Rect{}},
    {"top edge", 1, -2, Rect{}},
    {"bottom edge", 1, 4, Rect{}},
    {"top-left corner", -3, -2, Rect{}},
    {"bottom-right corner", 5, 4, Rect{}},
    {"part of the source", 2, 2, Rect{1, 1, 3, 3}},
    {"source rect beyond the source", 1, 1, Rect{-1, -1, 6, 5}},
    {"source rect beyond the source and target", -1, 3, Rect{-2, 1, 7, 9}},
    {"wholly right", 6, 0, Rect{}},
    {"wholly below", 0, 5, Rect{}},
    {"wholly left", -4, 2, Rect{}},
    {"wholly above", 2, -3, Rect{}},
    {"far away", 100000, -100000, Rect{}},
    {"source rect outside the source", 0, 0, Rect{5, 0, 9, 3}},
    {"inverted source rect", 0, 0, Rect{3, 2, 1, 0}},
};

// The sprite has its colour key set in both passes, so the unkeyed pass also checks that the key
// pixels are copied when the flag is absent.
TEST(SurfaceBlit, MatchesTheDefinitionOnEveryEdgeKeyedAndUnkeyed) {
    const Surface sprite = Sprite();
    for (const BlitCase& blit : kBlitCases) {
        for (const bool keyed : {false, true}) {
            SCOPED_TRACE(std::string(blit.name) + (keyed ? ", keyed" : ", unkeyed"));
            Surface target = Filled(6, 5, kGuard);
            // This has to come before the blit: ReferenceBlit takes the target by value and draws
            // on its own copy, which must still hold nothing but the guard value.
            const Surface expected =
                ReferenceBlit(target, blit.x, blit.y, sprite, blit.source, keyed);
            const std::uint32_t flags = DDBLTFAST_WAIT | (keyed ? DDBLTFAST_SRCCOLORKEY : 0);
            target.BltFast(blit.x, blit.y, sprite, blit.source, flags);
            ExpectSamePixels(target, expected);
        }
    }
}

// A source as wide as the target: whole rows lie end to end on both sides, and may be
// copied as one block only when nothing else shifts or cuts them.
TEST(SurfaceBlit, SourceAsWideAsTheTargetMatchesTheDefinition) {
    auto numbered = [](int width) {
        Surface source(width, 4);
        std::uint32_t* pixels = source.MutablePixels();
        // The factor goes no higher than 28 (7 x 4 pixels), so no byte overflows into the next:
        // the last value is 0x001C3854. Each pixel has its own number, and a row copied from one
        // pixel too far along is noticed.
        for (int i = 0; i < width * 4; ++i) pixels[i] = 0x00010203u * (i + 1);
        return source;
    };
    const Surface wide = numbered(6);
    // The second source is one pixel wider than the target. Its rows also lie end to end, but
    // copying them as one block would carry column 6 of one row into column 0 of the next.
    const Surface wider = numbered(7);
    // At y 3 only source rows 0 and 1 still fit into the 5 target rows, and at y -2 only rows 2
    // and 3 are left, landing on rows 0 and 1. The middle rows are full rows of the 6-wide source
    // but leave out the last column of the 7-wide one.
    const BlitCase cases[] = {
        {"whole", 0, 0, Rect{}},
        {"lower, bottom cut", 0, 3, Rect{}},
        {"higher, top cut", 0, -2, Rect{}},
        {"middle rows", 0, 1, Rect{0, 1, 6, 3}},
        {"shifted right", 1, 0, Rect{}},
        {"shifted left", -1, 1, Rect{}},
        {"narrower source rect", 0, 0, Rect{1, 0, 6, 4}},
    };
    for (const Surface* source : {&wide, &wider}) {
        for (const BlitCase& blit : cases) {
            SCOPED_TRACE(std::string(blit.name) + " of " + std::to_string(source->Width()));
            Surface target = Filled(6, 5, kGuard);
            const Surface expected =
                ReferenceBlit(target, blit.x, blit.y, *source, blit.source, false);
            target.BltFast(blit.x, blit.y, *source, blit.source, DDBLTFAST_WAIT);
            ExpectSamePixels(target, expected);
        }
    }
}

// Opaque runs of every length from 1 to 20 pixels, one per row between key pixels, with
// a clipped edge cutting some of them: short and long runs are copied differently.
TEST(SurfaceBlit, KeyedRunsOfEveryLengthMatchTheDefinition) {
    constexpr int kLongest = 20;
    Surface sprite(kLongest + 4, kLongest);
    std::uint32_t* pixels = sprite.MutablePixels();
    for (int y = 0; y < kLongest; ++y) {
        for (int x = 0; x < sprite.Width(); ++x) {
            // Row y is opaque from column 2 to column y + 2, a run of y + 1 pixels: column 2 alone
            // in row 0, columns 2 to 21 in row 19. Two key columns stay free on the left and at
            // least two on the right, so no run touches the sprite's edge by itself.
            const bool opaque = x >= 2 && x < 2 + y + 1;
            pixels[y * sprite.Width() + x] = opaque ? 0x00010203u * (x + 1) + 0x40000u * y : kKey;
        }
    }
    sprite.SetColorKey(kKey);
    // At x 0 the 24 columns fit into the 30 of the target. At -5 columns 0 to 4 are cut, so the
    // runs of 1 to 3 pixels vanish and the longer ones lose their first three. At 10 columns 20
    // and up are cut, which takes one pixel from the run in row 18 and two from that in row 19.
    for (const int x : {0, -5, 10}) {
        SCOPED_TRACE("at x " + std::to_string(x));
        Surface target = Filled(30, kLongest, kGuard);
        const Surface expected = ReferenceBlit(target, x, 0, sprite, Rect{}, true);
        target.BltFast(x, 0, sprite, Rect{}, DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY);
        ExpectSamePixels(target, expected);
    }
}

TEST(SurfaceBlit, BlitThatMissesTheTargetLeavesItUntouched) {
    const Surface sprite = Sprite();
    // Each point puts the 4 x 3 sprite exactly against the outside of the 6 x 5 target, for
    // example -4 + 4 = 0 on the left. A clipping test that is off by one would draw a row or a
    // column here.
    for (const auto& [x, y] : {std::pair{6, 0}, {-4, 0}, {0, 5}, {0, -3}, {-4, -3}, {6, 5}}) {
        Surface target = Filled(6, 5, kGuard);
        const std::uint64_t before = target.Generation();
        target.BltFast(x, y, sprite, Rect{}, DDBLTFAST_WAIT);
        ExpectSamePixels(target, Filled(6, 5, kGuard));
        // The pixels alone would not show that a blit with nothing to draw had still counted as a
        // change. The generation has to stay the same as well.
        EXPECT_EQ(target.Generation(), before) << x << "," << y;
    }
}

// The three other pixels are each one step from the key in a single channel. A comparison that
// allowed a tolerance, or looked at only some of the channels, would drop one of them.
TEST(SurfaceBlit, ColorKeyComparesThePixelValueExactly) {
    Surface source(4, 1);
    std::uint32_t* pixels = source.MutablePixels();
    pixels[0] = 0x000000;
    pixels[1] = 0x000001;
    pixels[2] = 0x010000;
    pixels[3] = 0x000100;
    source.SetColorKey(0x000000);
    Surface target = Filled(4, 1, kGuard);
    target.BltFast(0, 0, source, Rect{}, DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY);
    EXPECT_EQ(target.Pixel(0, 0), kGuard);
    EXPECT_EQ(target.Pixel(1, 0), 0x000001u);
    EXPECT_EQ(target.Pixel(2, 0), 0x010000u);
    EXPECT_EQ(target.Pixel(3, 0), 0x000100u);
}

// Whatever a surface may work out from its pixels and its key for faster keyed blits has to be
// renewed after either of them changes. The test changes one at a time, with a blit before each
// change so that there is something to go stale.
TEST(SurfaceBlit, KeyedSourceRedrawnOrRekeyedBetweenBlitsShowsItsNewPicture) {
    Surface source = Filled(3, 2, 0x0000FF);
    source.SetColorKey(0x0000FF);
    Surface target = Filled(3, 2, kGuard);
    target.BltFast(0, 0, source, Rect{}, DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY);
    EXPECT_EQ(target.Pixel(1, 1), kGuard);

    source.BltColorFill(Rect{1, 1, 2, 2}, 0x123456);  // the picture changes
    target.BltFast(0, 0, source, Rect{}, DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY);
    EXPECT_EQ(target.Pixel(1, 1), 0x123456u);
    EXPECT_EQ(target.Pixel(0, 1), kGuard);

    source.SetColorKey(0x123456);  // the key changes
    // Without a new target, pixel (1, 1) would still hold 0x123456 from the blit before, whether
    // or not the new key worked.
    target = Filled(3, 2, kGuard);
    target.BltFast(0, 0, source, Rect{}, DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY);
    EXPECT_EQ(target.Pixel(1, 1), kGuard);
    EXPECT_EQ(target.Pixel(0, 1), 0x0000FFu);
}

// A new surface holds 0 in its pixels, which is also the key set here. Without the flag those
// pixels are copied all the same, and with the flag but no key the source counts as fully opaque.
// ReferenceBlit can't serve for the second half, since it needs a key.
TEST(SurfaceBlit, KeyIsIgnoredWithoutTheFlagAndTheFlagWithoutAKey) {
    Surface keyed(2, 1);
    keyed.SetColorKey(0);
    Surface target = Filled(2, 1, kGuard);
    target.BltFast(0, 0, keyed, Rect{}, DDBLTFAST_WAIT);
    EXPECT_EQ(target.Pixel(0, 0), 0u);

    const Surface unkeyed(2, 1);
    target = Filled(2, 1, kGuard);
    target.BltFast(0, 0, unkeyed, Rect{}, DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY);
    EXPECT_EQ(target.Pixel(1, 0), 0u);
}

// The zero rectangle has two meanings in this table. As rect it asks for the whole surface, while
// as filled it stands for no pixels at all, because the test below then looks for x >= 0 and x < 0
// at once.
struct FillCase {
    const char* name;
    Rect rect;
    Rect filled;  // the part of the 6 x 5 surface that must change
};

const FillCase kFillCases[] = {
    {"zero rect is the whole surface", Rect{}, Rect{0, 0, 6, 5}},
    {"inside", Rect{1, 1, 3, 4}, Rect{1, 1, 3, 4}},
    {"over the left and top edges", Rect{-3, -2, 2, 1}, Rect{0, 0, 2, 1}},
    {"over the right and bottom edges", Rect{4, 3, 9, 8}, Rect{4, 3, 6, 5}},
    {"larger than the surface", Rect{-10, -10, 10, 10}, Rect{0, 0, 6, 5}},
    {"wholly outside", Rect{6, 0, 9, 5}, Rect{}},
    {"inverted", Rect{4, 4, 1, 1}, Rect{}},
};

// All 30 pixels are checked, not just those in the rectangle, so a fill that runs over an edge
// into the next row is found too. For Rect{4, 3, 9, 8} just the 2 x 2 pixels in the bottom right
// corner may change.
TEST(SurfaceFill, FillsExactlyTheClippedRectangle) {
    for (const FillCase& fill : kFillCases) {
        SCOPED_TRACE(fill.name);
        Surface surface = Filled(6, 5, kGuard);
        surface.BltColorFill(fill.rect, 0x123456);
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 6; ++x) {
                const bool inside = x >= fill.filled.left && x < fill.filled.right &&
                                    y >= fill.filled.top && y < fill.filled.bottom;
                ASSERT_EQ(surface.Pixel(x, y), inside ? 0x123456u : kGuard) << x << "," << y;
            }
        }
    }
}

// The reference gets the full rectangle written out instead of Rect{}, so its own handling of the
// zero rectangle has no part in the result.
TEST(SurfaceBlit, ZeroRectCopiesTheWholeSource) {
    const Surface source = Filled(3, 2, 0x00ABCDEF);
    Surface target = Filled(5, 4, kGuard);
    target.BltFast(1, 1, source, Rect{}, DDBLTFAST_WAIT);
    ExpectSamePixels(target,
                     ReferenceBlit(Filled(5, 4, kGuard), 1, 1, source, Rect{0, 0, 3, 2}, false));
}

// ---- Lines and the rounded box ----

TEST(SurfaceLine, WidthTwoCrosshairCoversExactlyTwoRowsAndColumnsAroundTheCentre) {
    // A line of width 2 along row 20 covers rows 19 and 20, and its ends reach from column 9 to
    // column 30, one pixel before the start point. That makes 22 x 2 pixels for each line, with a
    // 2 x 2 square shared in the middle.
    Surface surface(40, 40);
    surface.SetForeColor(RGB(255, 0, 0));
    surface.SetDrawWidth(2);
    surface.DrawLine(10, 20, 30, 20);
    surface.DrawLine(20, 10, 20, 30);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            const bool across = y >= 19 && y <= 20 && x >= 9 && x <= 30;
            const bool down = x >= 19 && x <= 20 && y >= 9 && y <= 30;
            ASSERT_EQ(surface.Pixel(x, y), across || down ? 0xFF0000u : 0u) << x << "," << y;
        }
    }
}

TEST(SurfaceLine, WidthOneDiagonalTakesOnePixelPerStepBothEndsIncluded) {
    Surface surface(6, 6);
    surface.SetForeColor(RGB(0, 0, 255));
    // The line runs from the bottom right up to the top left, and both end points must still be
    // drawn: four pixels, (1, 1) to (4, 4). No draw width is set, so the test also relies on a new
    // surface drawing lines one pixel wide.
    surface.DrawLine(4, 4, 1, 1);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            const bool onLine = x == y && x >= 1 && x <= 4;
            ASSERT_EQ(surface.Pixel(x, y), onLine ? 0x0000FFu : 0u) << x << "," << y;
        }
    }
}

// The message box: white outline, grey inside, from (50, 50) to (590, 430), corners 50 x 50.
class MessageBox : public ::testing::Test {
  protected:
    static constexpr std::uint32_t kWhite = 0xFFFFFF;
    static constexpr std::uint32_t kGrey = 0x808080;
    static constexpr std::uint32_t kBelow = 0x102030;

    void SetUp() override {
        screen.SetForeColor(RGB(255, 255, 255));
        screen.SetFillColor(RGB(128, 128, 128));
        // The right and bottom values are exclusive: the last outline column is 589 and the last
        // row 429. No draw width is set, so the outline takes the default of one pixel.
        screen.DrawRoundedBox(50, 50, 590, 430, 50, 50);
    }

    // The background is neither white nor grey, so the corners outside the curve can be told apart
    // from outline and fill.
    Surface screen = Filled(640, 480, kBelow);
};

TEST_F(MessageBox, PixelsAtEdgesCornersAndInside) {
    struct Probe {
        int x;
        int y;
        std::uint32_t expected;
    };
    // Corners of 50 x 50 mean a radius of 25, which puts the centre of the top left curve near
    // (75, 75). Pixel (55, 55) is about 28 away and stays background, (57, 57) is about 25.5 away
    // and is outline, and (60, 60) is about 21 away and is fill. The probes at the bottom right
    // are mirror images, such as 639 - 57 = 582 and 479 - 57 = 422.
    const Probe probes[] = {
        {320, 49, kBelow},  {320, 50, kWhite},  {320, 51, kGrey},   {320, 240, kGrey},
        {320, 428, kGrey},  {320, 429, kWhite}, {320, 430, kBelow}, {49, 240, kBelow},
        {50, 240, kWhite},  {51, 240, kGrey},   {588, 240, kGrey},  {589, 240, kWhite},
        {590, 240, kBelow}, {50, 50, kBelow},   {55, 55, kBelow},   {589, 429, kBelow},
        {57, 57, kWhite},   {582, 422, kWhite}, {60, 60, kGrey},    {579, 419, kGrey},
        {75, 50, kWhite},   {50, 75, kWhite},   {565, 429, kWhite}, {589, 405, kWhite},
    };
    for (const Probe& probe : probes) {
        EXPECT_EQ(screen.Pixel(probe.x, probe.y), probe.expected) << probe.x << "," << probe.y;
    }
}

TEST_F(MessageBox, IsSymmetricAndEveryRowIsOutlineFillOutline) {
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            // The box is centred on the 640 x 480 screen: its first and last columns add up to 50
            // + 589 = 639 and its rows to 50 + 429 = 479. If the box is moved, these mirror sums
            // have to change with it.
            ASSERT_EQ(screen.Pixel(x, y), screen.Pixel(639 - x, y)) << x << "," << y;
            ASSERT_EQ(screen.Pixel(x, y), screen.Pixel(x, 479 - y)) << x << "," << y;
        }
    }
    for (int y = 0; y < 480; ++y) {
        // Runs of equal colour along the row, left to right.
        std::vector<std::uint32_t> runs;
        for (int x = 0; x < 640; ++x) {
            if (runs.empty() || runs.back() != screen.Pixel(x, y))
                runs.push_back(screen.Pixel(x, y));
        }
        const bool outside = y < 50 || y >= 430;
        const bool edge = y == 50 || y == 429;
        // Only the first and last rows of the box are white without any grey. Row 51 must already
        // have five runs, and a second white run on either side, such as a speck inside the curve,
        // makes the list longer and fails.
        const std::vector<std::uint32_t> expected =
            outside ? std::vector{kBelow}
            : edge  ? std::vector{kBelow, kWhite, kBelow}
                    : std::vector{kBelow, kWhite, kGrey, kWhite, kBelow};
        ASSERT_EQ(runs, expected) << "row " << y;
    }
}

TEST_F(MessageBox, OutlineHasNoGapsRoundTheCorner) {
    // Where the left outline of one row ends, the next row's outline starts at most one
    // pixel further on, so the curve is closed for the eye and for flood fills alike.
    auto outlineOf = [&](int y) {
        // Neither loop has a limit of its own. They end because the function is called just for
        // rows 50 to 240, each of which crosses the outline.
        int first = 0;
        while (screen.Pixel(first, y) != kWhite) ++first;
        int last = first;
        while (screen.Pixel(last + 1, y) == kWhite) ++last;
        return std::pair{first, last};
    };
    // The rows from the top edge to the middle of the left side are enough, since the symmetry
    // test carries the result over to the other corners.
    for (int y = 50; y < 240; ++y) {
        const auto [first, last] = outlineOf(y);
        const auto [nextFirst, nextLast] = outlineOf(y + 1);
        EXPECT_LE(nextFirst, last + 1) << "row " << y;
        // On the way down this corner the outline moves to the left, so this is the check that
        // finds a gap. If the white of one row starts at column 66, that of the next has to reach
        // at least column 65.
        EXPECT_GE(nextLast + 1, first) << "row " << y;
    }
}

// ---- Text ----

Surface WithFont(int width, int height, std::uint32_t background, const FontSpec& font,
                 PackedColor color) {
    Surface surface = Filled(width, height, background);
    surface.SetFont(font);
    surface.SetForeColor(color);
    return surface;
}

// The starting values lose every comparison, so the first inked pixel sets all four sides. Without
// any ink the box stays inverted, so look at pixels before relying on the sides.
struct Ink {
    int left = 1 << 30;
    int top = 1 << 30;
    int right = -1;  // last column with ink
    int bottom = -1;
    int pixels = 0;
};

// Anything that differs from the background counts as ink, including faintly covered glyph edges.
// The background passed in must be the value the surface was filled with, or the whole surface
// counts.
Ink InkOf(const Surface& surface, std::uint32_t background) {
    Ink ink;
    for (int y = 0; y < surface.Height(); ++y) {
        for (int x = 0; x < surface.Width(); ++x) {
            if (surface.Pixel(x, y) == background)
                continue;
            ink = Ink{std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x),
                      std::max(ink.bottom, y), ink.pixels + 1};
        }
    }
    return ink;
}

// Sizes are not compared, so both surfaces must have the same width and height. Unlike
// ExpectSamePixels it returns its answer, which lets a test demand that two pictures differ.
bool SamePixels(const Surface& a, const Surface& b) {
    return std::equal(a.Pixels(), a.Pixels() + a.Width() * a.Height(), b.Pixels());
}

// The text is drawn at y 7, so the baseline lies at 7 + 25 = 32 and the last inked row is the one
// above it, 31. The letters used have no parts below the baseline, which would move that bottom
// row.
TEST(SurfaceText, DrawsInsideTheLineBoxWithTopLeftAtThePoint) {
    // Arial 20 points bold at 96 dpi: a 30-pixel line with its baseline 25 pixels down.
    Surface surface = WithFont(120, 60, kGuard, kMenuFont, RGB(255, 255, 255));
    surface.DrawText(10, 7, "HH", testing::TestFonts());
    const Ink ink = InkOf(surface, kGuard);
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.left, 12);
    EXPECT_LT(ink.right, 10 + 2 * 20);
    EXPECT_GE(ink.top, 7 + 4);  // capitals start below the accent space
    EXPECT_LE(ink.top, 7 + 8);
    EXPECT_EQ(ink.bottom, 7 + 24);  // "H" stands on the baseline
    EXPECT_EQ(surface.Pixel(ink.left + 1, 7 + 15), 0xFFFFFFu) << "a bold stem is fully covered";
}

TEST(SurfaceText, BackgroundStaysAndEdgesBlendWithIt) {
    constexpr std::uint32_t kBackground = 0x203040;
    Surface surface = WithFont(200, 40, kBackground, kMenuFont, RGB(255, 255, 255));
    surface.DrawText(5, 5, "Zensora", testing::TestFonts());
    const Ink ink = InkOf(surface, kBackground);
    ASSERT_GT(ink.pixels, 100);
    int blended = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 200; ++x) {
            const std::uint32_t p = surface.Pixel(x, y);
            if (p == kBackground || p == 0xFFFFFF)
                continue;
            ++blended;
            // Between the background and white in every channel, by the same coverage.
            const int red = (p >> 16) & 0xFF, green = (p >> 8) & 0xFF, blue = p & 0xFF;
            EXPECT_GT(red, 0x20);
            EXPECT_GT(green, 0x30);
            EXPECT_GT(blue, 0x40);
            // Both sides work out the coverage from one channel. At half coverage red is about
            // 0x20 + 112 = 144 and blue about 0x40 + 96 = 160, giving 112 / 223 = 0.502 and 96 /
            // 191 = 0.503. The tolerance leaves room for each channel being rounded to a whole
            // number.
            EXPECT_NEAR((red - 0x20) / double(0xFF - 0x20), (blue - 0x40) / double(0xFF - 0x40),
                        0.02);
        }
    }
    EXPECT_GT(blended, 0) << "glyph edges are smoothed into the background";
}

TEST(SurfaceText, AnotherColourChangesOnlyTheColour) {
    constexpr PackedColor kGreen = RGB(0, 254, 0);
    Surface white = WithFont(200, 40, 0, kMenuFont, RGB(255, 255, 255));
    Surface green = WithFont(200, 40, 0, kMenuFont, kGreen);
    white.DrawText(3, 4, "Spiel starten", testing::TestFonts());
    green.DrawText(3, 4, "Spiel starten", testing::TestFonts());
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 200; ++x) {
            // Over black, the white drawing shows the coverage in each channel.
            const std::uint32_t coverage = white.Pixel(x, y) & 0xFF;
            // Adding 127 before the division rounds to the nearest value: coverage 128 gives
            // (32512 + 127) / 255 = 127, and full coverage gives 254. The result sits in the green
            // byte alone, so any red or blue fails too.
            const std::uint32_t expected = ((254 * coverage + 127) / 255) << 8;
            ASSERT_EQ(green.Pixel(x, y), expected) << x << "," << y;
        }
    }
}

// The window is given in the coordinates of the 320 x 200 picture and has to lie inside it. Its
// width and height become the size of the small surface.
struct ClipWindow {
    const char* name;
    Rect window;  // part of the unclipped picture that the small surface shows
};

const ClipWindow kClipWindows[] = {
    {"cut on all four sides", Rect{110, 95, 150, 105}},
    {"figure leaves right and bottom", Rect{60, 60, 130, 100}},
    {"figure leaves left and top", Rect{150, 100, 260, 160}},
    {"figure misses the surface", Rect{0, 0, 50, 40}},
};

// A figure must set each font, colour and width it depends on, because it is drawn on new
// surfaces, and it may use only positions relative to the origin, or the shifted drawing would not
// match.
struct ClipFigure {
    const char* name;
    std::function<void(Surface&, int ox, int oy)> draw;  // draws relative to (ox, oy)
};

const ClipFigure kClipFigures[] = {
    {"text",
     [](Surface& s, int ox, int oy) {
         s.SetFont(kMenuFont);
         s.SetForeColor(RGB(255, 255, 0));
         s.DrawText(ox, oy, "Hilfe öffnen", testing::TestFonts());
     }},
    {"wide line",
     [](Surface& s, int ox, int oy) {
         s.SetForeColor(RGB(255, 0, 0));
         s.SetDrawWidth(3);
         // With the origin at (100, 80) the line runs from (90, 85) to (190, 115). It starts left
         // of the origin, so clipping can't count on figures beginning there.
         s.DrawLine(ox - 10, oy + 5, ox + 90, oy + 35);
     }},
    {"rounded box",
     [](Surface& s, int ox, int oy) {
         s.SetForeColor(RGB(255, 255, 255));
         s.SetFillColor(RGB(128, 128, 128));
         s.SetDrawWidth(2);
         s.DrawRoundedBox(ox, oy, ox + 100, oy + 40, 30, 20);
     }},
};

TEST(SurfaceClipping, ClippedDrawingEqualsTheSamePartOfAnUnclippedOne) {
    constexpr int kOriginX = 100, kOriginY = 80;
    for (const ClipFigure& figure : kClipFigures) {
        Surface whole = Filled(320, 200, kGuard);
        figure.draw(whole, kOriginX, kOriginY);
        // A figure that drew nothing would match in every window, so the whole picture must have
        // ink before the comparisons mean anything.
        ASSERT_GT(InkOf(whole, kGuard).pixels, 0) << figure.name;
        for (const ClipWindow& clip : kClipWindows) {
            SCOPED_TRACE(std::string(figure.name) + ", " + clip.name);
            const Rect& w = clip.window;
            Surface part = Filled(w.Width(), w.Height(), kGuard);
            // Moving the origin back by the window's corner puts the same part of the figure on
            // the small surface. For Rect{110, 95, 150, 105} the figure starts at (-10, -15) on a
            // surface of 40 x 10 pixels.
            figure.draw(part, kOriginX - w.left, kOriginY - w.top);
            Surface expected = Filled(w.Width(), w.Height(), kGuard);
            expected.BltFast(0, 0, whole, w, DDBLTFAST_WAIT);
            ExpectSamePixels(part, expected);
        }
    }
}

TEST(SurfaceText, TextBeyondEverySideDrawsNothing) {
    // On the 80 x 30 surface, x 80 and y 30 are the first positions past the right and bottom
    // edges. At y -40 the 30-pixel line ends well above the top, and -300 is further left than the
    // word is wide.
    for (const auto& [x, y] : {std::pair{-300, 5}, {80, 5}, {5, -40}, {5, 30}}) {
        Surface surface = WithFont(80, 30, kGuard, kMenuFont, RGB(255, 255, 255));
        const std::uint64_t before = surface.Generation();
        surface.DrawText(x, y, "Zensora", testing::TestFonts());
        EXPECT_EQ(InkOf(surface, kGuard).pixels, 0) << x << "," << y;
        EXPECT_EQ(surface.Generation(), before);
    }
}

TEST(SurfaceText, GermanLettersAndTheAverageSignRenderAsTheirOwnGlyphs) {
    struct Letter {
        const char* text;
        const char* lookalike;  // a glyph the letter must not come out as
    };
    // The letter ß is the UTF-8 bytes C3 9F. Taken for two Latin-1 letters and encoded once more,
    // they become C3 83 C2 9F, the second lookalike for it.
    const Letter letters[] = {
        {"ü", "u"},
        {"Ø", "O"},
        {"ß", "\xEE\x80\x80"},      // a private-use character: the font's missing-glyph box
        {"ß", "\xC3\x83\xC2\x9F"},  // its two bytes read as Latin-1 letters
        {"Ö", "O"},
    };
    for (const Letter& letter : letters) {
        Surface drawn = WithFont(40, 40, 0, kMenuFont, RGB(255, 255, 255));
        Surface other = WithFont(40, 40, 0, kMenuFont, RGB(255, 255, 255));
        drawn.DrawText(4, 4, letter.text, testing::TestFonts());
        other.DrawText(4, 4, letter.lookalike, testing::TestFonts());
        // The ink count is needed besides the comparison, because a letter that drew nothing would
        // also differ from its lookalike.
        EXPECT_GT(InkOf(drawn, 0).pixels, 30) << letter.text;
        EXPECT_FALSE(SamePixels(drawn, other)) << letter.text << " vs " << letter.lookalike;
    }
    Surface umlaut = WithFont(40, 40, 0, kMenuFont, RGB(255, 255, 255));
    Surface plain = WithFont(40, 40, 0, kMenuFont, RGB(255, 255, 255));
    umlaut.DrawText(4, 4, "ü", testing::TestFonts());
    plain.DrawText(4, 4, "u", testing::TestFonts());
    EXPECT_LT(InkOf(umlaut, 0).top, InkOf(plain, 0).top) << "the dots stand above the u";
}

// The surface fresh never has a font set, so it shows what a new surface starts with. The word has
// no descenders, so its ink must end in row 12, just above the baseline.
TEST(SurfaceText, DefaultFontIsArialTenPointsRegular) {
    Surface fresh = Filled(100, 30, 0);
    Surface set = Filled(100, 30, 0);
    set.SetFont(FontSpec{"Arial", 10, false});
    fresh.SetForeColor(RGB(255, 255, 255));
    set.SetForeColor(RGB(255, 255, 255));
    fresh.DrawText(0, 0, "Zensora", testing::TestFonts());
    set.DrawText(0, 0, "Zensora", testing::TestFonts());
    EXPECT_GT(InkOf(fresh, 0).pixels, 0);
    EXPECT_TRUE(SamePixels(fresh, set));
    EXPECT_EQ(InkOf(fresh, 0).bottom, 12) << "10 points: the baseline 13 pixels down";
}

TEST(SurfaceText, SizeBoldAndFamilyEachChangeTheGlyphs) {
    // Each of the later fonts differs from the first in one property only: weight, size or family.
    // If a cache of drawn lines left one of them out of its key, two of these pictures would come
    // out equal.
    const FontSpec fonts[] = {
        {"Arial", 20, true},
        {"Arial", 20, false},
        {"Arial", 14, true},
        {"Times New Roman", 20, true},
    };
    std::vector<Surface> drawn;
    for (const FontSpec& font : fonts) {
        drawn.push_back(WithFont(200, 40, 0, font, RGB(255, 255, 255)));
        drawn.back().DrawText(2, 2, "Zensora", testing::TestFonts());
        EXPECT_GT(InkOf(drawn.back(), 0).pixels, 0) << font.name;
    }
    for (size_t i = 0; i < drawn.size(); ++i) {
        for (size_t j = i + 1; j < drawn.size(); ++j) {
            EXPECT_FALSE(SamePixels(drawn[i], drawn[j])) << i << " vs " << j;
        }
    }
    EXPECT_GT(InkOf(drawn[0], 0).pixels, InkOf(drawn[1], 0).pixels) << "bold has more ink";
}

TEST(SurfaceText, MissingFontOrEmptyTextDrawsNothing) {
    // The three ways to have no font are no file name at all, a name without a file behind it, and
    // a file that is not a font. Each gets its own Fonts object, so a failure remembered from one
    // can't hide the next.
    const FontResolver resolvers[] = {
        [](const FontSpec&) { return std::optional<std::string>(); },
        [](const FontSpec&) { return std::optional<std::string>("/nonexistent/font.ttf"); },
        [](const FontSpec&) { return std::optional<std::string>("/etc/hostname"); },
    };
    for (const FontResolver& resolver : resolvers) {
        Fonts fonts(resolver);
        Surface surface = WithFont(100, 40, kGuard, kMenuFont, RGB(255, 255, 255));
        surface.DrawText(0, 0, "Zensora", fonts);
        surface.DrawText(0, 0, "Zensora", fonts);  // the failure is remembered, not retried
        EXPECT_EQ(InkOf(surface, kGuard).pixels, 0);
    }
    Surface surface = WithFont(100, 40, kGuard, kMenuFont, RGB(255, 255, 255));
    surface.DrawText(0, 0, "", testing::TestFonts());
    EXPECT_EQ(InkOf(surface, kGuard).pixels, 0);
}

TEST(SurfaceText, ALineDroppedFromTheCacheRendersTheSameAgain) {
    Fonts fonts;
    const auto first = fonts.Render(kMenuFont, "Einstellungen");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(fonts.Render(kMenuFont, "Einstellungen"), first) << "kept while in use";
    // This many lines with different texts are enough to fill the cache by themselves, so the
    // first line has to go.
    for (size_t i = 0; i < Fonts::kCachedLines; ++i) {
        ASSERT_NE(fonts.Render(kMenuFont, "Zeile " + std::to_string(i)), nullptr);
    }
    const auto again = fonts.Render(kMenuFont, "Einstellungen");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, first) << "the oldest line was dropped";
    // The first line is still read here, after the cache has dropped it. What Render returns must
    // therefore keep its line alive for as long as the caller holds it.
    EXPECT_EQ(again->width, first->width);
    EXPECT_EQ(again->height, first->height);
    EXPECT_EQ(again->alpha, first->alpha);
}

TEST(FontFiles, NamesResolveToMetricCompatibleFaces) {
    struct Case {
        FontSpec font;
        const char* file;
    };
    const Case cases[] = {
        {{"Arial", 20, false}, "LiberationSans-Regular.ttf"},
        {{"Arial", 20, true}, "LiberationSans-Bold.ttf"},
        {{"Times New Roman", 12, false}, "LiberationSerif-Regular.ttf"},
        {{"Times New Roman", 12, true}, "LiberationSerif-Bold.ttf"},
        {{"MS Sans Serif", 8, false}, "LiberationSans-Regular.ttf"},
        {{"MS Sans Serif", 8, true}, "LiberationSans-Bold.ttf"},
    };
    for (const Case& c : cases) {
        const auto file = ResolveFontFile(c.font);
        ASSERT_TRUE(file.has_value()) << c.font.name;
        // The slash in front makes the name match a whole file name rather than the end of a
        // longer one. The folder is left open, since it depends on the machine, but the fonts must
        // be installed there.
        EXPECT_TRUE(file->ends_with(std::string("/") + c.file)) << c.font.name << " -> " << *file;
    }
}

// Random drawing on a few surfaces, each step checked against the same step done on
// copies that have no history (so every copy is done whole), and every changed pixel
// checked to lie inside what the surface reports as changed since an earlier mark.
class SurfaceChanges : public ::testing::Test {
  protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;
    static constexpr int kMargin = 4;
    // The values are indexes into real_, model_ and held_, so their order must match the list in
    // SetUp. kSurfaces comes last and gives the number of surfaces.
    enum Which { kBackground, kBuffer, kPrimary, kSpare, kSurfaces };

    struct Held {
        PixelMark mark;
        std::vector<std::uint32_t> pixels;  // what the surface held at the mark
    };

    // The random test calls this again for each seed, so everything has to be replaced, the held
    // marks included, as they belong to the surfaces of the previous seed. Fonts are set before
    // the models are made because Fresh copies the font.
    void SetUp() override {
        real_ = {testing::NoiseSurface(kWidth, kHeight, 1),
                 Filled(kWidth + 2 * kMargin, kHeight + 2 * kMargin, 0), Surface(kWidth, kHeight),
                 testing::NoiseSurface(kWidth, kHeight, 2)};
        for (Surface& surface : real_) surface.SetFont(kMenuFont);
        model_.clear();
        for (const Surface& surface : real_) model_.push_back(Fresh(surface));
        held_.assign(kSurfaces, {});
    }

    // A surface with the same pixels and drawing state but no history of copies.
    static Surface Fresh(const Surface& from) {
        Surface fresh(from.Width(), from.Height());
        std::copy(from.Pixels(), from.Pixels() + from.Width() * from.Height(),
                  fresh.MutablePixels());
        // Only the font and the fore colour are carried over. A step that depends on the fill
        // colour or the draw width has to set it itself, or the model would draw with other
        // settings than the real surface.
        fresh.SetFont(from.Font());
        fresh.SetForeColor(from.ForeColor());
        return fresh;
    }

    static std::vector<std::uint32_t> PixelsOf(const Surface& surface) {
        return {surface.Pixels(), surface.Pixels() + surface.Width() * surface.Height()};
    }

    // Does `step` to surface `which` of both sets, `source` being the same surface of the
    // set; then compares and checks the reports of the changed surface(s).
    void Step(Which which, Which source,
              const std::function<void(Surface& target, Surface& source)>& step) {
        step(real_[which], real_[source]);
        // The model is rebuilt for each step, so nothing remembered about earlier copies can
        // shorten the work on it. The real surface keeps its history and must still end up with
        // the same pixels.
        Surface model = Fresh(model_[which]);
        // A step from a surface onto itself must see its own pixels.
        step(model, which == source ? model : model_[source]);
        model_[which] = std::move(model);
        CheckSurface(which);
        // A step may change its source as well, as SwapPixels does, so the second surface is
        // compared too.
        if (source != which)
            CheckSurface(source);
    }

    void CheckSurface(Which which) {
        const Surface& surface = real_[which];
        ASSERT_TRUE(SamePixels(surface, model_[which])) << "surface " << which << " " << trail_;
        // A report may be larger than the real change but never smaller: each pixel that differs
        // from the held copy must lie in one of the rectangles. Pixels that changed and changed
        // back count as equal, so they put no demand on the report.
        for (const Held& held : held_[which]) {
            const RectList changed = surface.ChangedSince(held.mark);
            for (const Rect& rect : changed) {
                // Rectangles must be clipped to the surface, so that whoever copies the reported
                // parts needs no clipping of their own.
                ASSERT_TRUE(rect.left >= 0 && rect.top >= 0 && rect.right <= surface.Width() &&
                            rect.bottom <= surface.Height())
                    << "surface " << which << " " << trail_;
            }
            for (int y = 0; y < surface.Height(); ++y) {
                for (int x = 0; x < surface.Width(); ++x) {
                    if (surface.Pixel(x, y) ==
                        held.pixels[static_cast<size_t>(y) * surface.Width() + x])
                        continue;
                    const bool inside =
                        std::any_of(changed.begin(), changed.end(), [&](const Rect& r) {
                            return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                        });
                    ASSERT_TRUE(inside) << "surface " << which << " changed at " << x << "," << y
                                        << " outside what it reports; " << trail_;
                }
            }
        }
    }

    void Hold(Which which) {
        std::vector<Held>& held = held_[which];
        constexpr size_t kHeldPerSurface = 3;
        if (held.size() == kHeldPerSurface)
            held.erase(held.begin());
        // The mark and the pixel copy must be taken with no drawing in between, as the check
        // treats them as one moment. Only the three latest are kept, which limits the comparisons
        // after each step.
        held.push_back(Held{real_[which].Mark(), PixelsOf(real_[which])});
    }

    std::vector<Surface> real_;
    std::vector<Surface> model_;
    std::vector<std::vector<Held>> held_;
    std::string trail_;
};

TEST_F(SurfaceChanges, RandomDrawingMatchesWholeCopiesAndStaysInsideTheReports) {
    const Surface sprite = Sprite();
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        SetUp();
        // A fixed seed makes a failure repeatable, though only with the same standard library,
        // since the numbers that uniform_int_distribution makes from a given engine are left to
        // the implementation.
        std::mt19937 random(seed);
        auto number = [&](int low, int high) {
            return std::uniform_int_distribution<int>(low, high)(random);
        };
        auto anySurface = [&] { return static_cast<Which>(number(0, kSurfaces - 1)); };
        // Rectangles may be empty, hang over an edge or miss the surface altogether: left goes
        // from -10 to 68 on surfaces 64 or 72 pixels wide, with widths from 0 to 30.
        auto anyRect = [&] {
            const int left = number(-10, kWidth + 4);
            const int top = number(-10, kHeight + 4);
            return Rect{left, top, left + number(0, 30), top + number(0, 24)};
        };
        trail_ = "seed " + std::to_string(seed) + ":";
        for (int step = 0; step < 300; ++step) {
            const int kind = number(0, 11);
            trail_.append(1, ' ').append(std::to_string(kind));
            // About one step in six first takes a mark, before anything is drawn, so the step's
            // own changes count against it.
            if (number(0, 5) == 0)
                Hold(anySurface());
            const Which target = anySurface();
            switch (kind) {
                case 0:
                case 1:
                case 2:  // the menu's background, the same copy again and again
                    Step(kBuffer, kBackground, [](Surface& t, Surface& s) {
                        t.BltFast(kMargin, kMargin, s, Rect{}, DDBLTFAST_WAIT);
                    });
                    break;
                case 3:
                case 4:  // its visible part onto the screen
                    // The source rectangle is (4, 4) to (68, 52), exactly the 64 x 48 pixels
                    // inside the buffer's margin, and it covers the whole screen surface.
                    Step(kPrimary, kBuffer, [](Surface& t, Surface& s) {
                        t.BltFast(0, 0, s,
                                  Rect{kMargin, kMargin, kMargin + kWidth, kMargin + kHeight},
                                  DDBLTFAST_WAIT);
                    });
                    break;
                case 5: {
                    // Step runs its function twice, once on each set of surfaces. Random values
                    // must therefore be drawn beforehand and captured; drawn inside the function,
                    // they would differ between the two runs.
                    const Rect rect = anyRect();
                    const std::uint32_t value = random() & 0xFFFFFF;
                    Step(target, target,
                         [&](Surface& t, Surface&) { t.BltColorFill(rect, value); });
                    break;
                }
                case 6: {
                    const int x = number(-30, kWidth + 4);
                    const int y = number(-20, kHeight + 4);
                    const PackedColor color = RGB(number(0, 255), number(0, 255), 0);
                    Step(target, target, [&](Surface& t, Surface&) {
                        t.SetForeColor(color);
                        t.DrawText(x, y, "Spiel", testing::TestFonts());
                    });
                    break;
                }
                case 7: {
                    const int x = number(-4, kWidth + 4);
                    const int y = number(-4, kHeight + 4);
                    Step(target, target, [&](Surface& t, Surface&) {
                        t.BltFast(x, y, sprite, Rect{}, DDBLTFAST_SRCCOLORKEY);
                    });
                    break;
                }
                case 8: {
                    // The index fits surfaces of 64 x 48, which both possible targets are. A write
                    // through the raw pointer names no rectangle, yet the reports must still
                    // include the pixel.
                    const int at = number(0, kWidth * kHeight - 1);
                    const std::uint32_t value = random() & 0xFFFFFF;
                    const Which which = number(0, 1) == 0 ? kBackground : kSpare;
                    Step(which, which,
                         [&](Surface& t, Surface&) { t.MutablePixels()[at] = value; });
                    break;
                }
                case 9:
                    Step(kBackground, kSpare, [](Surface& t, Surface& s) { t.SwapPixels(s); });
                    break;
                case 10: {  // any plain copy, onto itself too
                    const Which source = anySurface();
                    const Rect rect = anyRect();
                    const int x = number(-10, kWidth);
                    const int y = number(-10, kHeight);
                    Step(target, source,
                         [&](Surface& t, Surface& s) { t.BltFast(x, y, s, rect, DDBLTFAST_WAIT); });
                    break;
                }
                default: {
                    const Rect a = anyRect();
                    const int width = number(1, 3);
                    const PackedColor color = RGB(number(0, 255), 0, number(0, 255));
                    Step(target, target, [&](Surface& t, Surface&) {
                        t.SetForeColor(color);
                        // Inverting the colour bits makes the fill differ from the outline in
                        // every channel, so a mix-up of the two is visible.
                        t.SetFillColor(color ^ 0xFFFFFF);
                        t.SetDrawWidth(width);
                        // An even width draws a line, vertical when the width is 0, and an odd one
                        // draws a box, which may be narrower than its own 8-pixel corners.
                        if (a.Width() % 2 == 0)
                            t.DrawLine(a.left, a.top, a.right, a.bottom);
                        else
                            t.DrawRoundedBox(a.left, a.top, a.right, a.bottom, 8, 6);
                    });
                    break;
                }
            }
            // A failed ASSERT leaves only CheckSurface, not this loop. Without the check the
            // remaining steps would go on from surfaces that already differ and bury the first
            // failure.
            if (HasFatalFailure())
                return;
        }
    }
}

TEST_F(SurfaceChanges, MarksTellSurfacesApart) {
    const Surface& background = real_[kBackground];
    const Rect whole{0, 0, kWidth, kHeight};
    // The copy has the same pixels, but a mark belongs to one surface and not to its contents, so
    // the original's mark must tell it nothing and the whole area counts as changed.
    const Surface copy = background;
    Surface moved = testing::NoiseSurface(kWidth, kHeight, 3);
    // The mark is taken before the move, since the surface that takes over the pixels must still
    // recognise it.
    const PixelMark movedMark = moved.Mark();
    const Surface movedTo = std::move(moved);
    struct Case {
        const char* name;
        const Surface& surface;
        PixelMark mark;
        std::vector<Rect> expected;
    };
    const Case cases[] = {
        {"its own mark, nothing drawn since", background, background.Mark(), {}},
        {"another surface's mark", background, real_[kSpare].Mark(), {whole}},
        {"no mark", background, PixelMark{}, {whole}},
        {"a copy is another surface", copy, background.Mark(), {whole}},
        {"a moved surface keeps its marks", movedTo, movedMark, {}},
    };
    for (const Case& c : cases) {
        const RectList changed = c.surface.ChangedSince(c.mark);
        EXPECT_EQ(std::vector<Rect>(changed.begin(), changed.end()), c.expected) << c.name;
    }
}

// A menu pass laid again over the same background reports only what its text and pointer
// touch, so that the copy to the screen and the present stay small.
TEST_F(SurfaceChanges, AMenuPassAgainReportsOnlyWhatItDrawsOver) {
    Surface& buffer = real_[kBuffer];
    Surface& primary = real_[kPrimary];
    const Surface sprite = Sprite();
    auto pass = [&](int pointerX) {
        buffer.BltFast(kMargin, kMargin, real_[kBackground], Rect{}, DDBLTFAST_WAIT);
        buffer.SetForeColor(RGB(255, 255, 255));
        buffer.DrawText(10, 10, "Spiel", testing::TestFonts());
        buffer.BltFast(pointerX, 30, sprite, Rect{}, DDBLTFAST_SRCCOLORKEY);
        primary.BltFast(0, 0, buffer, Rect{kMargin, kMargin, kMargin + kWidth, kMargin + kHeight},
                        DDBLTFAST_WAIT);
    };
    // The first copy is done whole, the second too but marked, so that what is drawn over
    // it is told apart from then on.
    pass(20);
    pass(20);
    const PixelMark settled = primary.Mark();
    pass(40);
    const RectList changed = primary.ChangedSince(settled);
    // What the text alone reports on a surface of its own.
    Surface probe = Fresh(buffer);
    // The text is drawn on a surface without history, so its report holds the text alone and can
    // serve as the measure for the menu pass.
    const PixelMark beforeText = probe.Mark();
    probe.DrawText(10, 10, "Spiel", testing::TestFonts());
    const RectList text = probe.ChangedSince(beforeText);
    ASSERT_EQ(text.Size(), 1u);
    // Buffer positions become screen positions by taking off the margin, so text at 10 starts at
    // 6. Only the right and bottom sides are limited to the screen, because the text starts well
    // inside the other two.
    const Rect textOnScreen{text.begin()->left - kMargin, text.begin()->top - kMargin,
                            std::min(text.begin()->right - kMargin, kWidth),
                            std::min(text.begin()->bottom - kMargin, kHeight)};
    // The pointer's old place counts as well as its new one, because laying the background again
    // uncovers it. On the screen the two 4 x 3 areas start at (16, 26) and (36, 26).
    const Rect pointers[] = {MakeRect(20 - kMargin, 30 - kMargin, 4, 3),
                             MakeRect(40 - kMargin, 30 - kMargin, 4, 3)};
    EXPECT_GT(changed.Area(), 0);
    EXPECT_LE(changed.Area(), textOnScreen.Width() * textOnScreen.Height() + 2 * 4 * 3);
    for (const Rect& rect : changed) {
        // A union that equals the larger rectangle means the reported one lies wholly inside it.
        // One rectangle joining the text and a pointer beyond it would fail here, even if the
        // total area were within the limit.
        const bool known = Union(rect, textOnScreen) == textOnScreen ||
                           Union(rect, pointers[0]) == pointers[0] ||
                           Union(rect, pointers[1]) == pointers[1];
        EXPECT_TRUE(known) << rect.left << "," << rect.top << " " << rect.right << ","
                           << rect.bottom;
    }
}

}  // namespace
}  // namespace zensora
