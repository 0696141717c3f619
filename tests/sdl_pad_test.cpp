// The real game's pad handling, with SDL's virtual joystick: under the dummy video driver,
// and under X11 by tests/e2e/pad_x11.sh, where the pointer is read back from the X server.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string_view>

#include "media/input/keys.h"
#include "media/recording/recorder.h"
#include "media/sdl/sdl_platform.h"

// Xlib's last: its macros Bool and None would clash with GoogleTest's names.
#include <X11/Xlib.h>
#undef Bool
#undef None

namespace zensora {
namespace {

struct JoystickCloser {
    void operator()(SDL_Joystick* joystick) const { SDL_JoystickClose(joystick); }
};
using JoystickPtr = std::unique_ptr<SDL_Joystick, JoystickCloser>;

// A virtual pad with SDL's standard game controller layout, plugged in while it lives.
class VirtualPad {
  public:
    VirtualPad() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Zensora test pad";
        deviceIndex_ = SDL_JoystickAttachVirtualEx(&desc);
        if (deviceIndex_ >= 0)
            joystick_.reset(SDL_JoystickOpen(deviceIndex_));
    }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;
    ~VirtualPad() { Unplug(); }

    bool Plugged() const { return joystick_ != nullptr; }
    void SetButton(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(joystick_.get(), button, down ? SDL_PRESSED : SDL_RELEASED);
    }
    void SetAxis(SDL_GameControllerAxis axis, Sint16 value) {
        SDL_JoystickSetVirtualAxis(joystick_.get(), axis, value);
    }
    void Unplug() {
        if (!joystick_)
            return;
        joystick_.reset();
        SDL_JoystickDetachVirtual(deviceIndex_);
    }

  private:
    int deviceIndex_ = -1;
    JoystickPtr joystick_;
};

// Runs in a window and in full screen, where the pointer is read from different areas.
class SdlPad : public testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        // The dummy driver's window never gets the keyboard focus, without which SDL
        // drops a pad's events.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        platform.ChooseFullScreen(GetParam());
        ASSERT_TRUE(platform.TakeDisplay()) << SDL_GetError();
    }
    void TearDown() override { SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS); }
    // The backend runs the window's events once a pass (an idle or a present ends one), so
    // what a pad does reaches the reads of the next pass, not the rest of this one.
    void NextPass() { platform.Idle(0); }

    SdlPlatform platform;
};

TEST_P(SdlPad, PluggedInMidRunItsButtonsAreGameKeysUntilItIsPulledOut) {
    EXPECT_EQ(platform.GetAsyncKeyState(VK_LBUTTON), 0);
    VirtualPad pad;
    ASSERT_TRUE(pad.Plugged()) << SDL_GetError();
    NextPass();
    platform.ProcessMessages();  // the pad arrives

    pad.SetButton(SDL_CONTROLLER_BUTTON_A, true);
    NextPass();
    EXPECT_EQ(platform.GetAsyncKeyState(VK_LBUTTON), kKeyDownNow | kKeyPressedSince);
    pad.SetButton(SDL_CONTROLLER_BUTTON_A, false);
    NextPass();
    EXPECT_EQ(platform.GetAsyncKeyState(VK_LBUTTON), 0);

    struct Case {
        SDL_GameControllerButton button;
        int vk;
    };
    for (const Case& c :
         {Case{SDL_CONTROLLER_BUTTON_B, VK_ESCAPE}, Case{SDL_CONTROLLER_BUTTON_START, VK_PAUSE},
          Case{SDL_CONTROLLER_BUTTON_DPAD_UP, VK_UP},
          Case{SDL_CONTROLLER_BUTTON_DPAD_DOWN, VK_DOWN}}) {
        SCOPED_TRACE(c.vk);
        pad.SetButton(c.button, true);
        NextPass();
        EXPECT_EQ(platform.GetAsyncKeyState(c.vk), kKeyDownNow | kKeyPressedSince);
        pad.SetButton(c.button, false);
        NextPass();
        EXPECT_EQ(platform.GetAsyncKeyState(c.vk), 0);
    }

    // Back and the d-pad's sides are no key at all.
    for (const SDL_GameControllerButton button :
         {SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_DPAD_LEFT,
          SDL_CONTROLLER_BUTTON_DPAD_RIGHT})
        pad.SetButton(button, true);
    NextPass();
    platform.ProcessMessages();
    for (const GameKeyInfo& key : kGameKeys) EXPECT_EQ(platform.GetAsyncKeyState(key.vk), 0);

    // Pulled out while A is held: A is let go.
    pad.SetButton(SDL_CONTROLLER_BUTTON_A, true);
    NextPass();
    EXPECT_EQ(platform.GetAsyncKeyState(VK_LBUTTON), kKeyDownNow | kKeyPressedSince);
    pad.Unplug();
    NextPass();
    EXPECT_EQ(platform.GetAsyncKeyState(VK_LBUTTON), 0);
}

// Where the system pointer is on the desktop: asked of the X server itself under X11
// (SDL keeps an older answer there), else SDL's own idea of it.
Point SystemPointer() {
    Point at;
    if (std::string_view(SDL_GetCurrentVideoDriver()) != "x11") {
        SDL_GetGlobalMouseState(&at.x, &at.y);
        return at;
    }
    const std::unique_ptr<Display, decltype(&XCloseDisplay)> display(XOpenDisplay(nullptr),
                                                                     XCloseDisplay);
    if (!display)
        return at;
    ::Window root = 0;
    ::Window child = 0;
    int windowX = 0;
    int windowY = 0;
    unsigned int buttons = 0;
    XQueryPointer(display.get(), DefaultRootWindow(display.get()), &root, &child, &at.x, &at.y,
                  &windowX, &windowY, &buttons);
    return at;
}

TEST_P(SdlPad, StickMovesThePointerAndTheSystemPointerWithIt) {
    VirtualPad pad;
    ASSERT_TRUE(pad.Plugged()) << SDL_GetError();
    std::ostringstream recorded;
    StreamLineOutput recordedLines(recorded);
    Recorder recorder(recordedLines, GameSettings{});
    platform.SetReadStream(&recorder);
    const Point start = platform.GetCursorPos();
    const Point systemStart = SystemPointer();
    pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    NextPass();
    platform.GetCursorPos();  // the stick's time runs from here
    SDL_Delay(50);
    NextPass();
    const Point moved = platform.GetCursorPos();
    EXPECT_GT(moved.x, start.x);
    EXPECT_EQ(moved.y, start.y);

    // The system pointer went there too (a resting mouse alone would keep the place), and
    // at rest reading it back keeps the place.
    EXPECT_GT(SystemPointer().x, systemStart.x);
    pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    NextPass();
    EXPECT_EQ(platform.GetCursorPos(), moved);

    // The stick's timing is the backend's own: a recording holds the pointer reads the game
    // made and no clock reading it did not make, or a replay would leave it.
    platform.SetReadStream(nullptr);
    recorder.Finish();
    EXPECT_EQ(recorded.str().find(" clock "), std::string::npos) << recorded.str();
}

TEST_P(SdlPad, TwoPadsHoldAKeyUntilBothLetGoAndARestingStickDoesNotSteer) {
    VirtualPad first;
    VirtualPad second;
    ASSERT_TRUE(first.Plugged() && second.Plugged()) << SDL_GetError();
    platform.ProcessMessages();

    first.SetButton(SDL_CONTROLLER_BUTTON_A, true);
    second.SetButton(SDL_CONTROLLER_BUTTON_A, true);
    NextPass();
    EXPECT_EQ(platform.GetAsyncKeyState(VK_LBUTTON), kKeyDownNow | kKeyPressedSince);
    first.SetButton(SDL_CONTROLLER_BUTTON_A, false);
    NextPass();
    EXPECT_EQ(platform.GetAsyncKeyState(VK_LBUTTON), kKeyDownNow);
    second.Unplug();
    NextPass();
    EXPECT_EQ(platform.GetAsyncKeyState(VK_LBUTTON), 0);

    // The first pad steers; a third one's stick, barely off centre, leaves it steering.
    VirtualPad third;
    ASSERT_TRUE(third.Plugged()) << SDL_GetError();
    first.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    NextPass();
    const Point start = platform.GetCursorPos();
    third.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 2000);
    SDL_Delay(50);
    NextPass();
    EXPECT_GT(platform.GetCursorPos().x, start.x);
}

INSTANTIATE_TEST_SUITE_P(Modes, SdlPad, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "FullScreen" : "Window";
                         });

}  // namespace
}  // namespace zensora
