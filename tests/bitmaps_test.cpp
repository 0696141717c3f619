#include "stage/bitmaps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "stage/display.h"
#include "tests/support/fake_platform.h"
#include "tests/support/fake_trace.h"

namespace zensora {
namespace {

// The bitmaps of a display on a fake platform.
struct Stage {
    testing::FakePlatform platform;
    testing::FakeTrace trace;
    Display display{platform, trace.tracer};
    Bitmaps bitmaps{display};
};

// A loading step is shown at once: pacing it like a pass of a loop would make every
// start and every game wait a refresh interval per loaded picture.
TEST(LoadingScreen, StepsAreShownUnpacedAndOnlyWhileTheirScreenIsLoading) {
    Stage stage;
    ASSERT_TRUE(stage.display.TakeScreen());
    Bitmaps& bitmaps = stage.bitmaps;
    const testing::FakePlatform& platform = stage.platform;

    bitmaps.LoadMenuBitmaps(LoadingScreen::Shown);
    EXPECT_EQ(platform.steps, 4);

    bitmaps.LoadGameBitmaps(LoadingScreen::Shown);
    EXPECT_EQ(platform.steps, 4 + 19);

    bitmaps.LoadMenuBitmaps();
    bitmaps.LoadGameBitmaps();
    EXPECT_EQ(platform.steps, 4 + 19) << "reloads show no loading screen";
    EXPECT_EQ(platform.presents, 0);
}

bool SamePicture(const Surface& a, const Surface& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::equal(a.Pixels(), a.Pixels() + a.Width() * a.Height(), b.Pixels()) &&
           a.ColorKey() == b.ColorKey();
}

// The menu set decoded on a worker thread ends up exactly as if decoded in turn, with
// the same loading steps; the next load decodes in place again.
TEST(MenuBitmapsAhead, GiveTheSamePicturesAndStepsAsDecodingInTurn) {
    Stage inTurnStage;
    ASSERT_TRUE(inTurnStage.display.TakeScreen());
    Bitmaps& inTurn = inTurnStage.bitmaps;
    inTurn.LoadMenuBitmaps(LoadingScreen::Shown);

    Stage aheadStage;
    ASSERT_TRUE(aheadStage.display.TakeScreen());
    Bitmaps& ahead = aheadStage.bitmaps;
    ahead.DecodeMenuBitmapsAhead();
    ahead.LoadMenuBitmaps(LoadingScreen::Shown);

    EXPECT_EQ(aheadStage.platform.steps, inTurnStage.platform.steps);
    const std::pair<const Surface&, const Surface&> pairs[] = {
        {ahead.pencil, inTurn.pencil},
        {ahead.titleBackground, inTurn.titleBackground},
        {ahead.settingsBackground, inTurn.settingsBackground},
        {ahead.crosshair, inTurn.crosshair},
    };
    for (const auto& [decodedAhead, decodedInTurn] : pairs) {
        EXPECT_TRUE(SamePicture(decodedAhead, decodedInTurn));
    }
    EXPECT_TRUE(SamePicture(aheadStage.display.Primary(), inTurnStage.display.Primary()))
        << "the loading screen";

    const std::uint32_t* memory = ahead.titleBackground.Pixels();
    ahead.LoadMenuBitmaps();
    EXPECT_EQ(ahead.titleBackground.Pixels(), memory) << "a reload decodes in place";
    EXPECT_TRUE(SamePicture(ahead.titleBackground, inTurn.titleBackground));
}

// Loading a picture again gives a new surface, as the first load did, but in the memory
// the old one had: reloading at every school year and after every menu screen then
// costs no new memory to be mapped.
TEST(BitmapReload, KeepsTheMemoryAndGivesTheSamePictureWithNothingElseCarriedOver) {
    Stage stage;
    ASSERT_TRUE(stage.display.TakeScreen());
    Bitmaps& bitmaps = stage.bitmaps;
    bitmaps.LoadGameBitmaps();
    const std::uint32_t* memory = bitmaps.floor.Pixels();
    const std::vector<std::uint32_t> picture(memory, memory + 640 * 530);
    bitmaps.floor.SetColorKey(0x123456);
    bitmaps.floor.SetForeColor(RGB(1, 2, 3));
    bitmaps.floor.MutablePixels()[0] = ~picture[0];

    bitmaps.LoadGameBitmaps();
    EXPECT_EQ(bitmaps.floor.Pixels(), memory);
    EXPECT_TRUE(std::equal(picture.begin(), picture.end(), bitmaps.floor.Pixels()));
    EXPECT_FALSE(bitmaps.floor.ColorKey());
    EXPECT_EQ(bitmaps.floor.ForeColor(), 0);
    EXPECT_EQ(bitmaps.book.ColorKey(), 0x0000FFu) << "keyed anew by the load";
}

TEST(BitmapReload, MemoryOfAnotherSizeTakesTheNewSize) {
    for (const auto& [width, height] : {std::pair{3, 2}, std::pair{40, 30}, std::pair{0, 0}}) {
        Surface previous(10, 10);
        Surface surface = Surface::InMemoryOf(std::move(previous), width, height);
        EXPECT_EQ(surface.Width(), width);
        EXPECT_EQ(surface.Height(), height);
        // NOLINTNEXTLINE(bugprone-use-after-move): what the move leaves behind is the point
        EXPECT_EQ(previous.Width(), 0);
        EXPECT_EQ(previous.Height(), 0);
        // Every pixel lies in its memory (AddressSanitizer sees a write past it).
        std::fill_n(surface.MutablePixels(), width * height, 7u);
        EXPECT_EQ(std::count(surface.Pixels(), surface.Pixels() + width * height, 7u),
                  width * height);
    }
}

}  // namespace
}  // namespace zensora
