// The menu screens run on the headless platform with scripted input: what the choices
// become, and the pictures compared pixel by pixel with the fixed layout of each screen.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "media/headless/headless_platform.h"
#include "media/recording/input_script.h"
#include "shell/app.h"
#include "shell/menu_screens.h"
#include "tests/support/help_text.h"
#include "tests/support/test_fonts.h"
#include "tests/support/trace_text.h"

namespace zensora {
namespace {

std::vector<ScriptEvent> Script(const std::string& text) {
    Result<std::vector<ScriptEvent>> parsed = ParseScript(text, "test");
    EXPECT_TRUE(parsed) << parsed.GetError().message;
    return parsed ? std::move(parsed).Value() : std::vector<ScriptEvent>{};
}

std::string Time(const std::string& line) {
    const size_t from = line.find("\"t\":") + 4;
    return line.substr(from, line.find(',') - from);
}

// The program on a headless platform; the script ends it (RunMainMenu must return).
struct Program {
    explicit Program(const std::string& script)
        : platform(HeadlessSettings{}, Script(script)),
          app(platform, lines.tracer(), GameSettings{}) {}

    void MainMenu() { ASSERT_NO_THROW(RunMainMenu(app)); }
    // The options a game would start with now.
    GameOptions Chosen() const { return app.options.ForGame().Value(); }
    // What the main menu sets up before its loop, for calling a screen directly.
    void SetUpMenuDisplay() {
        app.options.FillOptionTables();
        ASSERT_TRUE(app.display.TakeScreen());
        app.bitmaps.LoadMenuBitmaps();
    }
    // "name@t" for every event ("screen" events by their screen's name), in order.
    std::vector<std::string> Screens() const {
        std::vector<std::string> out;
        std::istringstream lines(trace.str());
        for (std::string line; std::getline(lines, line);) {
            out.push_back(testing::TraceText(line, "name").empty()
                              ? testing::TraceText(line, "ev") + "@" + Time(line)
                              : testing::TraceText(line, "name") + "@" + Time(line));
        }
        return out;
    }

    std::ostringstream trace;
    HeadlessPlatform platform;
    LineTrace lines{platform, &trace, false};
    App app;
};

// Opens the settings screen by a click on "Einstellungen" at 100 ms, then `body`, then
// leaves it with Escape at 5000 ms and the program at 5200 ms.
std::string InSettings(const std::string& body) {
    return "0 mouse 600 300\n100 tap lbutton\n" + body +
           "5000 down esc\n5100 up esc\n5200 tap esc\n";
}

std::string Confirms(int line, int count) {
    std::string script = "150 mouse 600 " + std::to_string(line == 1 ? 250 : 300) + "\n";
    for (int k = 0; k < count; ++k) script += std::to_string(200 + 100 * k) + " tap return\n";
    return script;
}

struct ConfirmCase {
    int line;
    int confirms;
    int shotInterval;
    int startGrade;
};

class SettingsConfirms : public ::testing::TestWithParam<ConfirmCase> {};

TEST_P(SettingsConfirms, StepTheChoiceAroundItsCycle) {
    const ConfirmCase c = GetParam();
    Program run(InSettings(Confirms(c.line, c.confirms)));
    run.MainMenu();
    EXPECT_EQ(run.Chosen().shotIntervalMs, c.shotInterval);
    EXPECT_EQ(run.Chosen().startGrade, c.startGrade);
    EXPECT_EQ(run.Screens(),
              (std::vector<std::string>{"loading@0", "menu@40", "settings@100", "menu@5100"}));
}

INSTANTIATE_TEST_SUITE_P(Cycles, SettingsConfirms,
                         ::testing::Values(ConfirmCase{1, 0, 50, 5}, ConfirmCase{1, 1, 10, 5},
                                           ConfirmCase{1, 2, 1, 5}, ConfirmCase{1, 3, 100, 5},
                                           ConfirmCase{1, 4, 50, 5}, ConfirmCase{1, 5, 10, 5},
                                           ConfirmCase{2, 1, 50, 6}, ConfirmCase{2, 6, 50, 11},
                                           ConfirmCase{2, 7, 50, 5}, ConfirmCase{2, 8, 50, 6}),
                         [](const ::testing::TestParamInfo<ConfirmCase>& info) {
                             return "Line" + std::to_string(info.param.line) + "After" +
                                    std::to_string(info.param.confirms) + "Confirms";
                         });

TEST(SettingsScreen, HeldConfirmChangesOnce) {
    Program run(
        InSettings("150 mouse 600 250\n200 down return\n600 up return\n"
                   "700 mouse 600 300\n800 down lbutton\n1200 up lbutton\n"));
    run.MainMenu();
    EXPECT_EQ(run.Chosen().shotIntervalMs, 10);
    EXPECT_EQ(run.Chosen().startGrade, 6);
}

TEST(SettingsScreen, ClickOnEinstellungenLeavesStartklasseSelected) {
    // The cursor leaves every band before the confirm: the first pass had already chosen.
    Program run(InSettings("150 mouse 600 100\n200 tap return\n"));
    run.MainMenu();
    EXPECT_EQ(run.Chosen().shotIntervalMs, 50);
    EXPECT_EQ(run.Chosen().startGrade, 6);
}

TEST(SettingsScreen, ArrowsWalkFivePositionsOfWhichTwoAreEmpty) {
    // Opened with Enter and the cursor outside every band: nothing is selected at first.
    Program run(
        "0 mouse 600 100\n50 tap down\n100 tap return\n"
        "200 tap return\n"                              // nothing selected: nothing happens
        "300 tap down\n350 tap return\n"                // 1: faster
        "400 tap down\n450 tap return\n"                // 2: next grade
        "500 tap down\n600 tap down\n650 tap return\n"  // 4: nothing
        "700 tap down\n750 tap return\n"                // 5: nothing
        "800 tap down\n850 tap return\n"                // 1: faster again
        "900 tap up\n950 tap return\n"                  // 5: nothing
        "1000 tap up\n1050 tap return\n"                // 4: nothing
        "1100 tap up\n1150 tap return\n"                // 3: "Zurück "
        "1300 tap esc\n");
    run.MainMenu();
    EXPECT_EQ(run.Chosen().shotIntervalMs, 1);
    EXPECT_EQ(run.Chosen().startGrade, 6);
    EXPECT_EQ(run.Screens(),
              (std::vector<std::string>{"loading@0", "menu@40", "settings@100", "menu@1150"}));
}

TEST(SettingsScreen, StartsAfreshOnEveryVisit) {
    // First visit: Down selects line 1, then Escape. Second visit: a confirm with the
    // cursor outside every band finds nothing selected.
    Program run(
        "0 mouse 600 100\n50 tap down\n100 tap return\n"
        "200 tap down\n300 tap esc\n"
        "400 tap return\n500 tap return\n600 tap esc\n700 tap esc\n");
    run.MainMenu();
    EXPECT_EQ(run.Chosen().shotIntervalMs, 50);
    EXPECT_EQ(run.Chosen().startGrade, 5);
    EXPECT_EQ(run.Screens(), (std::vector<std::string>{"loading@0", "menu@40", "settings@100",
                                                       "menu@300", "settings@400", "menu@600"}));
}

// A choice outside its table, in either used slot, cannot be drawn: the screen ends the
// program the way every error does, through RunZensora, never with another exception.
TEST(SettingsScreen, ChoiceOutsideItsTableEndsTheProgramAsAFault) {
    for (const int slot : {SlotShootingSpeed, SlotStartGrade}) {
        for (const int choice : {-1, kOptionEntryCount}) {
            Program run("0 mouse 600 300\n5 tap esc\n");
            run.SetUpMenuDisplay();
            run.app.options.OptionChoice[static_cast<size_t>(slot)] =
                static_cast<std::int16_t>(choice);
            EXPECT_THROW(
                RunSettingsScreen(run.app.display, run.app.bitmaps, run.app.music, run.app.options),
                ProgramFault)
                << "slot " << slot << ", choice " << choice;
        }
    }
}

TEST(MainMenu, SelectionSurvivesTheNestedScreens) {
    // "Hilfe" chosen by arrows, left with Escape; the next confirm opens it again.
    Program run(
        "0 mouse 600 100\n100 tap down\n200 tap down\n300 tap return\n"
        "400 down esc\n450 up esc\n600 tap return\n700 down esc\n750 up esc\n900 tap esc\n");
    run.MainMenu();
    EXPECT_EQ(run.Screens(), (std::vector<std::string>{"loading@0", "menu@40", "help@300",
                                                       "menu@450", "help@600", "menu@750"}));
}

TEST(Program, DesktopCloseFromANestedScreenShutsDownLikeEnde) {
    std::ostringstream trace;
    HeadlessPlatform platform(HeadlessSettings{},
                              Script("0 mouse 0 350\n100 tap return\n300 quit\n"));
    const LineTrace lines(platform, &trace, false);
    EXPECT_EQ(RunZensora(platform, lines.tracer(), GameSettings{}), 0);
    EXPECT_FALSE(platform.DisplayTaken());
    EXPECT_NE(trace.str().find("\"name\":\"help\""), std::string::npos);
    EXPECT_TRUE(trace.str().ends_with("{\"t\":300,\"ev\":\"exit\"}\n"));
}

// Where the screens' texts stand and how they look, composed independently in a menu
// buffer of the same size and font and compared with the picture the player saw.
struct Line {
    int x;
    int y;
    PackedColor color;
    std::string text;
};

Surface Expected(const Surface& background, const Surface* crosshair, Point cursor,
                 const std::vector<Line>& lines) {
    Surface buffer(672, 512);
    buffer.SetFont(FontSpec{"Arial", 20, true});
    buffer.BltFast(16, 16, background, Rect{}, DDBLTFAST_WAIT);
    for (const Line& line : lines) {
        buffer.SetForeColor(line.color);
        buffer.DrawText(line.x, line.y, line.text, testing::TestFonts());
    }
    if (crosshair) {
        buffer.BltFast(cursor.x, cursor.y, *crosshair, Rect{},
                       DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
    }
    Surface screen(640, 480);
    screen.BltFast(0, 0, buffer, Rect{16, 16, 656, 496}, DDBLTFAST_WAIT);
    return screen;
}

void ExpectSamePicture(const Surface& seen, const Surface& expected) {
    int differing = 0;
    Point firstDifference{-1, -1};
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (seen.Pixel(x, y) == expected.Pixel(x, y))
                continue;
            if (differing++ == 0)
                firstDifference = Point{x, y};
        }
    }
    EXPECT_EQ(differing, 0) << "first at (" << firstDifference.x << ", " << firstDifference.y
                            << ")";
}

constexpr PackedColor kFirstPassHighlight = RGB(5, 254, 0);

TEST(ScreenPictures, MainMenuFirstPass) {
    // Escape on the second pass: the picture seen last is the first pass.
    Program run("0 mouse 300 150\n45 tap esc\n");
    run.MainMenu();
    EXPECT_FALSE(run.platform.DisplayTaken());  // given back at the end
    const Bitmaps& bitmaps = run.app.bitmaps;
    ExpectSamePicture(run.platform.Shown(),
                      Expected(bitmaps.titleBackground, &bitmaps.crosshair, Point{300, 150},
                               {{50, 250, kFirstPassHighlight, "Spiel starten"},
                                {50, 300, kWhite, "Einstellungen"},
                                {50, 350, kWhite, "Hilfe"},
                                {50, 400, kWhite, "Ende"}}));
}

TEST(ScreenPictures, SettingsFirstPassWithDefaults) {
    // Escape on the second pass: the picture seen last is the first pass, with the cursor
    // in the band of "Startklasse: " as after a click on "Einstellungen".
    Program run("0 mouse 600 300\n5 tap esc\n");
    run.SetUpMenuDisplay();
    RunSettingsScreen(run.app.display, run.app.bitmaps, run.app.music, run.app.options);
    const Bitmaps& bitmaps = run.app.bitmaps;
    ExpectSamePicture(run.platform.Shown(),
                      Expected(bitmaps.settingsBackground, &bitmaps.crosshair, Point{600, 300},
                               {{50, 250, kWhite, "Schießgeschwindigkeit: normal"},
                                {50, 300, kFirstPassHighlight, "Startklasse: 5"},
                                {50, 350, kWhite, "Zurück "}}));
}

TEST(ScreenPictures, HelpTextInTheMenuBuffersColour) {
    // Escape held from the start: one pass, then the wait for the release.
    Program run("0 down esc\n50 up esc\n");
    run.SetUpMenuDisplay();
    // As the main menu leaves it, having drawn "Ende" last in white.
    run.app.display.MenuBuffer().SetForeColor(kWhite);
    RunHelpScreen(run.app.display, run.app.bitmaps, run.app.music);
    std::vector<Line> expected;
    expected.reserve(testing::kExpectedHelpLines.size());
    for (const auto& [y, text] : testing::kExpectedHelpLines)
        expected.push_back({testing::kHelpX, y, kWhite, text});
    ExpectSamePicture(run.platform.Shown(),
                      Expected(run.app.bitmaps.titleBackground, nullptr, Point{}, expected));
}

}  // namespace
}  // namespace zensora
