#include "media/sdl/window_mode.h"

#include <gtest/gtest.h>

#include <optional>

namespace zensora {
namespace {

TEST(WindowSizeFor, LargestWholeScaleThatFitsWithTheFrame) {
    struct Case {
        int usableWidth, usableHeight, frameWidth, frameHeight;
        WindowSize expected;
    };
    const Case cases[] = {
        {1920, 1050, 2, 24, {1280, 960}},  // 1080 minus a panel: 3 x 480 is too tall
        {2560, 1410, 2, 24, {1280, 960}},
        {2560, 1600, 2, 24, {1920, 1440}},
        {1366, 738, 2, 24, {640, 480}},
        {1280, 994, 2, 24, {640, 480}},  // 2 x 640 wide leaves no room for the frame
        {1280, 1024, 0, 24, {1280, 960}},
        {800, 570, 2, 24, {640, 480}},
        {640, 480, 2, 24, {640, 480}},  // never smaller than the picture
        {320, 200, 0, 0, {640, 480}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WindowSizeFor(c.usableWidth, c.usableHeight, c.frameWidth, c.frameHeight),
                  c.expected)
            << c.usableWidth << "x" << c.usableHeight;
    }
}

TEST(StartFullScreen, CommandLineWinsThenTheStoredChoiceThenFullScreen) {
    EXPECT_TRUE(StartFullScreen(std::nullopt, std::nullopt));
    EXPECT_FALSE(StartFullScreen(std::nullopt, false));
    EXPECT_TRUE(StartFullScreen(std::nullopt, true));
    EXPECT_TRUE(StartFullScreen(true, false));
    EXPECT_FALSE(StartFullScreen(false, true));
}

TEST(AltAtKeyPress, TheWindowSystemsRecordOfThePressWinsOverSdlsModifierState) {
    // One key press: the window system's record of it (if any) and SDL's modifier state
    // at its key-down, as logged while Alt+Enter was pressed back to back.
    struct Case {
        const char* name;
        std::optional<bool> recorded;
        bool sdlAlt;
        bool expected;
    };
    const Case cases[] = {
        {"no record: SDL's state, Alt held", std::nullopt, true, true},
        {"no record: SDL's state, Alt not held", std::nullopt, false, false},
        {"the focus took Alt away ahead of the queued press", true, false, true},
        {"the focus brought the next press's Alt ahead of a plain Enter", false, true, false},
        {"record and state agree", true, true, true},
    };
    for (const Case& c : cases) {
        AltAtKeyPress alt;
        if (c.recorded)
            alt.Note(*c.recorded);
        EXPECT_EQ(alt.Take(c.sdlAlt), c.expected) << c.name;
    }
}

TEST(AltAtKeyPress, ARecordServesOnlyTheKeyDownRightAfterIt) {
    AltAtKeyPress alt;
    alt.Note(true);
    EXPECT_TRUE(alt.Take(false));
    // A key-down SDL makes up itself (a modifier brought up to date) has no record.
    EXPECT_FALSE(alt.Take(false));
    alt.Note(false);
    alt.Note(true);  // a press SDL dropped is overwritten by the next one's record
    EXPECT_TRUE(alt.Take(false));
}

}  // namespace
}  // namespace zensora
