/*
 * Checks what a user meets when watching a recording: the speed steps, the `--speed` option, the
 * key help, the status text and the viewer's answers to SDL events. The first tests call free
 * functions on tables of cases. The later ones share a fixture that builds a replay from a
 * recording held in memory and feeds a viewer hand-made events, so no window is opened. `Take`
 * returns true when the viewer keeps an event and false when the event is left to the window,
 * which does not mean the viewer ignored it.
 */
#include "media/sdl/viewer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "media/input/viewer_keys.h"
#include "media/recording/input_recording.h"
#include "media/recording/replay.h"
#include "media/recording/watch_speed.h"
#include "shell/start_options.h"

namespace zensora {
namespace {

TEST(WatchSpeed, StepsThroughHalfToEightTimesAndStopsAtEitherEnd) {
    std::vector<std::string_view> up;
    WatchSpeed speed = WatchSpeed::Half;
    // The label is noted before the step, so six rounds give the start and five steps. The fifth
    // step tries to pass 8x and stays there.
    for (int i = 0; i < 6; ++i, speed = Faster(speed)) up.push_back(Info(speed).shown);
    EXPECT_EQ(up, (std::vector<std::string_view>{"1/2x", "1x", "2x", "4x", "8x", "8x"}));
    std::vector<double> down;
    // Goes on from the 8x the first loop ended at. The factors are powers of two, so comparing
    // doubles exactly is sound.
    for (int i = 0; i < 6; ++i, speed = Slower(speed)) down.push_back(Info(speed).factor);
    EXPECT_EQ(down, (std::vector<double>{8, 4, 2, 1, 0.5, 0.5}));
}

TEST(SpeedOption, TakesExactlyTheSpeedsOfTheTableAndOnlyWithReplay) {
    struct Case {
        std::vector<std::string> arguments;
        std::optional<WatchSpeed> speed;  // none: an error
        // Only a part of the message, looked for with `find`, so the wording around it may change.
        std::string error;
    };
    // A speed is matched by its spelling, not its value: 1 is taken but 1.0 is refused, and so is
    // 08. The order of the options and the `=` form make no difference.
    const std::vector<Case> cases = {
        {{}, WatchSpeed::Normal, ""},
        {{"--replay", "a.rec"}, WatchSpeed::Normal, ""},
        {{"--replay", "a.rec", "--speed", "0.5"}, WatchSpeed::Half, ""},
        {{"--speed", "1", "--replay", "a.rec"}, WatchSpeed::Normal, ""},
        {{"--replay=a.rec", "--speed=2"}, WatchSpeed::Double, ""},
        {{"--replay", "a.rec", "--speed", "4"}, WatchSpeed::Four, ""},
        {{"--replay", "a.rec", "--speed", "8"}, WatchSpeed::Eight, ""},
        {{"--replay", "a.rec", "--speed", "3"}, std::nullopt, "not '3'"},
        {{"--replay", "a.rec", "--speed", "1.0"}, std::nullopt, "not '1.0'"},
        {{"--replay", "a.rec", "--speed", "0,5"}, std::nullopt, "not '0,5'"},
        {{"--replay", "a.rec", "--speed", ".5"}, std::nullopt, "not '.5'"},
        {{"--replay", "a.rec", "--speed", "08"}, std::nullopt, "not '08'"},
        {{"--replay", "a.rec", "--speed", "16"}, std::nullopt, "not '16'"},
        {{"--replay", "a.rec", "--speed", "-1"}, std::nullopt, "not '-1'"},
        {{"--replay", "a.rec", "--speed", "2x"}, std::nullopt, "not '2x'"},
        {{"--speed", "2"}, std::nullopt, "--speed needs --replay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const CommandLine<StartOptions> line = ParseCommandLine(StartOptionTable(), c.arguments);
        // Even the bad speeds must get through the parser; their value is judged only by
        // `WatchSpeedOf`.
        ASSERT_EQ(line.request, CommandRequest::Run) << line.wrong;
        const Result<WatchSpeed> speed = WatchSpeedOf(line.options);
        // An assertion, because the branches below read the value or the error according to
        // `c.speed`, and that is right only if the result agrees with it.
        ASSERT_EQ(static_cast<bool>(speed), c.speed.has_value());
        if (c.speed) {
            EXPECT_EQ(speed.Value(), *c.speed);
        } else {
            EXPECT_NE(speed.GetError().message.find(c.error), std::string::npos)
                << speed.GetError().message;
        }
    }
    // A missing value, unlike a wrong one, is already caught by the parser.
    EXPECT_EQ(ParseCommandLine(StartOptionTable(), {"--replay", "a.rec", "--speed"}).request,
              CommandRequest::MissingValue);
}

TEST(ViewerKeys, TheHelpListsEveryKeyAfterTheOptions) {
    const std::string usage = UsageText(kZensoraProgram, HelpOf(StartOptionTable()));
    const std::size_t keys = usage.find("keys while watching");
    ASSERT_NE(keys, std::string::npos) << usage;
    // If `--version` were not in the text, `find` would give npos, the largest size, and this
    // check would fail as well.
    EXPECT_GT(keys, usage.find("--version"));
    // The search starts at the heading and wants two spaces on either side, so a key named in an
    // option's text or inside a longer name does not count.
    for (const ViewerKey& key : kViewerKeys)
        EXPECT_NE(usage.find("  " + std::string(key.name) + "  ", keys), std::string::npos)
            << key.name;
}

TEST(WatchStatusText, ShowsTheSpeedTheTimeReachedTheLengthAndAPause) {
    struct Case {
        WatchSpeed speed;
        bool paused;
        std::int64_t atMs;
        std::int64_t lengthMs;
        const char* text;
    };
    // Times are cut to whole seconds, so 61'999 ms shows as 1:01. Minutes run on past the hour:
    // 4'000'000 ms is 4000 s, shown as 66:40.
    const Case cases[] = {
        {WatchSpeed::Normal, false, 0, 0, "1x  0:00 / 0:00"},
        {WatchSpeed::Half, true, 61'999, 185'000, "Pause  1/2x  1:01 / 3:05"},
        {WatchSpeed::Eight, false, 3'600'000, 4'000'000, "8x  60:00 / 66:40"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WatchStatusText(c.speed, c.paused, c.atMs, c.lengthMs), c.text);
}

// A viewer on a short recording, fed SDL events as the window would give them.
class ViewerEvents : public testing::Test {
  protected:
    // The end at 95000 ms is the 1:35 that the box test expects as the length.
    static constexpr std::string_view kRecording =
        "0 zensora-recording 1\n"
        "0 setting music-folder \n"
        "0 setting music-volume 100\n"
        "0 setting effects-volume 100\n"
        "0 setting fullscreen 0\n"
        "0 clock 100\n"
        "95000 clock 95100\n"
        "95000 end\n";

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a
    // failure an empty summary lets the fixture still be built.
    static RecordingSummary Summary() {
        Result<RecordingSummary> summary = CheckRecording(kRecording, "short.rec");
        EXPECT_TRUE(summary) << summary.GetError().message;
        return summary ? summary.Value() : RecordingSummary{};
    }

    // Only the scancode is filled in; the keycode and modifiers stay zero, so these tests cover
    // keys told apart by scancode.
    bool Key(SDL_Scancode key, bool down = true, bool repeat = false) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.scancode = key;
        event.key.repeat = repeat ? 1 : 0;
        return viewer.Take(event, now);
    }
    bool Window(SDL_WindowEventID what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        return viewer.Take(event, now);
    }

    // Must stay declared before `viewer`, which is built from it: members are initialised in the
    // order of their declaration.
    Replay replay{std::string(kRecording), Summary(), "short.rec"};
    Viewer viewer{replay, WatchSpeed::Normal};
    PaceClock::time_point now{};
};

// `Holding` and `Paused` differ during a step: Right lets go of the picture until the next
// present, and the hold then returns without another Space.
TEST_F(ViewerEvents, SpacePausesAndGoesOnAndRightStepsOnePictureWhilePaused) {
    EXPECT_TRUE(Key(SDL_SCANCODE_RIGHT));  // playing: nothing to step
    EXPECT_FALSE(viewer.Holding());
    EXPECT_TRUE(Key(SDL_SCANCODE_SPACE));
    EXPECT_TRUE(viewer.Holding());
    EXPECT_TRUE(Key(SDL_SCANCODE_SPACE, false));
    EXPECT_TRUE(Key(SDL_SCANCODE_SPACE, true, true));  // a held key's repeat toggles nothing
    EXPECT_TRUE(viewer.Holding());

    EXPECT_TRUE(Key(SDL_SCANCODE_RIGHT));
    EXPECT_FALSE(viewer.Holding());  // on to the next present
    // A wait does not use up the step; only a present does.
    viewer.AtWait(now, 1);
    EXPECT_FALSE(viewer.Holding());
    viewer.AtPresent(now);
    EXPECT_TRUE(viewer.Holding());                     // and held on it
    EXPECT_TRUE(Key(SDL_SCANCODE_RIGHT, true, true));  // a held Right goes on stepping
    EXPECT_FALSE(viewer.Holding());
    viewer.AtPresent(now);
    EXPECT_TRUE(viewer.Holding());

    EXPECT_TRUE(Key(SDL_SCANCODE_SPACE));
    EXPECT_FALSE(viewer.Holding());
    EXPECT_FALSE(viewer.Paused());
}

TEST_F(ViewerEvents, PageUpAndPageDownChangeTheSpeedAndEscapeStops) {
    EXPECT_TRUE(Key(SDL_SCANCODE_PAGEUP));
    EXPECT_EQ(viewer.Speed(), WatchSpeed::Double);
    EXPECT_TRUE(Key(SDL_SCANCODE_PAGEUP, true, true));  // repeats change nothing
    EXPECT_EQ(viewer.Speed(), WatchSpeed::Double);
    // From 2x this goes to 1x and 1/2x, and the third press is still taken though the speed cannot
    // drop further.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Key(SDL_SCANCODE_PAGEDOWN));
    EXPECT_EQ(viewer.Speed(), WatchSpeed::Half);
    EXPECT_FALSE(viewer.StopAsked());
    EXPECT_TRUE(Key(SDL_SCANCODE_ESCAPE));
    EXPECT_TRUE(viewer.StopAsked());
}

TEST_F(ViewerEvents, TheCloseRequestStopsAndALostFocusPausesAndStillReachesTheWindow) {
    EXPECT_FALSE(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(viewer.Paused());
    EXPECT_FALSE(Window(SDL_WINDOWEVENT_FOCUS_LOST));  // a second loss does not go on
    EXPECT_TRUE(viewer.Paused());
    EXPECT_FALSE(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_TRUE(viewer.Paused());  // back in focus, the viewer waits for Space
    EXPECT_FALSE(viewer.StopAsked());
    EXPECT_TRUE(Window(SDL_WINDOWEVENT_CLOSE));
    EXPECT_TRUE(viewer.StopAsked());

    // A fresh viewer, since the first has already been asked to stop and could not show what
    // SDL_QUIT does.
    Viewer other{replay, WatchSpeed::Normal};
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(other.Take(quit, now));
    EXPECT_TRUE(other.StopAsked());
}

TEST_F(ViewerEvents, LeavesTheBackendsOwnKeysAndTheGamesToTheWindow) {
    // Alt+Enter, F11, F12, the sound keys, the game's keys: not the viewer's (the game's
    // reads are answered by the recording whatever they do).
    for (const SDL_Scancode key :
         {SDL_SCANCODE_RETURN, SDL_SCANCODE_F11, SDL_SCANCODE_F12, SDL_SCANCODE_M,
          SDL_SCANCODE_MINUS, SDL_SCANCODE_EQUALS, SDL_SCANCODE_KP_PLUS, SDL_SCANCODE_KP_MINUS,
          SDL_SCANCODE_P, SDL_SCANCODE_PAUSE, SDL_SCANCODE_UP, SDL_SCANCODE_LEFT}) {
        EXPECT_FALSE(Key(key)) << SDL_GetScancodeName(key);
        EXPECT_FALSE(Key(key, false)) << SDL_GetScancodeName(key);
    }
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    EXPECT_FALSE(viewer.Take(click, now));
    EXPECT_FALSE(viewer.Paused());
    EXPECT_EQ(viewer.Speed(), WatchSpeed::Normal);
    EXPECT_FALSE(viewer.StopAsked());
}

TEST_F(ViewerEvents, TheBoxComesAtTheStartAndAfterEachKeyOnce) {
    // Nothing has been replayed yet, so the time reached is 0:00. Taking the notice empties it,
    // which is why the next call gives none.
    EXPECT_EQ(viewer.TakeNotice(), "1x  0:00 / 1:35");
    EXPECT_EQ(viewer.TakeNotice(), std::nullopt);
    Key(SDL_SCANCODE_PAGEUP);
    EXPECT_EQ(viewer.TakeNotice(), "2x  0:00 / 1:35");
    Key(SDL_SCANCODE_SPACE);
    EXPECT_EQ(viewer.TakeNotice(), "Pause  2x  0:00 / 1:35");
    EXPECT_EQ(viewer.TakeNotice(), std::nullopt);
    Key(SDL_SCANCODE_F11);
    EXPECT_EQ(viewer.TakeNotice(), std::nullopt);
}

}  // namespace
}  // namespace zensora
