#include "media/input/input_state.h"

#include <gtest/gtest.h>

#include "media/input/keys.h"

namespace zensora {
namespace {

constexpr std::uint16_t kDown = kKeyDownNow;
constexpr std::uint16_t kPressed = kKeyPressedSince;

TEST(InputState, HeldKeyReportsPressOnceThenOnlyDown) {
    InputState keys;
    keys.Press(GameKey::Space, KeySource{KeyDevice::Keyboard});
    EXPECT_EQ(keys.Query(VK_SPACE), kDown | kPressed);
    EXPECT_EQ(keys.Query(VK_SPACE), kDown);
    keys.Press(GameKey::Space, KeySource{KeyDevice::Keyboard});  // key repeat while held
    EXPECT_EQ(keys.Query(VK_SPACE), kDown);
    keys.Release(GameKey::Space, KeySource{KeyDevice::Keyboard});
    EXPECT_EQ(keys.Query(VK_SPACE), 0);
}

TEST(InputState, TapBetweenQueriesIsLatchedOnce) {
    InputState keys;
    keys.Press(GameKey::LeftButton, KeySource{KeyDevice::Mouse});
    keys.Release(GameKey::LeftButton, KeySource{KeyDevice::Mouse});
    EXPECT_EQ(keys.Query(VK_LBUTTON), kPressed);
    EXPECT_EQ(keys.Query(VK_LBUTTON), 0);
}

TEST(InputState, QueryClearsOnlyThatKeysLatch) {
    InputState keys;
    keys.Press(GameKey::Up, KeySource{KeyDevice::Keyboard});
    keys.Release(GameKey::Up, KeySource{KeyDevice::Keyboard});
    keys.Press(GameKey::Down, KeySource{KeyDevice::Keyboard});
    keys.Release(GameKey::Down, KeySource{KeyDevice::Keyboard});
    EXPECT_EQ(keys.Query(VK_DOWN), kPressed);
    EXPECT_EQ(keys.Query(VK_UP), kPressed);
    EXPECT_EQ(keys.Query(VK_ESCAPE), 0);
    EXPECT_EQ(keys.Query(0x41), 0);  // a key the game does not use
}

// Forgetting drops only the unread press of that one key: a held key stays down.
TEST(InputState, ForgettingAPressKeepsTheKeyDownAndOtherLatches) {
    InputState keys;
    keys.Tap(GameKey::P, KeySource{KeyDevice::Keyboard});
    keys.Press(GameKey::Pause, KeySource{KeyDevice::Pad});
    keys.Tap(GameKey::Escape, KeySource{KeyDevice::Keyboard});
    keys.ForgetPress(VK_P);
    keys.ForgetPress(VK_PAUSE);
    keys.ForgetPress(0x07);  // no key of the game's: nothing happens
    EXPECT_EQ(keys.Query(VK_P), 0);
    EXPECT_EQ(keys.Query(VK_PAUSE), kDown);
    EXPECT_EQ(keys.Query(VK_ESCAPE), kPressed);
}

TEST(InputState, ReturnAndKeypadEnterAreOneKey) {
    InputState keys;
    keys.Press(GameKey::Return, KeySource{KeyDevice::Keyboard});
    EXPECT_EQ(keys.Query(VK_RETURN), kDown | kPressed);
    // Keypad Enter tapped while Return is held: a new press, and still down.
    keys.Press(GameKey::Return, KeySource{KeyDevice::Keyboard, 1});
    keys.Release(GameKey::Return, KeySource{KeyDevice::Keyboard, 1});
    EXPECT_EQ(keys.Query(VK_RETURN), kDown | kPressed);
    keys.Release(GameKey::Return, KeySource{KeyDevice::Keyboard});
    EXPECT_EQ(keys.Query(VK_RETURN), 0);
    keys.Press(GameKey::Return, KeySource{KeyDevice::Keyboard, 1});
    EXPECT_EQ(keys.Query(VK_RETURN), kDown | kPressed);
}

TEST(InputState, FocusLossReleasesEveryKeyButKeepsUnreadPresses) {
    InputState keys;
    keys.Press(GameKey::Escape, KeySource{KeyDevice::Keyboard});
    keys.Press(GameKey::RightButton, KeySource{KeyDevice::Mouse});
    EXPECT_EQ(keys.Query(VK_RBUTTON), kDown | kPressed);
    keys.ReleaseAll();
    EXPECT_EQ(keys.Query(VK_ESCAPE), kPressed);
    EXPECT_EQ(keys.Query(VK_RBUTTON), 0);
    // The release of a key let go while away does not matter; a new press counts.
    keys.Press(GameKey::Escape, KeySource{KeyDevice::Keyboard});
    EXPECT_EQ(keys.Query(VK_ESCAPE), kDown | kPressed);
}

TEST(InputState, ScriptTapLeavesOnlyTheLatchEvenWhileHeld) {
    InputState keys;
    keys.Press(GameKey::P, KeySource{KeyDevice::Script});
    EXPECT_EQ(keys.Query(VK_P), kDown | kPressed);
    keys.Tap(GameKey::P, KeySource{KeyDevice::Script});
    EXPECT_EQ(keys.Query(VK_P), kPressed);
    EXPECT_EQ(keys.Query(VK_P), 0);
}

TEST(InputState, PointerIsHeldInsideThePicture) {
    struct Case {
        Point moved;
        Point read;
    };
    const Case cases[] = {
        {{0, 0}, {0, 0}},      {{639, 479}, {639, 479}}, {{-20, 900}, {0, 479}},
        {{640, -1}, {639, 0}}, {{320, 240}, {320, 240}},
    };
    InputState input;
    for (const Case& c : cases) {
        input.MovePointer(c.moved);
        EXPECT_EQ(input.Pointer(), c.read) << c.moved.x << "," << c.moved.y;
    }
}

TEST(InputState, PadIsOneMoreSourceOfAKey) {
    InputState keys;
    keys.Press(GameKey::LeftButton, KeySource{KeyDevice::Mouse});
    keys.Press(GameKey::LeftButton, KeySource{KeyDevice::Pad});
    EXPECT_EQ(keys.Query(VK_LBUTTON), kDown | kPressed);
    keys.Release(GameKey::LeftButton, KeySource{KeyDevice::Mouse});
    EXPECT_EQ(keys.Query(VK_LBUTTON), kDown);  // the pad still holds it
    keys.Release(GameKey::LeftButton, KeySource{KeyDevice::Pad});
    EXPECT_EQ(keys.Query(VK_LBUTTON), 0);
}

TEST(InputState, WhicheverMovedLastPlacesThePointer) {
    InputState input;
    input.MovePointer({100, 200});
    EXPECT_FALSE(input.FollowStick(0));  // at rest: the mouse's place stands
    input.SetStick({1.0, 0.0});
    EXPECT_TRUE(input.FollowStick(10));  // 7 px in the 10 ms since the last read
    EXPECT_EQ(input.Pointer(), (Point{107, 200}));
    input.MovePointer({50, 60});  // the mouse moved: it places the pointer
    EXPECT_EQ(input.Pointer(), (Point{50, 60}));
    EXPECT_TRUE(input.FollowStick(20));  // and the stick goes on from there
    EXPECT_EQ(input.Pointer(), (Point{57, 60}));
    input.SetStick({});
    EXPECT_FALSE(input.FollowStick(30));
    EXPECT_EQ(input.Pointer(), (Point{57, 60}));
}

TEST(InputState, FocusLossRestsTheStick) {
    InputState input;
    input.MovePointer({100, 100});
    input.SetStick({1.0, 0.0});
    input.FollowStick(0);
    input.ReleaseAll();
    EXPECT_FALSE(input.FollowStick(50));
    EXPECT_EQ(input.Pointer(), (Point{100, 100}));
}

TEST(InputState, MouseReadBackInTheSamePixelKeepsTheStickFraction) {
    InputState input;
    input.MovePointer({100, 100});
    input.SetStick({0.3, 0.0});  // about 0.11 px a 10 ms frame
    input.FollowStick(0);
    for (std::int64_t ms = 10; ms <= 1000; ms += 10) {
        input.FollowStick(ms);
        // The system pointer, warped to the same pixel, is read back between frames.
        input.MovePointer(input.Pointer());
    }
    EXPECT_EQ(input.Pointer(), (Point{111, 100}));  // 100.5 + 10.94 px
}

}  // namespace
}  // namespace zensora
