/*
 * Drives HeadlessPlatform from short scripts and checks what a game would see of time, keys,
 * pointer, display state and pictures. The clock is virtual: Present and Idle move it, and a
 * script event takes effect when a later key query, pointer read, message pump or present finds it
 * due. TestCooperativeLevel only reports the state already applied, so the display tests pump
 * messages first. A run ends by exception, QuitProgram for a scripted quit and TimeLimitReached
 * for the limits. Sim bundles the platform with a captured trace and a surface to present.
 */
#include "media/headless/headless_platform.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "media/display_check.h"
#include "media/input/keys.h"
#include "media/recording/input_script.h"
#include "media/trace/trace_events.h"
#include "stage/display.h"

namespace zensora {
namespace {

// A script that does not parse fails the test without stopping it, and an empty event list is
// used, so Value is never taken from a failed result.
std::vector<ScriptEvent> Script(const char* text) {
    Result<std::vector<ScriptEvent>> parsed = ParseScript(text, "test");
    EXPECT_TRUE(parsed) << parsed.GetError().message;
    return parsed ? std::move(parsed).Value() : std::vector<ScriptEvent>{};
}

// By default a present takes 10 ms and the limit is one hour of virtual time. The seed is what
// SecondsSinceMidnight later returns.
HeadlessSettings Settings(int frameMs = 10, std::int64_t maxMs = 3600000) {
    HeadlessSettings settings;
    settings.frameMs = frameMs;
    settings.maxMs = maxMs;
    settings.seed = 4711;
    return settings;
}

// A headless platform with its trace captured.
struct Sim {
    explicit Sim(const char* script, HeadlessSettings settings = Settings())
        : platform(std::move(settings), Script(script)) {}

    // Declared before lines, which gets its address: the stream is built first and destroyed last.
    std::ostringstream trace;
    HeadlessPlatform platform;
    LineTrace lines{platform, &trace, false};
    Surface primary{640, 480};
};

// Plays nothing; it counts the upkeep calls, which shows how many turns a surface check took.
class NoMusic final : public MusicUpkeep {
  public:
    void TestMusic() override { ++calls; }
    int calls = 0;
};

TEST(HeadlessClock, MovesOnlyByPresentsAndIdling) {
    Sim sim("", Settings(7));
    EXPECT_EQ(sim.platform.TickCount(), 0);
    sim.platform.GetAsyncKeyState(VK_ESCAPE);
    sim.platform.GetCursorPos();
    sim.platform.ProcessMessages();
    EXPECT_EQ(sim.platform.TickCount(), 0);
    sim.platform.Present(sim.primary);
    EXPECT_EQ(sim.platform.TickCount(), 7);
    sim.platform.Idle(1);
    sim.platform.Idle(10);
    // One present of 7 ms plus idles of 1 and 10 ms. The queries and the message pump before them
    // added nothing.
    EXPECT_EQ(sim.platform.TickCount(), 18);
    // This is the seed from the settings, unmoved by the 18 ms that have passed.
    EXPECT_EQ(sim.platform.SecondsSinceMidnight(), 4711);
}

TEST(HeadlessClock, StopsOnceTheClockPassesTheLimit) {
    Sim sim("", Settings(10, 25));
    sim.platform.Present(sim.primary);
    sim.platform.Present(sim.primary);
    sim.platform.Idle(5);  // exactly at the limit: still running
    EXPECT_EQ(sim.platform.TickCount(), 25);
    EXPECT_THROW(sim.platform.Idle(1), TimeLimitReached);
    // A present can cross the limit too: the third one would bring the clock to 30 ms, past 25.
    Sim presenting("", Settings(10, 25));
    presenting.platform.Present(presenting.primary);
    presenting.platform.Present(presenting.primary);
    EXPECT_THROW(presenting.platform.Present(presenting.primary), TimeLimitReached);
}

TEST(HeadlessClock, StopsAGameThatPollsWithoutLettingTimePass) {
    Sim sim("");
    // The platform counts calls made while the clock stands still. One more poll than a million
    // ends the run, and the idle below starts the count again. Without that restart, the second
    // poll of the next loop would already throw.
    for (int i = 0; i < 999999; ++i) sim.platform.GetAsyncKeyState(VK_ESCAPE);
    sim.platform.Idle(1);
    for (int i = 0; i < 1000000; ++i) sim.platform.GetAsyncKeyState(VK_ESCAPE);
    EXPECT_THROW(sim.platform.GetAsyncKeyState(VK_ESCAPE), TimeLimitReached);
}

TEST(HeadlessKeys, TopBitWhileDownLowBitOncePerPressPerKey) {
    Sim sim(
        "0 down return\n"
        "10 up return\n"
        "20 tap esc\n"
        "30 down space\n"
        "30 up space\n"
        "40 down up\n"
        "40 tap up\n");
    Platform& p = sim.platform;
    // 0x8000 means the key is down now, 0x0001 that it was pressed since the last query of that
    // key. The query clears the low bit, so the next one returns 0x8000 alone.
    EXPECT_EQ(p.GetAsyncKeyState(VK_RETURN), 0x8001);
    EXPECT_EQ(p.GetAsyncKeyState(VK_RETURN), 0x8000);
    EXPECT_EQ(p.GetAsyncKeyState(VK_DOWN), 0);
    p.Idle(10);
    EXPECT_EQ(p.GetAsyncKeyState(VK_RETURN), 0);
    p.Idle(10);
    // A tap is seen once, by the next query of that key only.
    EXPECT_EQ(p.GetAsyncKeyState(VK_RETURN), 0);
    EXPECT_EQ(p.GetAsyncKeyState(VK_ESCAPE), 0x0001);
    EXPECT_EQ(p.GetAsyncKeyState(VK_ESCAPE), 0);
    p.Idle(10);
    // Down and up before any query: latched like a tap.
    EXPECT_EQ(p.GetAsyncKeyState(VK_SPACE), 0x0001);
    EXPECT_EQ(p.GetAsyncKeyState(VK_SPACE), 0);
    p.Idle(10);
    // A tap of a held key releases it and leaves the latch.
    EXPECT_EQ(p.GetAsyncKeyState(VK_UP), 0x0001);
    EXPECT_EQ(p.GetAsyncKeyState(VK_UP), 0);
    // A key the script never mentions and numbers outside the key range all read as not pressed.
    EXPECT_EQ(p.GetAsyncKeyState(0x41), 0);
    EXPECT_EQ(p.GetAsyncKeyState(-1), 0);
    EXPECT_EQ(p.GetAsyncKeyState(4096), 0);
}

TEST(HeadlessKeys, HoldingAKeyDoesNotLatchItAgain) {
    // The second down finds the key already held, so the low bit stays clear; a new press needs an
    // up first.
    Sim sim("0 down lbutton\n5 down lbutton\n");
    Platform& p = sim.platform;
    EXPECT_EQ(p.GetAsyncKeyState(VK_LBUTTON), 0x8001);
    p.Idle(5);
    EXPECT_EQ(p.GetAsyncKeyState(VK_LBUTTON), 0x8000);
}

TEST(HeadlessScript, EventsWaitUntilTheClockReachesThem) {
    Sim sim("15 down esc\n15 mouse 20 30\n");
    Platform& p = sim.platform;
    // The present brings the clock to 10 ms and the idles to 14 and then 15, where both events
    // become due together.
    p.Present(sim.primary);
    EXPECT_EQ(p.GetAsyncKeyState(VK_ESCAPE), 0);
    EXPECT_EQ(p.GetCursorPos(), (Point{0, 0}));
    p.Idle(4);
    EXPECT_EQ(p.GetAsyncKeyState(VK_ESCAPE), 0);
    p.Idle(1);
    EXPECT_EQ(p.GetCursorPos(), (Point{20, 30}));
    EXPECT_EQ(p.GetAsyncKeyState(VK_ESCAPE), 0x8001);
}

TEST(HeadlessScript, MouseIsClampedToTheScreen) {
    // Each axis is clamped by itself to 0..639 or 0..479, so (-5, 250) keeps its 250.
    const std::array<std::pair<const char*, Point>, 5> cases{{
        {"0 mouse 639 479\n", {639, 479}},
        {"0 mouse 640 480\n", {639, 479}},
        {"0 mouse -1 -300\n", {0, 0}},
        {"0 mouse -5 250\n", {0, 250}},
        {"0 mouse 5000 17\n", {639, 17}},
    }};
    for (const auto& [script, expected] : cases) {
        Sim sim(script);
        EXPECT_EQ(sim.platform.GetCursorPos(), expected) << script;
    }
}

TEST(HeadlessScript, PadButtonsAreTheirKeysBesideTheScriptsOwn) {
    // A key stays down while either source holds it. The mouse button is released at 10 ms but
    // pad-a keeps the key down until 20 ms. A tap of pad-start arrives as a latched VK_PAUSE.
    Sim sim("0 down pad-a\n0 down lbutton\n10 up lbutton\n20 up pad-a\n30 tap pad-start\n");
    Platform& p = sim.platform;
    EXPECT_EQ(p.GetAsyncKeyState(VK_LBUTTON), 0x8001);
    p.Present(sim.primary);
    EXPECT_EQ(p.GetAsyncKeyState(VK_LBUTTON), 0x8000);  // pad-a still holds it
    p.Present(sim.primary);
    EXPECT_EQ(p.GetAsyncKeyState(VK_LBUTTON), 0);
    p.Present(sim.primary);
    EXPECT_EQ(p.GetAsyncKeyState(VK_PAUSE), 0x0001);
}

TEST(HeadlessScript, StickMovesThePointerByTheVirtualTimeBetweenReads) {
    // Full deflection right: 7 px a 10 ms frame; then down at half-way beyond the dead
    // zone: 175 px/s; then back to rest. A change counts from the read that sees it.
    Sim sim("0 mouse 100 100\n0 stick 1 0\n30 stick 0 0.6\n70 stick 0 0\n");
    Platform& p = sim.platform;
    // Each frame lets 10 ms pass and then reads the pointer, since the stick moves it by the time
    // between two reads. Only the last position is returned.
    const auto frames = [&](int count) {
        Point read;
        for (int frame = 0; frame < count; ++frame) {
            p.Present(sim.primary);
            read = p.GetCursorPos();
        }
        return read;
    };
    EXPECT_EQ(p.GetCursorPos(), (Point{100, 100}));
    EXPECT_EQ(frames(2), (Point{114, 100}));  // 100.5 + 14
    // The read at 30 ms applies the new deflection to the whole 10 ms since the read at 20 ms. All
    // four frames therefore move down, 7 px in total, and X gains nothing more.
    EXPECT_EQ(frames(4), (Point{114, 107}));  // 100.5 + 0.04 s * 175
    // In the same way the read at 70 ms already sees the stick at rest, so the frame from 60 ms on
    // adds no movement.
    EXPECT_EQ(frames(10), (Point{114, 107}));
}

TEST(HeadlessScript, QuitEndsTheProgramAtTheNextCall) {
    Sim sim("10 quit\n");
    Platform& p = sim.platform;
    EXPECT_NO_THROW(p.GetAsyncKeyState(VK_ESCAPE));
    EXPECT_NO_THROW(p.Present(sim.primary));  // presented at 0, before the quit
    // The clock stands at 10 ms, but no call has applied the quit yet, so the flag is still clear.
    // The pointer read below applies it and throws, and the flag stays set afterwards.
    EXPECT_FALSE(p.QuitRequested());
    EXPECT_THROW(p.GetCursorPos(), QuitProgram);
    EXPECT_TRUE(p.QuitRequested());
}

TEST(HeadlessScript, QuitAtAPresentThrowsFromThatPresent) {
    Sim sim("0 quit\n");
    // Present applies the events due before it moves the clock, so a quit at 0 ms stops the very
    // first one.
    EXPECT_THROW(sim.platform.Present(sim.primary), QuitProgram);
}

TEST(HeadlessDisplay, LossLastsUntilRestoredAndReleasesKeys) {
    Sim sim("0 down return\n20 lose-display\n40 restore-display\n");
    Platform& p = sim.platform;
    EXPECT_EQ(p.GetAsyncKeyState(VK_RETURN), 0x8001);
    p.Idle(20);
    EXPECT_EQ(p.TestCooperativeLevel(), 0);  // not applied before the message pump
    p.ProcessMessages();
    EXPECT_NE(p.TestCooperativeLevel(), 0);
    // Losing the display releases the key, although the script has no up event for it.
    EXPECT_EQ(p.GetAsyncKeyState(VK_RETURN), 0);
    // The clock is at 39 ms here, one short of the restore, so pumping messages changes nothing
    // yet.
    p.Idle(19);
    p.ProcessMessages();
    EXPECT_NE(p.TestCooperativeLevel(), 0);
    p.Idle(1);
    p.ProcessMessages();
    EXPECT_EQ(p.TestCooperativeLevel(), 0);
}

TEST(HeadlessDisplay, FocusLossAnswersApartFromALostDisplayAndReleasesKeys) {
    Sim sim(
        "0 down return\n10 focus-lost\n20 lose-display\n30 restore-display\n"
        "40 focus-back\n");
    Platform& p = sim.platform;
    EXPECT_EQ(p.GetAsyncKeyState(VK_RETURN), 0x8001);
    // The answers at 10, 20, 30 and 40 ms. A lost display takes precedence over a missing focus,
    // and restoring it at 30 ms uncovers the focus loss, which lasts until 40 ms.
    const std::array expected{kDisplayWindowUnfocused, kDisplayNotOurs, kDisplayWindowUnfocused,
                              kDisplayOurs};
    for (const int level : expected) {
        p.Idle(10);
        p.ProcessMessages();
        EXPECT_EQ(p.TestCooperativeLevel(), level) << "at " << p.TickCount() << " ms";
    }
    // Getting the focus back does not press the key again; it was released at 10 ms and the script
    // holds no new press.
    EXPECT_EQ(p.GetAsyncKeyState(VK_RETURN), 0);
}

// One surface check from 5 ms on, the display lost or the window unfocused from 5 to 45 ms:
// how long it waits, how often the music is kept going, and what it finds.
struct CheckCase {
    const char* name;
    const char* script;
    // Chooses whether the check waits for an unfocused window or returns at once. A lost display
    // is waited for in either case.
    UnfocusedWindow unfocused;
    DisplayCheck found;
    // The virtual time in ms at which the second check returns, which shows how long it waited.
    std::int64_t doneAt;
    // The total over both checks: one call for each check and one more for each waiting turn.
    int musicCalls;
    const char* trace;
};

// Carries no state of its own; it only ties the test body to the table of cases.
class HeadlessCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(HeadlessCheck, WaitsInTenMillisecondTurnsOrReportsAnUnfocusedWindow) {
    const CheckCase& c = GetParam();
    Sim sim(c.script);
    Display display(sim.platform, sim.lines.tracer());
    NoMusic music;
    // The first check runs at 0 ms, before any event is due, and has to return without waiting or
    // tracing.
    EXPECT_EQ(display.CheckLost(music, c.unfocused), DisplayCheck::Ours);
    sim.platform.Idle(5);
    // Waiting goes in turns of 10 ms, so from 5 ms to a restore at 45 ms there are four. Each turn
    // must also let the script's events in, or the restore would never be seen.
    EXPECT_EQ(display.CheckLost(music, c.unfocused), c.found);
    EXPECT_EQ(sim.platform.TickCount(), c.doneAt);
    EXPECT_EQ(music.calls, c.musicCalls);
    EXPECT_EQ(sim.trace.str(), c.trace);
}

// A wait that ends is traced once, at the time it ends. Reporting an unfocused window writes no
// line.
constexpr const char* kRestoredAt45 = "{\"t\":45,\"ev\":\"restored\"}\n";

INSTANTIATE_TEST_SUITE_P(
    Checks, HeadlessCheck,
    ::testing::Values(
        // Two checks, four waiting turns.
        CheckCase{"LostDisplayWaited", "5 lose-display\n45 restore-display\n",
                  UnfocusedWindow::Wait, DisplayCheck::Restored, 45, 2 + 4, kRestoredAt45},
        CheckCase{"LostDisplayWaitedInPlayToo", "5 lose-display\n45 restore-display\n",
                  UnfocusedWindow::Report, DisplayCheck::Restored, 45, 2 + 4, kRestoredAt45},
        CheckCase{"UnfocusedWindowWaitedAsLost", "5 focus-lost\n45 focus-back\n",
                  UnfocusedWindow::Wait, DisplayCheck::Restored, 45, 2 + 4, kRestoredAt45},
        CheckCase{"UnfocusedWindowReportedAtOnce", "5 focus-lost\n45 focus-back\n",
                  UnfocusedWindow::Report, DisplayCheck::Unfocused, 5, 2, ""},
        // Lost while unfocused: waited for until both are over.
        CheckCase{"LostWhileUnfocusedWaitedOut",
                  "5 focus-lost\n5 lose-display\n25 restore-display\n45 focus-back\n",
                  UnfocusedWindow::Report, DisplayCheck::Restored, 45, 2 + 4, kRestoredAt45}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

TEST(HeadlessTrace, OneLinePerEventAtTheVirtualTime) {
    Sim sim("");
    const Tracer& tracer = sim.lines.tracer();
    tracer.Trace(trace::ScreenShown, trace::Screen::Menu);
    sim.platform.Idle(25);
    tracer.Trace(trace::Exit);
    // The tracer stamps each event with the platform's clock, so the idle between the two shows as
    // 0 and 25.
    EXPECT_EQ(sim.trace.str(),
              "{\"t\":0,\"ev\":\"screen\",\"name\":\"menu\"}\n{\"t\":25,\"ev\":\"exit\"}\n");
}

TEST(HeadlessPicture, ShowsTheLastPresentNotLaterDrawing) {
    Sim sim("");
    EXPECT_EQ(sim.platform.Shown().Width(), 640);
    // Before the first present the shown picture already has the full size and is black.
    EXPECT_EQ(sim.platform.Shown().Pixel(5, 5), 0u);
    // The empty rectangle fills the whole surface, which the far corner pixel below confirms.
    sim.primary.BltColorFill(Rect{}, 0x123456);
    sim.platform.Present(sim.primary);
    sim.primary.BltColorFill(Rect{}, 0xABCDEF);
    EXPECT_EQ(sim.platform.Shown().Pixel(639, 479), 0x123456u);
}

// The 24 bytes are the 8-byte signature, 4 bytes of chunk length, 4 of chunk type, and then width
// and height with 4 each. If the file can't be read the array stays zero, and the signature check
// fails.
std::array<std::uint8_t, 24> PngHead(const std::filesystem::path& path) {
    std::array<std::uint8_t, 24> head{};
    std::ifstream file(path, std::ios::binary);
    file.read(reinterpret_cast<char*>(head.data()), head.size());
    return head;
}

TEST(HeadlessPicture, ShotWritesThePictureSeenAsPng) {
    const std::filesystem::path dir =
        std::filesystem::path(testing::TempDir()) / "headless_shots" / "nested";
    // Removes files of an earlier run, so that only a shot taken now can pass. The nested folder
    // is then gone too, and the platform has to create the path itself.
    std::filesystem::remove_all(dir);
    HeadlessSettings settings = Settings();
    settings.screenshotDir = dir;
    Sim sim("5 shot first\n", settings);
    sim.platform.Present(sim.primary);
    // The present ends at 10 ms and the shot was due at 5 ms; this call applies the event and
    // writes the file.
    sim.platform.GetCursorPos();
    const auto head = PngHead(dir / "first.png");
    const std::array<std::uint8_t, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), head.begin()));
    // IHDR: width and height, big-endian.
    EXPECT_EQ((head[16] << 24) | (head[17] << 16) | (head[18] << 8) | head[19], 640);
    EXPECT_EQ((head[20] << 24) | (head[21] << 16) | (head[22] << 8) | head[23], 480);
    std::filesystem::remove_all(dir.parent_path());
}

// The colour of a shot's top-left pixel.
std::uint32_t ShotColour(const std::filesystem::path& file) {
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> loaded(IMG_Load(file.c_str()),
                                                                SDL_FreeSurface);
    // A failed load returns a value with the top byte set. Real colours are masked to 24 bits, so
    // it can't equal an expected one.
    if (!loaded)
        return 0xFFFFFFFF;
    // SDL's RGB888 format uses 32 bits a pixel with the top byte unused, so one pixel can be read
    // as a 32-bit number and masked.
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> rgb(
        SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGB888, 0), SDL_FreeSurface);
    return rgb ? *static_cast<const std::uint32_t*>(rgb->pixels) & 0xFFFFFF : 0xFFFFFFFF;
}

// Whether the presented picture is copied at every present or only when a shot may need
// it, a shot shows the picture of the last present, not what was drawn after it.
TEST(HeadlessPicture, ShotShowsTheLastPresentWhetherCopiedAlwaysOrOnlyForShots) {
    constexpr std::uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00;
    struct Case {
        const char* name;
        int shotAt;
        std::function<void(Sim&)> run;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {"due at the call after the present", 10,
         [](Sim& sim) {
             sim.platform.Present(sim.primary);
             sim.primary.BltColorFill(Rect{}, kBlue);
             sim.platform.GetCursorPos();
         },
         kRed},
        {"due after an idle", 13,
         [](Sim& sim) {
             // The present leaves the clock at 10 ms and the idle moves it to 15, past the shot at
             // 13. The platform has to keep the picture at the present, before the shot is due.
             sim.platform.Present(sim.primary);
             sim.platform.Idle(5);
             sim.primary.BltColorFill(Rect{}, kBlue);
             sim.platform.GetCursorPos();
         },
         kRed},
        {"due after the next present", 15,
         [](Sim& sim) {
             sim.platform.Present(sim.primary);
             sim.primary.BltColorFill(Rect{}, kBlue);
             // At 10 ms the shot at 15 is not due yet. The second present then shows blue and ends
             // at 20 ms, so the shot taken at the last call must be blue, neither the earlier red
             // nor the later green.
             sim.platform.GetCursorPos();
             sim.platform.Present(sim.primary);
             sim.primary.BltColorFill(Rect{}, kGreen);
             sim.platform.GetCursorPos();
         },
         kBlue},
    };
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "lazy_shots";
    // Each case runs under both copy settings with the same expected colour, so copying less often
    // may not change what a shot shows.
    for (const bool onlyForShots : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (onlyForShots ? ", copied for shots" : ""));
            // Every round writes the same file name; without this a picture left by the previous
            // round could pass for the new one.
            std::filesystem::remove_all(dir);
            HeadlessSettings settings = Settings();
            settings.screenshotDir = dir;
            settings.copyOnlyForShots = onlyForShots;
            const std::string script = std::to_string(c.shotAt) + " shot picture\n";
            Sim sim(script.c_str(), settings);
            sim.primary.BltColorFill(Rect{}, kRed);
            c.run(sim);
            EXPECT_EQ(ShotColour(dir / "picture.png"), c.expected);
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zensora
