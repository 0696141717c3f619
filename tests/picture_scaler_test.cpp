/*
 * Checks PictureScaler and the change finders pixel by pixel against slow, simple references built
 * here. Noise makes a repeatable source, Target lends the scaler a window inside guarded memory,
 * and the tests compare both the pixels and the span or rectangle that Scale returns. Whole scales
 * must match block copies exactly, other scales a floating-point blend within two levels per
 * channel, and the processor-specific paths the portable pixels exactly. The tests for partial
 * updates scale a full picture first, because a partial call writes only some of the target and
 * relies on what it already holds.
 */
#include "media/sdl/picture_scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace zensora {
namespace {

// The target is filled with this value inside the picture as well, so a pixel the scaler leaves
// out keeps it and shows up in the comparison with the reference.
constexpr std::uint32_t kGuard = 0xA5A5A5;

struct Picture {
    int width;
    int height;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The same size and seed give the same picture on every run, so a failure can be repeated.
// Different seeds give the tests pictures that differ.
Picture Noise(int width, int height, std::uint32_t seed) {
    Picture picture{width, height, std::vector<std::uint32_t>(static_cast<size_t>(width) * height)};
    for (std::uint32_t& pixel : picture.pixels) {
        seed = seed * 1664525u + 1013904223u;
        // The lowest bits of such a generator repeat after few steps (bit 0 merely alternates), so
        // the low byte is dropped. The 24 bits kept leave the top byte of every pixel zero.
        pixel = (seed >> 8) & 0xFFFFFF;
    }
    return picture;
}

// A target with a guard border of two pixels on every side and a wider pitch.
struct Target {
    Target(int width, int height)
        : width(width), height(height), pitch(width + 7), pixels(pitch * (height + 4), kGuard) {}
    // The scaler's origin lies two rows down and two pixels in, so target coordinate (0, 0) is
    // index 2 * pitch + 2. The pointer goes into this object's own vector and must not be used
    // after the object is gone.
    PixelTarget At() { return PixelTarget{pixels.data() + 2 * pitch + 2, pitch}; }
    std::uint32_t Pixel(int x, int y) const { return pixels[(y + 2) * pitch + x + 2]; }
    // Every pixel outside the picture still holds the guard.
    bool GuardIntact() const {
        for (int y = -2; y < height + 2; ++y) {
            // The columns run to the end of the pitch, not just two past the picture. At width 64
            // the pitch is 71 and x goes from -2 to 68, which covers two columns on the left and
            // five on the right.
            for (int x = -2; x < pitch - 2; ++x) {
                const bool inside = x >= 0 && y >= 0 && x < width && y < height;
                if (!inside && pixels[(y + 2) * pitch + x + 2] != kGuard)
                    return false;
            }
        }
        return true;
    }
    int width;
    int height;
    // Must stay declared before pixels: members are initialised in the order of declaration, and
    // the size of pixels is computed from the pitch.
    std::ptrdiff_t pitch;
    std::vector<std::uint32_t> pixels;
};

TEST(PictureScaler, WholeScalesMakeEveryPixelASquareBlock) {
    const Picture source = Noise(40, 30, 7);
    for (const int factor : {1, 2, 3, 4}) {
        SCOPED_TRACE("factor " + std::to_string(factor));
        PictureScaler scaler(40, 30, 40 * factor, 30 * factor);
        // Makes sure the case takes the whole-scale route. The comparison below is exact, with no
        // tolerance for blending.
        ASSERT_TRUE(scaler.WholeScale());
        Target target(40 * factor, 30 * factor);
        // Row spans are half-open: 0 to 30 names all 30 source rows, and the result counts target
        // rows the same way, so its end is the target's height.
        const RowSpan written = scaler.Scale(source.pixels.data(), RowSpan{0, 30}, target.At());
        EXPECT_EQ(written.first, 0);
        EXPECT_EQ(written.end, 30 * factor);
        for (int y = 0; y < target.height; ++y) {
            for (int x = 0; x < target.width; ++x)
                ASSERT_EQ(target.Pixel(x, y), source.At(x / factor, y / factor)) << x << "," << y;
        }
        EXPECT_TRUE(target.GuardIntact());
    }
}

// The blend by its definition: the source point under the target pixel's centre, between
// the four pixels around it, channel by channel.
std::uint32_t ReferenceLinear(const Picture& source, int targetWidth, int targetHeight, int x,
                              int y) {
    auto centre = [](int t, int sourceSize, int targetSize) {
        // Pixel centres lie at half steps, hence the 0.5 added and taken off again. From 40 to 64
        // pixels, t = 1 gives 1.5 * 0.625 - 0.5 = 0.4375, between source pixels 0 and 1. At t = 0
        // the result is -0.1875 and at t = 63 it is 39.1875; the clamp brings them to 0 and 39, so
        // the border pixels repeat outwards.
        return std::clamp((t + 0.5) * sourceSize / targetSize - 0.5, 0.0, sourceSize - 1.0);
    };
    const double sx = centre(x, source.width, targetWidth);
    const double sy = centre(y, source.height, targetHeight);
    // The clamp has ruled out negative values, so the cast rounds down.
    const int x0 = static_cast<int>(sx);
    const int y0 = static_cast<int>(sy);
    // On the last column there is no right neighbour. The index stays on the same pixel, whose
    // weight fx is zero there, so only the read has to be kept in bounds.
    const int x1 = std::min(x0 + 1, source.width - 1);
    const int y1 = std::min(y0 + 1, source.height - 1);
    const double fx = sx - x0;
    const double fy = sy - y0;
    std::uint32_t out = 0;
    for (const int shift : {0, 8, 16}) {
        auto c = [&](int px, int py) { return (source.At(px, py) >> shift) & 0xFF; };
        const double top = c(x0, y0) * (1 - fx) + c(x1, y0) * fx;
        const double bottom = c(x0, y1) * (1 - fx) + c(x1, y1) * fx;
        // The weights add up to one, so the rounded value stays within 0 to 255 and cannot spill
        // into the next channel.
        out |= static_cast<std::uint32_t>(std::lround(top * (1 - fy) + bottom * fy)) << shift;
    }
    return out;
}

// The largest difference in a single byte, not the sum, so a tolerance of 2 applies to each
// channel by itself. Two levels off in three channels still gives 2.
int ChannelDistance(std::uint32_t a, std::uint32_t b) {
    int most = 0;
    // The top byte is compared too. ReferenceLinear leaves it zero, so a scaler that writes more
    // than 2 there fails.
    for (const int shift : {0, 8, 16, 24}) {
        // Converted to int before subtracting, since an unsigned difference would wrap round when
        // b is the larger.
        most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                       static_cast<int>((b >> shift) & 0xFF)));
    }
    return most;
}

// How far the target, in its worst channel of its worst pixel, lies from the blend of
// `source` to the target's size.
int WorstFromLinear(const Target& target, const Picture& source, int width, int height) {
    int worst = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            worst = std::max(worst, ChannelDistance(target.Pixel(x, y),
                                                    ReferenceLinear(source, width, height, x, y)));
        }
    }
    return worst;
}

struct SizeCase {
    int width;
    int height;
};

// 1024 x 768 and 1366 x 768 screens give 1.6 and 1.6; 1.5 and 1.25 scales; a shrink.
const SizeCase kLinearSizes[] = {{64, 48}, {60, 45}, {50, 38}, {30, 22}};

std::string PathName(ScalerPath path) {
    switch (path) {
        case ScalerPath::Portable:
            return "portable";
        case ScalerPath::Sse2:
            return "SSE2";
        case ScalerPath::Ssse3:
            return "SSSE3";
        case ScalerPath::Avx2:
            return "AVX2";
    }
    // Reached only for a value that is none of the enumerators.
    return "?";
}

TEST(PictureScaler, OtherScalesBlendTheFourNeighboursWithinTwoLevels) {
    const Picture source = Noise(40, 30, 11);
    // The reference is compared with each path by itself, so an error shared by the paths is found
    // here, where a comparison between paths would miss it.
    for (const ScalerPath path : RunnablePaths()) {
        for (const SizeCase& size : kLinearSizes) {
            SCOPED_TRACE(PathName(path) + " " + std::to_string(size.width) + "x" +
                         std::to_string(size.height));
            PictureScaler scaler(40, 30, size.width, size.height, path);
            // None of the sizes is a whole multiple of 40 x 30, so the blend is what gets tested
            // and not the block copy.
            ASSERT_FALSE(scaler.WholeScale());
            Target target(size.width, size.height);
            const RowSpan written = scaler.Scale(source.pixels.data(), RowSpan{0, 30}, target.At());
            EXPECT_EQ(written.first, 0);
            EXPECT_EQ(written.end, size.height);
            EXPECT_LE(WorstFromLinear(target, source, size.width, size.height), 2);
            EXPECT_TRUE(target.GuardIntact());
        }
    }
}

// The picture enlarged `factor` times with nearest pixels.
Picture NearestEnlarged(const Picture& source, int factor) {
    // Integer division repeats each source pixel: at factor 3, columns 0 to 2 take source column 0
    // and columns 3 to 5 take column 1. Factor 1 gives a plain copy.
    Picture big{source.width * factor, source.height * factor, {}};
    big.pixels.resize(static_cast<size_t>(big.width) * big.height);
    for (int y = 0; y < big.height; ++y) {
        for (int x = 0; x < big.width; ++x)
            big.pixels[static_cast<size_t>(y) * big.width + x] = source.At(x / factor, y / factor);
    }
    return big;
}

// Sharp scaling by its definition: the nearest enlargement, then one bilinear reduction.
TEST(PictureScaler, SharpBlendsTheNearestEnlargementWithinTwoLevels) {
    struct Case {
        int nearest;
        int width;
        int height;
    };
    // 1366 x 768 (1.6x from 2x), 1920 x 1080 (2.25x from 3x), 3840 x 2160 (4.5x from 5x),
    // an enlargement taller than wide, and a shrink below the source's size.
    const Case cases[] = {{2, 64, 48}, {3, 90, 67}, {5, 180, 135}, {2, 70, 59}, {1, 30, 22}};
    const Picture source = Noise(40, 30, 17);
    for (const ScalerPath path : RunnablePaths()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(PathName(path) + " " + std::to_string(c.nearest) + "x to " +
                         std::to_string(c.width) + "x" + std::to_string(c.height));
            // Only the reference needs the enlarged picture. The scaler gets the small source and
            // the factor, and has to arrive at the same blend: for the second case 40 x 30 becomes
            // 120 x 90 here, and the reference then reduces that to 90 x 67.
            const Picture enlarged = NearestEnlarged(source, c.nearest);
            PictureScaler scaler(40, 30, c.width, c.height, path, c.nearest);
            ASSERT_FALSE(scaler.WholeScale());
            Target target(c.width, c.height);
            const RowSpan written = scaler.Scale(source.pixels.data(), RowSpan{0, 30}, target.At());
            EXPECT_EQ(written.first, 0);
            EXPECT_EQ(written.end, c.height);
            EXPECT_LE(WorstFromLinear(target, enlarged, c.width, c.height), 2);
            EXPECT_TRUE(target.GuardIntact());
        }
    }
}

// Sharp keeps edges: at 2.25x from 3x a target pixel is a blend only where its two
// enlarged pixels straddle a block's edge, at most one in three, where plain bilinear
// blends nearly all.
TEST(PictureScaler, SharpBlendsOnlyAtTheBlockEdges) {
    const Picture source = Noise(40, 30, 19);
    auto blended = [&](int nearest) {
        // 3x down, so that row 45 is source row 15 whole; 2.25x across.
        PictureScaler scaler(40, 30, 90, 90, ScalerPath::Portable, nearest);
        Target target(90, 90);
        scaler.Scale(source.pixels.data(), RowSpan{0, 30}, target.At());
        int count = 0;
        for (int x = 0; x < 90; ++x) {
            const std::uint32_t pixel = target.Pixel(x, 45);
            bool fromSource = false;
            // Looks for the pixel anywhere in source row 15, so no assumption is made about which
            // column it came from. A pixel that matches none of the 40 counts as blended.
            for (int sx = 0; sx < 40; ++sx) fromSource = fromSource || source.At(sx, 15) == pixel;
            count += fromSource ? 0 : 1;
        }
        return count;
    };
    // From 120 enlarged pixels to 90, the source point moves 4/3 of a pixel each time: 0.17, 1.5,
    // 2.83, 4.17, 5.5, 6.83, 8.17. Of the first nine target pixels only 2, 4 and 6 lie across an
    // edge between blocks of three, which makes 30 in 90; one more is allowed.
    EXPECT_LE(blended(3), 90 / 3 + 1);
    // Without the enlargement, row 45 lies at 45.5 / 3 - 0.5 = 14.67, between source rows 14 and
    // 15, so the vertical blend changes pixels as well. The test asks for at least 67 of 90.
    EXPECT_GE(blended(1), 90 * 3 / 4);
}

// Every path the processor runs gives the plain path's pixels exactly, at odd widths, at
// sources narrower than one 128-bit load, and at shrinks too strong for the SSSE3 gather.
TEST(PictureScaler, EveryPathGivesThePortablePixels) {
    struct Case {
        int sourceWidth;
        int sourceHeight;
        int targetWidth;
        int targetHeight;
        // Cases with only four values use plain bilinear scaling, without a nearest enlargement
        // first.
        int nearest = 1;
    };
    const Case cases[] = {
        {640, 480, 1024, 768},
        {40, 30, 64, 48},
        {41, 31, 67, 50},
        {40, 30, 61, 45},
        {40, 30, 30, 22},
        {40, 30, 15, 11},
        {7, 5, 11, 9},
        {3, 3, 5, 4},
        {2, 2, 3, 3},
        {5, 4, 9, 7},
        {640, 480, 1024, 768, 2},
        {640, 480, 1440, 1080, 3},
        {640, 480, 2880, 2160, 5},
        {41, 31, 67, 50, 2},
        {3, 3, 5, 4, 2},
        {2, 2, 3, 3, 3},
    };
    for (const Case& c : cases) {
        const std::string size =
            std::to_string(c.sourceWidth) + "x" + std::to_string(c.sourceHeight) + " to " +
            std::to_string(c.targetWidth) + "x" + std::to_string(c.targetHeight) + " from " +
            std::to_string(c.nearest) + "x";
        const Picture source = Noise(c.sourceWidth, c.sourceHeight, 13);
        Target plain(c.targetWidth, c.targetHeight);
        PictureScaler(c.sourceWidth, c.sourceHeight, c.targetWidth, c.targetHeight,
                      ScalerPath::Portable, c.nearest)
            .Scale(source.pixels.data(), RowSpan{0, c.sourceHeight}, plain.At());
        for (const ScalerPath path : RunnablePaths()) {
            SCOPED_TRACE(PathName(path) + " " + size);
            PictureScaler scaler(c.sourceWidth, c.sourceHeight, c.targetWidth, c.targetHeight, path,
                                 c.nearest);
            Target target(c.targetWidth, c.targetHeight);
            scaler.Scale(source.pixels.data(), RowSpan{0, c.sourceHeight}, target.At());
            EXPECT_TRUE(target.GuardIntact());
            // Differences are counted and checked once, so a broken path gives one failure with
            // its extent instead of one message per pixel.
            int differing = 0;
            for (int y = 0; y < c.targetHeight; ++y) {
                for (int x = 0; x < c.targetWidth; ++x)
                    differing += target.Pixel(x, y) != plain.Pixel(x, y) ? 1 : 0;
            }
            EXPECT_EQ(differing, 0);
        }
    }
}

// Asked for SSSE3 or AVX2, the scaler takes it where the processor has it and every pair of
// target pixels finds its source pixels in one 128-bit load; otherwise it falls back.
TEST(PictureScaler, BytePairPathsOnlyWhereTheirGatherReaches) {
    struct Case {
        int sourceWidth;
        int targetWidth;
        bool reaches;
    };
    // One 128-bit load holds four pixels. From 40 to 20, the first two targets lie at 0.5 and 2.5
    // and need pixels 0 to 3, which just fits. From 40 to 15 they lie at 0.83 and 3.5 and need
    // pixels 0 to 4, one too many. A source 3 pixels wide cannot fill a load at all.
    const Case cases[] = {
        {640, 1024, true}, {640, 1366, true}, {40, 30, true}, {40, 20, true},
        {40, 15, false},   {3, 5, false},     {40, 41, true},
    };
    const std::vector<ScalerPath> runnable = RunnablePaths();
    for (const ScalerPath wish : {ScalerPath::Ssse3, ScalerPath::Avx2}) {
        const bool canRun = std::find(runnable.begin(), runnable.end(), wish) != runnable.end();
        for (const Case& c : cases) {
            SCOPED_TRACE(PathName(wish) + " " + std::to_string(c.sourceWidth) + " to " +
                         std::to_string(c.targetWidth));
            // Nothing is scaled here: the constructor settles the path, and Path reports it. The
            // heights stay fixed because the gather works along a row.
            const PictureScaler scaler(c.sourceWidth, 10, c.targetWidth, 7, wish);
            // There are two different fallbacks. A path the processor lacks gives way to the
            // fastest one it has, while a path it has but whose gather does not reach gives way to
            // SSE2.
            const ScalerPath expected = !canRun     ? FastestPath()
                                        : c.reaches ? wish
                                                    : ScalerPath::Sse2;
            EXPECT_EQ(PathName(scaler.Path()), PathName(expected));
        }
    }
}

// Scaling only the rows that changed leaves the target exactly as scaling the new picture
// whole, and says which target rows it wrote.
TEST(PictureScaler, ChangedRowsAloneGiveTheWholePicture) {
    const SizeCase sizes[] = {{80, 60}, {120, 90}, {64, 48}, {50, 38}};
    for (const int nearest : {1, 3})
        for (const SizeCase& size : sizes) {
            SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + " from " +
                         std::to_string(nearest) + "x");
            const Picture before = Noise(40, 30, 3);
            Picture after = before;
            const Picture other = Noise(40, 30, 5);
            for (int y = 12; y < 15; ++y) {
                std::copy_n(other.pixels.begin() + y * 40, 40, after.pixels.begin() + y * 40);
            }
            // The rows found here are passed on to the partial Scale below, so the test covers
            // both steps together. The end is one past the last changed row, 14.
            const RowSpan changed = ChangedRows(after.pixels.data(), before.pixels.data(), 40, 30);
            ASSERT_EQ(changed.first, 12);
            ASSERT_EQ(changed.end, 15);

            PictureScaler stepwise(40, 30, size.width, size.height, FastestPath(), nearest);
            Target updated(size.width, size.height);
            stepwise.Scale(before.pixels.data(), RowSpan{0, 30}, updated.At());
            // More target rows can depend on the change than its scaled bounds suggest. At 48 rows
            // with plain blending, target row 18 lies at source row 11.06 and already takes a
            // little of row 12, and row 24 at 14.81 still takes from row 14. Rows 18 to 24 must
            // therefore be written, although 12 * 1.6 is 19.2.
            const RowSpan written = stepwise.Scale(after.pixels.data(), changed, updated.At());

            PictureScaler whole(40, 30, size.width, size.height, FastestPath(), nearest);
            Target fresh(size.width, size.height);
            whole.Scale(after.pixels.data(), RowSpan{0, 30}, fresh.At());
            // Compares the whole buffers, so the guard and the rest of each pitch must agree as
            // well as the picture.
            EXPECT_EQ(updated.pixels, fresh.pixels);

            // Every target row that differs between the two pictures lies in the rows written.
            Target old(size.width, size.height);
            PictureScaler(40, 30, size.width, size.height, FastestPath(), nearest)
                .Scale(before.pixels.data(), RowSpan{0, 30}, old.At());
            for (int y = 0; y < size.height; ++y) {
                bool rowDiffers = false;
                for (int x = 0; x < size.width; ++x)
                    rowDiffers = rowDiffers || old.Pixel(x, y) != fresh.Pixel(x, y);
                // The span may be wider than the rows that really differ, but never narrower: a
                // caller that copies only the written rows would otherwise leave old ones on show.
                if (rowDiffers) {
                    EXPECT_GE(y, written.first);
                    EXPECT_LT(y, written.end);
                }
            }
        }
}

TEST(PictureScaler, ChangedRowsSpanTheFirstToTheLastDifferingRow) {
    struct Case {
        const char* name;
        std::vector<int> rows;
        RowSpan expected;
    };
    const Case cases[] = {
        {"none", {}, {}},          {"first", {0}, {0, 1}},
        {"last", {29}, {29, 30}},  {"two apart", {3, 20}, {3, 21}},
        {"all", {0, 29}, {0, 30}},
    };
    const Picture before = Noise(40, 30, 9);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture after = before;
        // Flips the lowest bit of the last pixel in the row, the smallest change at the far end. A
        // comparison that stops short of the row's end or ignores low bits would miss it.
        for (const int y : c.rows) after.pixels[static_cast<size_t>(y) * 40 + 39] ^= 1;
        const RowSpan changed = ChangedRows(after.pixels.data(), before.pixels.data(), 40, 30);
        EXPECT_EQ(changed.Empty(), c.expected.Empty());
        // For an empty span only its emptiness counts; its two bounds are not compared.
        if (!c.expected.Empty()) {
            EXPECT_EQ(changed.first, c.expected.first);
            EXPECT_EQ(changed.end, c.expected.end);
        }
    }
}

// Scaling only the rectangles that changed, one change after another, leaves the target
// exactly as scaling the newest picture whole on every path and size, whole scales and
// enlargements first by nearest pixels included; what it says it wrote holds every target
// pixel that changed, and nothing outside the picture is touched.
TEST(PictureScaler, ChangedRectanglesAloneGiveTheWholePicture) {
    const SizeCase sizes[] = {{80, 60}, {120, 90}, {40, 30}, {64, 48},
                              {50, 38}, {137, 77}, {30, 22}};
    for (const ScalerPath path : RunnablePaths())
        for (const int nearest : {1, 3})
            for (const SizeCase& size : sizes) {
                SCOPED_TRACE("path " + std::to_string(static_cast<int>(path)) + ", " +
                             std::to_string(size.width) + "x" + std::to_string(size.height) +
                             " from " + std::to_string(nearest) + "x");
                Picture picture = Noise(40, 30, 3);
                PictureScaler stepwise(40, 30, size.width, size.height, path, nearest);
                Target updated(size.width, size.height);
                // Fills the target once. Each later call writes only part of it, so the rest must
                // already show the picture.
                stepwise.Scale(picture.pixels.data(), Rect{0, 0, 40, 30}, updated.At());
                std::uint32_t seed = 11;
                auto next = [&](int below) {
                    seed = seed * 1664525u + 1013904223u;
                    return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(below));
                };
                for (int change = 0; change < 25; ++change) {
                    // A full copy of the pixels from before the change, needed afterwards to tell
                    // which target pixels really changed.
                    const Target before = updated;
                    const int left = next(40);
                    const int top = next(30);
                    // The corner lies inside the picture and at least one is added to it, so the
                    // rectangle is never empty, and the cut at 40 and 30 keeps it inside. From
                    // left = 38, a width of 12 is cut to columns 38 and 39. The braces evaluate
                    // the calls to next from left to right, which keeps the sequence repeatable.
                    const Rect rect{left, top, std::min(40, left + 1 + next(12)),
                                    std::min(30, top + 1 + next(9))};
                    for (int y = rect.top; y < rect.bottom; ++y)
                        for (int x = rect.left; x < rect.right; ++x)
                            picture.pixels[static_cast<size_t>(y) * 40 + x] = next(1 << 24);
                    const Rect written = stepwise.Scale(picture.pixels.data(), rect, updated.At());

                    Target fresh(size.width, size.height);
                    PictureScaler(40, 30, size.width, size.height, path, nearest)
                        .Scale(picture.pixels.data(), RowSpan{0, 30}, fresh.At());
                    // Leftovers of an earlier change would stay in the target, so it is compared
                    // after every change, and the test stops at the first one that goes wrong.
                    ASSERT_EQ(updated.pixels, fresh.pixels) << "change " << change;
                    ASSERT_TRUE(updated.GuardIntact());
                    for (int y = 0; y < size.height; ++y)
                        for (int x = 0; x < size.width; ++x) {
                            // Pixels that kept their value say nothing about the rectangle, which
                            // may be larger than the real change.
                            if (before.Pixel(x, y) == updated.Pixel(x, y))
                                continue;
                            ASSERT_TRUE(x >= written.left && x < written.right &&
                                        y >= written.top && y < written.bottom)
                                << "change " << change << " at " << x << "," << y;
                        }
                }
            }
}

TEST(PictureScaler, ChangedPartAndRowsAreTheSmallestAroundTheDifferences) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> changed;  // x, y
        Rect within;
        Rect expected;
    };
    const Rect all{0, 0, 40, 30};
    // Rectangles exclude their right and bottom edges, so a single pixel at (7, 5) gives 7, 5, 8,
    // 6. In the case on the edges, pixel 19 is the last one inside a rectangle that ends at 20.
    // Changes outside the rectangle asked about must neither be reported nor widen the result.
    const Case cases[] = {
        {"none", {}, all, Rect{}},
        {"one pixel", {{7, 5}}, all, Rect{7, 5, 8, 6}},
        {"corners", {{0, 0}, {39, 29}}, all, all},
        {"a diagonal pair", {{30, 2}, {4, 20}}, all, Rect{4, 2, 31, 21}},
        {"outside the rectangle asked about", {{2, 2}}, Rect{10, 10, 20, 20}, Rect{}},
        {"cut to the rectangle", {{12, 11}, {35, 25}}, Rect{10, 10, 20, 20}, Rect{12, 11, 13, 12}},
        {"on its edges", {{10, 15}, {19, 19}}, Rect{10, 10, 20, 20}, Rect{10, 15, 20, 20}},
    };
    const Picture before = Noise(40, 30, 9);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture after = before;
        for (const auto& [x, y] : c.changed) after.pixels[static_cast<size_t>(y) * 40 + x] ^= 1;
        // No difference must give exactly Rect{}, not just some rectangle without area.
        EXPECT_EQ(ChangedPart(after.pixels.data(), before.pixels.data(), 40, c.within), c.expected);
        // The rows alone keep the rectangle's columns.
        const Rect rows = c.expected == Rect{} ? Rect{}
                                               : Rect{c.within.left, c.expected.top, c.within.right,
                                                      c.expected.bottom};
        // The diagonal pair shows the difference between the two functions: the part is 4, 2, 31,
        // 21, while the rows alone give 0, 2, 40, 21.
        EXPECT_EQ(ChangedRowsIn(after.pixels.data(), before.pixels.data(), 40, c.within), rows);
    }
}

}  // namespace
}  // namespace zensora
