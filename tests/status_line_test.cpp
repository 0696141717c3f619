/*
 * Compares one StatusLine kept across frames with the same band redrawn from scratch, on two
 * buffers given the same background, text colour and renderer. For each frame both are filled,
 * drawn and then compared in pixels and font. The tests share one list of frames and differ only
 * in the renderer: real fonts, blocks that fit the 32-row band, and blocks that reach below it.
 */
#include "play/status_line.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "media/drawing/text_renderer.h"
#include "tests/support/test_fonts.h"

namespace zensora {
namespace {

// Text as a block of half coverage, one column per byte, of a fixed height: tall text
// reaches below the band and blends with what lies there.
class BlockText final : public TextRenderer {
  public:
    explicit BlockText(int height) : height_(height) {}
    std::shared_ptr<const TextCoverage> Render(const FontSpec& font,
                                               std::string_view utf8) override {
        auto coverage = std::make_shared<TextCoverage>();
        // Width depends on byte count and font size, so a change of either shows: " x 98" has 5
        // bytes, giving 15 + 6 = 21 columns at size 20 but 15 + 3 = 18 at size 24.
        coverage->width = static_cast<int>(utf8.size()) * 3 + font.size % 7;
        coverage->height = height_;
        coverage->alpha.assign(static_cast<size_t>(coverage->width) * height_, 128);
        for (int y = 0; y < height_; ++y) coverage->runs.push_back({y, 0, coverage->width, false});
        return coverage;
    }

  private:
    int height_;
};

struct Shown {
    int pencils;
    const char* average;
    PackedColor color;
    int fontSize;
};

// The band drawn the plain way: grey, the pencil, both texts, every time.
void ComposePlainly(Surface& buffer, const Surface& pencil, const FontSpec& font,
                    const Shown& shown) {
    buffer.SetFont(font);
    // The grey has to come first, because keyed pencil pixels and half-covered text let it show
    // through.
    buffer.BltColorFill(Rect{0, 0, 640, 32}, PixelOf(RGB(128, 128, 128)));
    buffer.BltFast(0, 2, pencil, Rect{}, DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY);
    buffer.DrawText(5, 0, " x " + std::to_string(shown.pencils));
    buffer.DrawText(352, 0, std::string("Ø ") + shown.average);
}

Surface Pencil() {
    Surface pencil(5, 25);
    pencil.BltColorFill(Rect{}, 0xFFFFFF);
    // Columns 0 and 4 and the bottom row keep the key colour, so the band's grey must appear
    // there.
    pencil.BltColorFill(Rect{1, 0, 4, 24}, 0xC08020);
    pencil.SetColorKey(0xFFFFFF);
    return pencil;
}

// Frame after frame, under a play view that changes every frame, the status line must
// leave the buffer exactly as drawing it plainly does.
void ExpectSameAsPlainDrawing(TextRenderer& text, const std::vector<Shown>& frames) {
    const Surface pencil = Pencil();
    StatusLine status;
    Surface kept(640, 480);
    Surface plain(640, 480);
    kept.SetTextRenderer(&text);
    plain.SetTextRenderer(&text);
    for (size_t n = 0; n < frames.size(); ++n) {
        const Shown& shown = frames[n];
        // Each frame gets its own grey, 0x030303 then 0x141414, so pixels left from an earlier
        // frame stand out. The factor fits one byte for up to 15 frames.
        const std::uint32_t floor = 0x010101u * static_cast<std::uint32_t>(17 * n + 3);
        const FontSpec font{"Times New Roman", shown.fontSize, true};
        for (Surface* buffer : {&kept, &plain}) {
            buffer->BltColorFill(Rect{}, floor);
            buffer->SetForeColor(shown.color);
        }
        status.Draw(kept, pencil, font, shown.pencils, shown.average);
        ComposePlainly(plain, pencil, font, shown);
        int differing = 0;
        for (int y = 0; y < plain.Height(); ++y) {
            for (int x = 0; x < plain.Width(); ++x)
                differing += kept.Pixel(x, y) != plain.Pixel(x, y);
        }
        EXPECT_EQ(differing, 0) << "frame " << n;
        EXPECT_EQ(kept.Font(), plain.Font()) << "frame " << n;
    }
}

// Count, average, colour and size change one at a time, then all together; the repeated entries
// cover frames where nothing but the background changed.
const std::vector<Shown> kFrames = {
    {100, "0,00", RGB(255, 0, 0), 20}, {100, "0,00", RGB(255, 0, 0), 20},
    {98, "0,00", RGB(255, 0, 0), 20},  {98, "0,00", RGB(255, 0, 0), 20},
    {98, "2,50", RGB(255, 0, 0), 20},  {98, "2,50", RGB(0, 0, 255), 20},
    {98, "2,50", RGB(0, 0, 255), 24},  {98, "2,50", RGB(0, 0, 255), 24},
    {0, "12,75", RGB(255, 0, 0), 20},  {0, "12,75", RGB(255, 0, 0), 20},
};

TEST(StatusLineBand, RealFontsDrawTheSameBandFrameAfterFrame) {
    ExpectSameAsPlainDrawing(testing::TestFonts(), kFrames);
}

TEST(StatusLineBand, TextWithinTheBandDrawsTheSameFrameAfterFrame) {
    BlockText text(30);
    ExpectSameAsPlainDrawing(text, kFrames);
}

TEST(StatusLineBand, TextReachingBelowTheBandBlendsWithEachNewFrame) {
    BlockText text(40);
    ExpectSameAsPlainDrawing(text, kFrames);
}

}  // namespace
}  // namespace zensora
