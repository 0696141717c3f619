// The embedded art: file formats as the catalogue lists them, key colours exactly where
// the background is, the floor's 50-row period, and the pictures as the loader sees them.
#include "resources/resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "resources/window_icon.h"
#include "stage/bitmaps.h"
#include "stage/display.h"
#include "tests/support/fake_platform.h"

namespace zensora {
namespace {

constexpr std::uint32_t kWhitePixel = 0xFFFFFF;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kBlack = 0x000000;

// Copies bytes instead of casting the pointer, because header fields need not be aligned for their
// type. The value comes out in the machine's own byte order, so a little-endian machine is
// assumed. The caller has to make sure that four bytes exist at the offset.
std::uint32_t Le32(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

std::uint16_t Le16(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::uint16_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

struct BitmapEntry {
    const char* name;
    int width;
    int height;
    // Selects the expected compression field and whether the size of the pixel data can be
    // calculated from the dimensions.
    bool rle8;
};

constexpr BitmapEntry kBitmaps[] = {
    {"R01", 640, 480, true}, {"R02", 640, 480, true}, {"R03", 32, 32, false},
    {"R04", 640, 530, true}, {"R05", 64, 77, true},   {"R06", 20, 100, true},
    {"R07", 32, 32, false},  {"R08", 50, 70, true},   {"R11", 50, 70, true},
    {"R12", 50, 70, true},   {"R13", 50, 70, true},   {"R14", 50, 70, true},
    {"R15", 50, 70, true},   {"R16", 50, 70, true},   {"R21", 50, 70, true},
    {"R22", 50, 70, true},   {"R23", 50, 70, true},   {"R24", 50, 70, true},
    {"R25", 50, 70, true},   {"R26", 50, 70, true},
};

TEST(EmbeddedBitmaps, Are8BitPalettisedWithTheCatalogueSizesAndCompression) {
    for (const BitmapEntry& entry : kBitmaps) {
        SCOPED_TRACE(entry.name);
        const auto bytes = FindResource(entry.name);
        // File header, info header and 256 palette entries of four bytes make 1078 bytes. This has
        // to be an assertion, since the field reads below do not check the length.
        ASSERT_GE(bytes.size(), 14u + 40u + 1024u);
        EXPECT_EQ(bytes[0], 'B');
        EXPECT_EQ(bytes[1], 'M');
        EXPECT_EQ(Le32(bytes, 2), bytes.size());
        // The file header's offset to the pixel data; added to the image size below, it has to
        // land exactly on the end of the file.
        const std::uint32_t dataOffset = Le32(bytes, 10);
        EXPECT_EQ(Le32(bytes, 14), 40u);  // BITMAPINFOHEADER
        EXPECT_EQ(static_cast<std::int32_t>(Le32(bytes, 18)), entry.width);
        EXPECT_EQ(static_cast<std::int32_t>(Le32(bytes, 22)), entry.height);  // bottom-up
        EXPECT_EQ(Le16(bytes, 26), 1);
        EXPECT_EQ(Le16(bytes, 28), 8);
        EXPECT_EQ(Le32(bytes, 30), entry.rle8 ? 1u : 0u);  // BI_RLE8 or BI_RGB
        // In an 8-bit bitmap, 0 stands for the full palette of 256 entries.
        const std::uint32_t colours = Le32(bytes, 46);
        EXPECT_TRUE(colours == 0 || colours == 256);
        const std::uint32_t imageSize = Le32(bytes, 34);
        EXPECT_EQ(dataOffset + imageSize, bytes.size());
        if (!entry.rle8) {
            // Bitmap rows are padded to a multiple of four bytes: a width of 33 would give 36,
            // while the 32-pixel pictures here need no padding. Run-length coded data has no such
            // fixed size, so it is left out.
            const std::uint32_t stride = (static_cast<std::uint32_t>(entry.width) + 3) & ~3u;
            EXPECT_EQ(imageSize, stride * static_cast<std::uint32_t>(entry.height));
        }
    }
}

TEST(EmbeddedResources, UnknownNamesFindNothing) {
    // Lookup is by the exact name: a shortened name, a longer one, one with an extension and one
    // in lower case all have to miss, even where a similar resource exists.
    for (const char* name : {"", "R09", "R10", "R17", "R0", "r01", "R01.bmp", "HITS", "hit"}) {
        EXPECT_TRUE(FindResource(name).empty()) << name;
    }
}

// A bitmap that cannot be had goes back to the caller, naming itself and the reason.
TEST(EmbeddedResources, BitmapsThatCannotBeHadAreReportedToTheCaller) {
    struct Case {
        const char* name;
        const char* why;  // nullptr: any reason the decoder gives
    };
    // The two cases fail at different stages: the first name is not found, the second is found but
    // holds a wave, so only decoding it can fail.
    for (const Case c : {Case{"R09", "no such resource"}, Case{"HIT", nullptr}}) {
        try {
            CreateSurfaceFromResource(c.name, 5, 25);
            ADD_FAILURE() << c.name << " loaded";
        } catch (const BitmapUnavailable& failure) {
            EXPECT_EQ(failure.name, c.name);
            if (c.why != nullptr) {
                EXPECT_EQ(failure.why, c.why);
            }
            EXPECT_FALSE(failure.why.empty()) << c.name;
        }
    }
}

struct WaveEntry {
    const char* name;
    std::uint32_t samples;
};

TEST(EmbeddedWaves, ArePcmMono8Bit22050HzOfTheTableLengthsAndNotClipped) {
    constexpr WaveEntry kWaves[] = {
        {"HIT", 13132}, {"VHIT", 10420}, {"SHOT", 1563}, {"VTAKEN", 56870}, {"TAKEN", 11026}};
    for (const WaveEntry& wave : kWaves) {
        SCOPED_TRACE(wave.name);
        const auto bytes = FindResource(wave.name);
        ASSERT_GE(bytes.size(), 44u);
        ASSERT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
        ASSERT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 12), "WAVE");
        // Without these flags a file lacking either chunk would pass, because the checks inside
        // the loop would simply not run.
        bool sawFormat = false;
        bool sawData = false;
        // Walks the chunks after the 12-byte RIFF header. Each has a four-letter id, a 32-bit size
        // and then its data, so at least eight bytes must remain for another round.
        for (std::size_t at = 12; at + 8 <= bytes.size();) {
            const std::string id(bytes.begin() + at, bytes.begin() + at + 4);
            const std::uint32_t size = Le32(bytes, at + 4);
            // Has to come before the contents are read, because the size is taken from the file
            // and is used for the subspan and the next step.
            ASSERT_LE(at + 8 + size, bytes.size());
            if (id == "fmt ") {
                sawFormat = true;
                EXPECT_EQ(Le16(bytes, at + 8), 1);        // PCM
                EXPECT_EQ(Le16(bytes, at + 10), 1);       // mono
                EXPECT_EQ(Le32(bytes, at + 12), 22050u);  // samples per second
                EXPECT_EQ(Le16(bytes, at + 20), 1);       // block align
                EXPECT_EQ(Le16(bytes, at + 22), 8);       // bits per sample
            } else if (id == "data") {
                sawData = true;
                // At one byte per mono sample the chunk size is also the sample count.
                EXPECT_NEAR(size, wave.samples, 4);
                const auto samples = bytes.subspan(at + 8, size);
                // 8-bit PCM is unsigned with silence at 128, so 0 and 255 are the two limits at
                // which a clipped wave would stick.
                const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
                EXPECT_GT(*low, 0) << "clipped";
                EXPECT_LT(*high, 255) << "clipped";
                EXPECT_GT(*high - *low, 100) << "too quiet";
            }
            // RIFF chunks start at even offsets, and the padding byte is not part of the size:
            // 1563 bytes of data move the position by 8 + 1563 + 1 = 1572.
            at += 8 + size + (size % 2);
        }
        EXPECT_TRUE(sawFormat);
        EXPECT_TRUE(sawData);
    }
}

// The samples of a wave's data chunk, as fractions of full scale (byte 128 is silence).
std::vector<double> WaveSamples(const char* name) {
    const auto bytes = FindResource(name);
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t size = Le32(bytes, at + 4);
        if (std::string(bytes.begin() + at, bytes.begin() + at + 4) == "data") {
            std::vector<double> samples;
            for (const std::uint8_t b : bytes.subspan(at + 8, size))
                samples.push_back((b - 128) / 128.0);
            return samples;
        }
        at += 8 + size + (size % 2);
    }
    return {};
}

// One biquad section, direct form I.
struct Biquad {
    std::array<double, 3> b;
    std::array<double, 3> a;  // a[0] is 1

    std::vector<double> Filter(const std::vector<double>& in) const {
        std::vector<double> out(in.size());
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (std::size_t i = 0; i < in.size(); ++i) {
            const double y = b[0] * in[i] + b[1] * x1 + b[2] * x2 - a[1] * y1 - a[2] * y2;
            x2 = std::exchange(x1, in[i]);
            y2 = std::exchange(y1, y);
            out[i] = y;
        }
        return out;
    }
};

// ITU-R BS.1770's K-weighting at 22050 Hz: a +4 dB shelf above about 1.7 kHz, then a
// high-pass at 38 Hz (the standard's analogue designs, mapped to this rate).
std::vector<double> KWeighted(const std::vector<double>& samples) {
    constexpr double kRate = 22050;
    double k = std::tan(M_PI * 1681.974450955533 / kRate);
    double q = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20);
    const double vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1 + k / q + k * k;
    const Biquad shelf{
        {(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0},
        {1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0}};
    k = std::tan(M_PI * 38.13547087602444 / kRate);
    q = 0.5003270373238773;
    a0 = 1 + k / q + k * k;
    const Biquad highPass{{1, -2, 1}, {1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0}};
    return highPass.Filter(shelf.Filter(samples));
}

// dBFS of the K-weighted effect's loudest 100 ms, with silence around it: a short sound
// is heard about as loud as the energy of its loudest tenth of a second.
double Loudness(const std::vector<double>& samples) {
    constexpr std::size_t kWindow = 2205;
    std::vector<double> power(kWindow, 0.0);
    for (const double v : KWeighted(samples)) power.push_back(v * v);
    power.resize(power.size() + kWindow, 0.0);
    double sum = 0;
    double loudest = 0;
    for (std::size_t i = 0; i < power.size(); ++i) {
        sum += power[i];
        if (i >= kWindow)
            sum -= power[i - kWindow];
        loudest = std::max(loudest, sum);
    }
    if (loudest <= 0)
        return -std::numeric_limits<double>::infinity();  // silence
    return 10 * std::log10(loudest / kWindow);
}

struct EffectLevel {
    const char* name;
    double loudness;  // dBFS, as Loudness measures it
};

// The hit and the chime of a caught test are the reference. The shot, heard up to twenty
// times a second while firing, sits 8 dB below them so that the hits stand out of its
// crackle; the two reprimand sounds are warnings, 3 dB above, heard without blasting.
// tools/artgen/sounds.py makes the effects to this table.
constexpr EffectLevel kEffectLevels[] = {
    {"SHOT", -20.0}, {"HIT", -12.0}, {"TAKEN", -12.0}, {"VHIT", -9.0}, {"VTAKEN", -9.0}};
constexpr double kLoudnessTolerance = 0.5;  // dB
// An offset is inaudible alone, but nine hits at once add theirs up and push the mix off
// centre, where the limiter must turn every effect down.
constexpr double kMostOffset = 0.001;
// Silence at both ends: no step into the first sample or out of the last one (a click),
// and the first and last half millisecond still quiet.
constexpr std::size_t kEdgeSamples = 11;
constexpr double kLoudestAtTheEdges = 0.1;

TEST(EmbeddedWaves, StartAndEndInSilenceWithoutOffsetAtTheirBalancedLoudness) {
    for (const EffectLevel& effect : kEffectLevels) {
        SCOPED_TRACE(effect.name);
        const std::vector<double> samples = WaveSamples(effect.name);
        ASSERT_GT(samples.size(), 2 * kEdgeSamples);
        EXPECT_EQ(samples.front(), 0.0);
        EXPECT_EQ(samples.back(), 0.0);
        double start = 0;
        double end = 0;
        for (std::size_t i = 0; i < kEdgeSamples; ++i) {
            start = std::max(start, std::abs(samples[i]));
            end = std::max(end, std::abs(samples[samples.size() - 1 - i]));
        }
        EXPECT_LE(start, kLoudestAtTheEdges);
        EXPECT_LE(end, kLoudestAtTheEdges);
        double sum = 0;
        for (const double v : samples) sum += v;
        EXPECT_LT(std::abs(sum / static_cast<double>(samples.size())), kMostOffset);
        EXPECT_NEAR(Loudness(samples), effect.loudness, kLoudnessTolerance);
    }
}

// Takes the dimensions from the bitmap's own header and requests exactly those, so the pixels are
// checked at their stored size. The name must belong to an embedded bitmap, as the header is read
// without a check.
Surface Decoded(const char* name) {
    const auto bytes = FindResource(name);
    const int width = static_cast<int>(Le32(bytes, 18));
    const int height = static_cast<int>(Le32(bytes, 22));
    return CreateSurfaceFromResource(name, width, height);
}

int CountPixels(const Surface& s, std::uint32_t value) {
    int count = 0;
    for (int y = 0; y < s.Height(); ++y) {
        for (int x = 0; x < s.Width(); ++x) count += s.Pixel(x, y) == value;
    }
    return count;
}

// Key pixels reached by a flood fill over key pixels from the picture's border.
int CountKeyReachedFromBorder(const Surface& s, std::uint32_t key) {
    const int w = s.Width();
    const int h = s.Height();
    std::vector<bool> seen(static_cast<std::size_t>(w) * h);
    std::vector<Point> todo;
    // Puts a pixel on the stack if it lies inside, has the key colour and is new. It is marked
    // when pushed, not when popped, so no pixel is stacked or counted twice, although the corners
    // are visited from two edges.
    auto visit = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return;
        const auto at = static_cast<std::size_t>(y) * w + x;
        if (seen[at] || s.Pixel(x, y) != key)
            return;
        seen[at] = true;
        todo.push_back(Point{x, y});
    };
    for (int x = 0; x < w; ++x) {
        visit(x, 0);
        visit(x, h - 1);
    }
    for (int y = 0; y < h; ++y) {
        visit(0, y);
        visit(w - 1, y);
    }
    int reached = 0;
    // An explicit stack replaces recursion, whose depth could approach the number of pixels. Only
    // the four direct neighbours are followed, so key pixels touching just at a corner do not
    // connect.
    while (!todo.empty()) {
        const Point p = todo.back();
        todo.pop_back();
        ++reached;
        visit(p.x + 1, p.y);
        visit(p.x - 1, p.y);
        visit(p.x, p.y + 1);
        visit(p.x, p.y - 1);
    }
    return reached;
}

struct KeyedSprite {
    const char* name;
    int width;  // as loaded
    int height;
    std::uint32_t key;
};

// The sprites at their stored size and, for the pencil and the book, shrunk as loaded:
// the key is the background and nothing else (no key pixel inside the sprite).
TEST(KeyedSprites, KeyColourAppearsOnlyAsTheBackground) {
    constexpr KeyedSprite kSprites[] = {
        {"R06", 20, 100, kWhitePixel}, {"R06", 5, 25, kWhitePixel},  {"R05", 64, 77, kBlue},
        {"R05", 30, 40, kBlue},        {"R07", 32, 32, kWhitePixel},
    };
    for (const KeyedSprite& sprite : kSprites) {
        SCOPED_TRACE(std::string(sprite.name) + " at " + std::to_string(sprite.width));
        const Surface s = CreateSurfaceFromResource(sprite.name, sprite.width, sprite.height);
        const int keyPixels = CountPixels(s, sprite.key);
        EXPECT_GT(keyPixels, 0);
        // Equal counts mean that each key pixel connects to the border; a hole inside the sprite
        // would raise only the total.
        EXPECT_EQ(CountKeyReachedFromBorder(s, sprite.key), keyPixels);
        // At 5 x 25 the sprite needs more than 125 / 6 = 20 pixels that are not the key.
        EXPECT_GT(sprite.width * sprite.height - keyPixels, sprite.width * sprite.height / 6)
            << "sprite too small to see";
    }
}

TEST(KeyedSprites, ShrunkPencilIsBlueAndShrunkBookRedWithItsFreeCornersKeyed) {
    const Surface pencil = CreateSurfaceFromResource("R06", 5, 25);
    const Surface book = CreateSurfaceFromResource("R05", 30, 40);
    int bluish = 0;
    int reddish = 0;
    for (int y = 0; y < 25; ++y) {
        for (int x = 0; x < 5; ++x) {
            const std::uint32_t p = pencil.Pixel(x, y);
            // Requires blue to exceed red by more than 60, so greys of any brightness do not
            // count.
            bluish += p != kWhitePixel && (p & 0xFF) > ((p >> 16) & 0xFF) + 60;
        }
    }
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 30; ++x) {
            const std::uint32_t p = book.Pixel(x, y);
            // Requires red to exceed green by more than 80, which leaves out both the blue key and
            // the white parts.
            reddish += ((p >> 16) & 0xFF) > ((p >> 8) & 0xFF) + 80;
        }
    }
    // At least 45 of the 125 pixels.
    EXPECT_GE(bluish, 3 * 15) << "the pencil's body";
    // The loading screen places pencils 10 pixels apart from x 10 with their tops on a
    // row: the shrunk pencil is 5 pixels wide and its point reaches the first row.
    EXPECT_NE(pencil.Pixel(0, 24), kWhitePixel);
    EXPECT_NE(pencil.Pixel(4, 24), kWhitePixel);
    EXPECT_NE(pencil.Pixel(2, 0), kWhitePixel);
    EXPECT_GE(reddish, 30 * 40 / 2) << "the red cover";
    // Two opposite corners must be key and the other two covered, which also catches a mirrored
    // picture.
    EXPECT_EQ(book.Pixel(29, 0), kBlue);
    EXPECT_EQ(book.Pixel(0, 39), kBlue);
    EXPECT_NE(book.Pixel(0, 0), kBlue);
    EXPECT_NE(book.Pixel(29, 39), kBlue);
}

TEST(KeyedSprites, CrosshairIsWhiteOnExactBlackWithoutDarkFringe) {
    const Surface s = Decoded("R03");
    int white = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const std::uint32_t p = s.Pixel(x, y);
            // Each pixel is either exactly black or has all channels at 192 or more. A smoothed
            // edge in mid grey would fail, and would show as a dark fringe because it does not
            // match the key.
            if (p == kBlack)
                continue;
            ++white;
            EXPECT_GE(p & 0xFF, 0xC0u) << x << "," << y;
            EXPECT_GE((p >> 8) & 0xFF, 0xC0u) << x << "," << y;
            EXPECT_GE((p >> 16) & 0xFF, 0xC0u) << x << "," << y;
        }
    }
    EXPECT_GT(white, 60);
    EXPECT_NE(s.Pixel(16, 16), kBlack) << "marks the hot spot";
    EXPECT_EQ(s.Pixel(0, 0), kBlack);
    EXPECT_EQ(s.Pixel(11, 11), kBlack) << "inside the ring shows through";
}

TEST(Reprimand, LetteringIsTheKeyBlueInsideAWhiteSheetWithADarkSignature) {
    const Surface s = Decoded("R08");
    const int letters = CountPixels(s, kBlue);
    // Between a twentieth and a half of the 3500 pixels: more than 175, fewer than 1750.
    EXPECT_GT(letters, 50 * 70 / 20);
    EXPECT_LT(letters, 50 * 70 / 2);
    // The fill starts from key pixels on the border, so zero means that there is not one.
    EXPECT_EQ(CountKeyReachedFromBorder(s, kBlue), 0) << "the sheet's edge is paper";
    int light = 0;
    int dark = 0;
    for (int y = 0; y < 70; ++y) {
        for (int x = 0; x < 50; ++x) {
            const std::uint32_t p = s.Pixel(x, y);
            // The key blue counts as neither light nor dark: its red and green are too low for the
            // first and its blue too high for the second.
            light += (p & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && ((p >> 16) & 0xFF) > 200;
            dark += (p & 0xFF) < 70 && ((p >> 8) & 0xFF) < 70 && ((p >> 16) & 0xFF) < 70;
        }
    }
    EXPECT_GT(light, 50 * 70 / 2);
    EXPECT_GT(dark, 10);
}

// The weights add up to 1, so the result lies between 0 for black and 255 for white. Right and
// bottom are exclusive, and the area must be non-empty and lie within the surface.
double MeanLuminance(const Surface& s, Rect area) {
    double sum = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            const std::uint32_t p = s.Pixel(x, y);
            sum += 0.299 * ((p >> 16) & 0xFF) + 0.587 * ((p >> 8) & 0xFF) + 0.114 * (p & 0xFF);
        }
    }
    return sum / (area.Width() * area.Height());
}

TEST(TestSheets, WhiteAndBlackSheetsCarryALargeRedMarkTopRight) {
    for (const char* name :
         {"R11", "R12", "R13", "R14", "R15", "R16", "R21", "R22", "R23", "R24", "R25", "R26"}) {
        SCOPED_TRACE(name);
        const Surface s = Decoded(name);
        int red = 0;
        // Looks only at the upper right quarter, 25 x 35 pixels, so a mark placed elsewhere does
        // not count.
        for (int y = 0; y < 35; ++y) {
            for (int x = 25; x < 50; ++x) {
                const std::uint32_t p = s.Pixel(x, y);
                // White paper fails the limit for green and black paper the one for red, so
                // neither is mistaken for the mark.
                red += ((p >> 16) & 0xFF) > 170 && ((p >> 8) & 0xFF) < 90 && (p & 0xFF) < 90;
            }
        }
        EXPECT_GT(red, 60);
        // Measured in the lower half, away from the quarter in which the mark is counted.
        const double luminance = MeanLuminance(s, Rect{0, 35, 50, 70});
        // The second character of the name tells the white sheets, 1, from the black ones, 2.
        if (name[1] == '1') {
            EXPECT_GT(luminance, 170);
        } else {
            EXPECT_LT(luminance, 90);
        }
    }
}

TEST(Floor, RepeatsExactlyEveryFiftyRows) {
    const Surface floor = Decoded("R04");
    // The comparison reaches row 479 + 50 = 529, the last one, so a shorter picture has to end the
    // test here.
    ASSERT_EQ(floor.Height(), 530);
    // Together these rows show that the 480-row section starting at row 50 equals the one starting
    // at row 0, so a scroll offset can wrap from 50 to 0 without a visible jump.
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            ASSERT_EQ(floor.Pixel(x, y), floor.Pixel(x, y + 50)) << x << "," << y;
        }
    }
}

// Where the menu, settings and help screens write white and green/yellow text.
TEST(Backgrounds, TextAreasAreDarkEnoughToRead) {
    for (const char* name : {"R01", "R02"}) {
        SCOPED_TRACE(name);
        const Surface s = Decoded(name);
        // Only the average is limited; single bright pixels within the area are allowed.
        EXPECT_LT(MeanLuminance(s, Rect{34, 234, 260, 410}), 100);  // menu entries
        EXPECT_LT(MeanLuminance(s, Rect{4, 4, 556, 244}), 100);     // help lines
    }
}

TEST(Catalogue, LoadsEverySurfaceWithItsKeyAndKeyedBackground) {
    testing::FakePlatform platform;
    Display display(platform, Tracer{});
    ASSERT_TRUE(display.TakeScreen());
    Bitmaps bitmaps(display);
    bitmaps.LoadMenuBitmaps();
    bitmaps.LoadGameBitmaps();
    EXPECT_EQ(bitmaps.pencil.ColorKey(), kWhitePixel);
    EXPECT_EQ(bitmaps.pencil.Pixel(0, 0), kWhitePixel);
    EXPECT_EQ(bitmaps.crosshair.ColorKey(), kBlack);
    EXPECT_EQ(bitmaps.crosshair.Pixel(0, 0), kBlack);
    EXPECT_EQ(bitmaps.book.ColorKey(), kBlue);
    EXPECT_EQ(bitmaps.book.Pixel(29, 0), kBlue);
    EXPECT_EQ(bitmaps.reprimand.ColorKey(), kBlue);
    EXPECT_EQ(bitmaps.pupil.ColorKey(), kWhitePixel);
    EXPECT_EQ(bitmaps.pupil.Pixel(0, 31), kWhitePixel);
    for (const Surface* picture :
         {&bitmaps.titleBackground, &bitmaps.settingsBackground, &bitmaps.floor}) {
        EXPECT_GT(MeanLuminance(*picture, Rect{0, 0, 640, 480}), 30) << "not black";
    }
    for (int mark = 1; mark <= 6; ++mark) {
        EXPECT_GT(MeanLuminance(bitmaps.whiteSheet[mark], Rect{0, 35, 50, 70}),
                  MeanLuminance(bitmaps.blackSheet[mark], Rect{0, 35, 50, 70}) + 80);
    }
}

TEST(WindowIcon, IsASquarePictureOpaqueInTheMiddleAndClearInTheCorners) {
    const IconPicture icon = WindowIcon();
    ASSERT_GE(icon.side, 16);
    // Four bytes per pixel; asserted first because the lookup below indexes without a check.
    ASSERT_EQ(icon.rgba.size(), static_cast<std::size_t>(icon.side) * icon.side * 4);
    // Alpha is the last of a pixel's four bytes: with side 16, pixel (8, 8) has it at (8 * 16 + 8)
    // * 4 + 3 = 547.
    const auto alpha = [&](int x, int y) { return icon.rgba[(y * icon.side + x) * 4 + 3]; };
    const int last = icon.side - 1;
    EXPECT_EQ(alpha(icon.side / 2, icon.side / 2), 255);
    for (const auto& [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}})
        EXPECT_EQ(alpha(x, y), 0) << x << "," << y;
}

}  // namespace
}  // namespace zensora
