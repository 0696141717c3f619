#include <gtest/gtest.h>

#include "stage/bitmaps.h"
#include "stage/display.h"
#include "tests/support/fake_platform.h"

namespace zensora {
namespace {

// A loading step is shown at once: pacing it like a pass of a loop would make every
// start and every game wait a refresh interval per loaded picture.
TEST(LoadingScreen, StepsAreShownUnpacedAndOnlyWhileTheirScreenIsLoading) {
    testing::FakePlatform platform;
    Display display(platform);
    ASSERT_TRUE(display.TakeScreen());
    Bitmaps bitmaps(display);

    bitmaps.menuLoading = true;
    bitmaps.LoadMenuBitmaps();
    EXPECT_EQ(platform.steps, 4);
    bitmaps.menuLoading = false;

    bitmaps.gameLoading = true;
    bitmaps.LoadGameBitmaps();
    EXPECT_EQ(platform.steps, 4 + 19);
    bitmaps.gameLoading = false;

    bitmaps.LoadMenuBitmaps();
    bitmaps.LoadGameBitmaps();
    EXPECT_EQ(platform.steps, 4 + 19) << "reloads show no loading screen";
    EXPECT_EQ(platform.presents, 0);
}

}  // namespace
}  // namespace zensora
