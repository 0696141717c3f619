/*
 * Checks how a short message becomes a box drawn over the game picture. MakeNoticeImage turns text
 * into an image with a position, ComposeNotice lays it over a copy of the picture, FitNoticeLine
 * shortens a line to a pixel width, and NoticeShown keeps the current notice until its time is
 * over. Expected pixels and sizes are derived from the notice itself or from neighbouring cases,
 * so few exact measures are fixed here. Time is passed in as values, so nothing waits.
 */
#include "media/sdl/notice_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/color.h"
#include "media/drawing/screen.h"
#include "tests/support/test_fonts.h"

namespace zensora {
namespace {

using testing::TestFonts;

// A picture whose pixels all differ, so that any pixel moved or lost shows.
Surface Patterned() {
    // Multiplying by an odd number and keeping the low 24 bits maps different indexes below 2^24
    // to different colours. The mask is applied after the product, since * binds tighter than &.
    Surface picture(kScreenWidth, kScreenHeight);
    std::uint32_t* pixels = picture.MutablePixels();
    for (int i = 0; i < kScreenWidth * kScreenHeight; ++i)
        pixels[i] = static_cast<std::uint32_t>(i) * 2654435761u & 0x00FFFFFFu;
    return picture;
}

// The right and bottom edges are exclusive: a box at x = 10 that is 5 wide covers 10 to 14. The
// subtraction of notice.at in the test below therefore stays within the box image.
bool InsideBox(const NoticeImage& notice, int x, int y) {
    return x >= notice.at.x && x < notice.at.x + notice.box.Width() && y >= notice.at.y &&
           y < notice.at.y + notice.box.Height();
}

TEST(NoticeBox, LiesOverACopyOfThePictureAndLetsItShowAroundTheCorners) {
    const Surface picture = Patterned();
    // Patterned gives the same pixels on each call, so a second call serves as the untouched
    // reference for the final loop.
    const Surface before = Patterned();
    const NoticeImage notice = MakeNoticeImage("Musik 70 %", TestFonts());
    Surface out;
    ComposeNotice(picture, notice, out);
    ASSERT_EQ(out.Width(), kScreenWidth);
    ASSERT_EQ(out.Height(), kScreenHeight);
    const std::uint32_t key = *notice.box.ColorKey();
    int fromBox = 0;
    int throughCorners = 0;
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            // The rule for one pixel: outside the box the picture shows, inside it the box covers
            // the picture, except where the box holds its colour key and the picture shows again.
            const std::uint32_t want = [&] {
                if (!InsideBox(notice, x, y))
                    return picture.Pixel(x, y);
                const std::uint32_t box = notice.box.Pixel(x - notice.at.x, y - notice.at.y);
                return box == key ? picture.Pixel(x, y) : box;
            }();
            ASSERT_EQ(out.Pixel(x, y), want) << x << "," << y;
            if (InsideBox(notice, x, y))
                (out.Pixel(x, y) == picture.Pixel(x, y) ? throughCorners : fromBox) += 1;
        }
    }
    // Both counts are needed, because the comparison above would also pass for a box that is all
    // key or has no key at all. More than half the box must really cover the picture.
    EXPECT_GT(throughCorners, 0);
    EXPECT_GT(fromBox, notice.box.Width() * notice.box.Height() / 2);
    // The corner pixels are the picture's; the game's own picture is left as it was.
    EXPECT_EQ(out.Pixel(notice.at.x, notice.at.y), picture.Pixel(notice.at.x, notice.at.y));
    for (int i = 0; i < kScreenWidth * kScreenHeight; ++i)
        ASSERT_EQ(picture.Pixels()[i], before.Pixels()[i]) << i;
}

TEST(NoticeBox, LooksLikeThePauseBox) {
    const NoticeImage notice = MakeNoticeImage("Ton aus", TestFonts());
    const Surface& box = notice.box;
    // The middle column is clear of the round corners, so its first and last pixels belong to the
    // straight parts of the outline.
    const int middle = box.Width() / 2;
    EXPECT_EQ(box.Pixel(middle, 0), PixelOf(kWhite));  // the outline
    EXPECT_EQ(box.Pixel(middle, box.Height() - 1), PixelOf(kWhite));
    EXPECT_EQ(box.Pixel(3, box.Height() / 2 - 20), PixelOf(kGrey));  // the fill
    EXPECT_EQ(box.Pixel(0, 0), *box.ColorKey());                     // a round corner
    int textPixels = 0;
    // The outline is white like the text, so the top and bottom rows and ten columns on each side
    // are left out of the count.
    for (int y = 1; y < box.Height() - 1; ++y)
        for (int x = 10; x < box.Width() - 10; ++x)
            textPixels += box.Pixel(x, y) == PixelOf(kWhite) ? 1 : 0;
    EXPECT_GT(textPixels, 50);
}

TEST(NoticeBox, FitsItsTextCentredNearTheTopOfThePicture) {
    struct Case {
        std::string text;
        int lines;
    };
    // Too wide for one line of the box. The cases using it still count it as a single line, so it
    // has to be shortened and not wrapped.
    const std::string longPath =
        "/home/anna/Bilder/Zensora/ein sehr langer Ordnername, der nicht passt/"
        "2027-01-03 13.24.01.png";
    const Case cases[] = {
        {"Musik 70 %", 1},
        {"Effekte 40 %", 1},
        {"Ton aus", 1},
        {"Bild gespeichert:\n~/Bilder/Zensora/2027-01-03 13.24.01.png", 2},
        {"Bild gespeichert:\n" + longPath, 2},
        {"Kein Bild gespeichert:\n" + longPath + "\nPermission denied", 3},
    };
    // Each line adds the height of one line of text.
    const int oneLine = MakeNoticeImage("Ton aus", TestFonts()).box.Height();
    // The height of one text line, taken as the difference between a two-line and a one-line box.
    // A three-line notice must then be oneLine + 2 * step high.
    const int step = MakeNoticeImage("Ton\naus", TestFonts()).box.Height() - oneLine;
    EXPECT_GE(step, 20);
    for (const Case& c : cases) {
        const NoticeImage notice = MakeNoticeImage(c.text, TestFonts());
        const int width = notice.box.Width();
        EXPECT_GE(width, 200) << c.text;
        EXPECT_GE(notice.at.x, 10) << c.text;
        EXPECT_LE(notice.at.x + width, kScreenWidth - 10) << c.text;
        // This is the left margin minus the right margin. One pixel is allowed because an odd
        // remainder cannot be halved: in a picture 640 wide, a box 201 wide at x = 219 gives 438 +
        // 201 - 640 = -1.
        EXPECT_LE(std::abs(2 * notice.at.x + width - kScreenWidth), 1) << c.text;
        EXPECT_GE(notice.at.y, 32) << c.text;  // below the status line
        EXPECT_LT(notice.at.y + notice.box.Height(), kScreenHeight / 2) << c.text;
        EXPECT_EQ(notice.box.Height(), oneLine + (c.lines - 1) * step) << c.text;
    }
}

// Checks only the structure: each lead byte must be followed by as many continuation bytes
// (10xxxxxx) as it announces. A character cut at the end fails, as does a text starting in the
// middle of one; an empty text passes.
bool ValidUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if (lead >= 0x80 && lead < 0xC0)
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            // The bounds test comes first, so a lead byte near the end never causes a read past
            // the text.
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += length;
    }
    return true;
}

TEST(NoticeBox, CutsALongLineInTheMiddleBetweenWholeCharacters) {
    const std::string umlauts = "Größenänderung überall äöüß Größenänderung überall äöüß";
    struct Case {
        std::string line;
        int width;
        bool cut;
    };
    // At width 1 only the ellipsis and whole characters are required, since even the ellipsis
    // alone may be wider than that. The width itself is checked only for cases above 100.
    const Case cases[] = {
        {"Musik 70 %", 500, false}, {umlauts, 2000, false}, {umlauts, 300, true},
        {umlauts, 120, true},       {"ÄÖÜ", 1, true},
    };
    for (const Case& c : cases) {
        const std::string fitted = FitNoticeLine(TestFonts(), c.line, c.width);
        EXPECT_TRUE(ValidUtf8(fitted)) << fitted;
        if (!c.cut) {
            EXPECT_EQ(fitted, c.line);
            continue;
        }
        // These three bytes are the UTF-8 form of the ellipsis character, which marks the cut.
        EXPECT_NE(fitted.find("\xE2\x80\xA6"), std::string::npos) << fitted;
        if (c.width > 100) {
            const auto coverage = TestFonts().Render(kMenuFont, fitted);
            ASSERT_NE(coverage, nullptr);
            EXPECT_LE(coverage->width, c.width) << fitted;
            // substr counts bytes: the three are "G", "r" and the first half of "ö". That is
            // enough for comparing, though not a whole text.
            EXPECT_EQ(fitted.substr(0, 3), c.line.substr(0, 3));  // the start is kept
        }
    }
}

TEST(NoticeShown, ANewerNoticeReplacesAnOlderOneUntilItsOwnTimeIsOver) {
    using Clock = NoticeShown::Clock;
    using std::chrono::milliseconds;
    const Clock::time_point t0{};
    NoticeShown shown;
    EXPECT_EQ(shown.Current(), nullptr);
    EXPECT_FALSE(shown.ExpireAt(t0));
    shown.Show(MakeNoticeImage("Musik 70 %", TestFonts()), t0 + milliseconds(1500));
    // Kept as a number, because the next Show replaces the notice it was read from.
    const int firstWidth = shown.Current()->box.Width();
    shown.Show(MakeNoticeImage("Bild gespeichert: ~/Bilder/Zensora", TestFonts()),
               t0 + milliseconds(3000));
    ASSERT_NE(shown.Current(), nullptr);
    EXPECT_NE(shown.Current()->box.Width(), firstWidth);
    // 2000 ms is past the first notice's end (1500) but before the second's (3000), so the first
    // deadline must have gone with its notice.
    EXPECT_FALSE(shown.ExpireAt(t0 + milliseconds(2000)));  // the older one's time
    EXPECT_NE(shown.Current(), nullptr);
    // The end time itself already counts as over. ExpireAt returns true just for the call that
    // removes the notice; with nothing shown it returns false, as at 3001 ms.
    EXPECT_TRUE(shown.ExpireAt(t0 + milliseconds(3000)));
    EXPECT_EQ(shown.Current(), nullptr);
    EXPECT_FALSE(shown.ExpireAt(t0 + milliseconds(3001)));
}

}  // namespace
}  // namespace zensora
