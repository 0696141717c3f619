// Whole games in-process: a player that aims (it reads the traced field every frame and
// moves and fires by it) through the verdicts to the final exam; a single long stall of
// the clock between two frames; the status line against a picture composed here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "media/headless/headless_platform.h"
#include "media/input/keys.h"
#include "media/recording/input_recording.h"
#include "media/recording/input_script.h"
#include "media/recording/line_output.h"
#include "media/recording/recorder.h"
#include "media/recording/replay.h"
#include "play/frame.h"
#include "play/play_game.h"
#include "shell/app.h"
#include "support/fake_platform.h"
#include "tests/support/fake_trace.h"
#include "tests/support/test_fonts.h"
#include "tests/support/trace_text.h"

namespace zensora {
namespace {

// One object of a traced frame.
struct SeenObject {
    int slot;
    int kind;
    double x;
    double y;
    int markPoints;
};

// The numbers of a JSON list value "key":[...] in a trace line, flattened.
std::vector<double> NumbersOf(const std::string& line, const std::string& key) {
    std::vector<double> numbers;
    size_t at = line.find("\"" + key + "\":[");
    if (at == std::string::npos)
        return numbers;
    at += key.size() + 4;
    int depth = 1;
    while (at < line.size() && depth > 0) {
        const char c = line[at];
        if (c == '[') {
            ++depth;
            ++at;
        } else if (c == ']') {
            --depth;
            ++at;
        } else if (c == ',' || c == ' ') {
            ++at;
        } else {
            char* end = nullptr;
            numbers.push_back(std::strtod(line.c_str() + at, &end));
            at = static_cast<size_t>(end - line.c_str());
        }
    }
    return numbers;
}

// A player on a virtual clock of 10 ms a frame. It acknowledges every message with
// Space, keeps the pupil on the bottom row under the lowest test that still shows a
// poor mark, fires only when that test is the first thing above the pupil, catches
// books and keeps clear of reprimands.
class AimingPlayer final : public Platform, public TraceSink {
  public:
    // Aims at tests (or only at class tests) until their MarkPoints are down to
    // `goodEnough`; holds Escape in play once `verdictsToPlay` verdicts were taken.
    AimingPlayer(int seed, int goodEnough, bool onlyClassTests, int verdictsToPlay)
        : seed_(seed),
          goodEnough_(goodEnough),
          onlyClassTests_(onlyClassTests),
          verdictsToPlay_(verdictsToPlay) {}

    Result<void> TakeDisplay() override { return Success(); }
    void RestoreDisplayMode() override {}
    void ShowStartupError(std::string_view, std::string_view, std::string_view) override {}
    void RestoreAllSurfaces() override {}
    std::int64_t DoTickCount() override { return now_; }
    int DoSecondsSinceMidnight() override { return seed_; }
    AudioDevice& DoAudio() override { return audio_; }
    // Sees every event, frames too, as it is traced.
    void Write(const TraceEvent& event) override {
        const std::string line = event.ToJson(now_);
        if (event.Name() == "frame") {
            Decide(line);
            return;
        }
        if (event.Name() == "message")
            messageWaiting_ = true;
        if (event.Name() == "verdict")
            leave_ = ++verdicts_ >= verdictsToPlay_;
        if (event.Name() != "effect" && event.Name() != "count")
            story.push_back(line);
        if (now_ > kGiveUpMs)
            throw TimeLimitReached{};
    }

    std::vector<std::string> story;  // every event but frames, effects and counts
    const Tracer tracer{*this, true};

  private:
    int DoTestCooperativeLevel() override { return 0; }
    static constexpr int kRow = 470;  // the pupil's row
    static constexpr std::int64_t kGiveUpMs = 3 * 3600 * 1000;

    void DoPresent(const Surface&) override {
        now_ += 10;
        space_ = false;
        escape_ = leave_;
    }
    void DoProcessMessages() override {}
    void DoIdle(int ms) override {
        // Only the message screen waits: let go of everything, then acknowledge.
        now_ += ms;
        fire_ = false;
        escape_ = false;
        space_ = messageWaiting_;
        messageWaiting_ = false;
    }
    std::uint16_t DoGetAsyncKeyState(int vk) override {
        const bool down = (vk == VK_LBUTTON && fire_) || (vk == VK_SPACE && space_) ||
                          (vk == VK_ESCAPE && escape_);
        return down ? kKeyDownNow : 0;
    }
    Point DoGetCursorPos() override { return cursor_; }

    void Decide(const std::string& frame) {
        std::vector<SeenObject> objects;
        const std::vector<double> n = NumbersOf(frame, "objects");
        for (size_t i = 0; i + 4 < n.size(); i += 5) {
            objects.push_back({static_cast<int>(n[i]), static_cast<int>(n[i + 1]), n[i + 2],
                               n[i + 3], static_cast<int>(n[i + 4])});
        }
        const std::vector<double> pupil = NumbersOf(frame, "pupil");
        const double px = pupil.at(0);

        const SeenObject* target = nullptr;
        for (const SeenObject& o : objects) {
            const bool wanted = o.kind == 3 ? o.y > 150
                                            : (o.kind <= 2 && o.markPoints > goodEnough_ &&
                                               !(onlyClassTests_ && o.kind == 1));
            if (!wanted || o.y > kRow - 75 || o.y < -40)
                continue;
            if (!target || o.y > target->y)
                target = &o;
        }
        double goal = target ? target->x : px;
        if (!Safe(objects, px, goal))
            goal = SafePlace(objects, px);
        cursor_ = Point{static_cast<int>(std::lround(goal)), kRow};
        fire_ = target && target->kind <= 2 && std::abs(px - target->x) <= 12 &&
                FirstAbove(objects, px) == target;
    }

    // A reprimand low enough to reach the pupil's row soon, and its columns.
    static bool Dangerous(const SeenObject& o) { return o.kind == 4 && o.y + 70 > kRow - 80; }

    // Whether the pupil can go from `from` to `to` and stay there: no low reprimand near
    // the way or the place, apart from those it is already leaving.
    static bool Safe(const std::vector<SeenObject>& objects, double from, double to) {
        const double left = std::min(from, to) - 32;
        const double right = std::max(from, to) + 32;
        for (const SeenObject& o : objects) {
            if (!Dangerous(o) || o.y > kRow)
                continue;
            const bool near = std::abs(o.x - to) <= 57;
            const bool leaving = std::abs(o.x - from) <= 57;
            if (near || (!leaving && o.x + 25 >= left && o.x - 25 <= right))
                return false;
        }
        return true;
    }

    // The nearest safe place.
    static double SafePlace(const std::vector<SeenObject>& objects, double from) {
        for (int d = 0; d < 640; d += 5) {
            for (const double x : {from - d, from + d}) {
                if (x >= 0 && x <= 639 && Safe(objects, from, x))
                    return x;
            }
        }
        return from;
    }

    // The object whose box the pencils from the pupil meet first.
    static const SeenObject* FirstAbove(const std::vector<SeenObject>& objects, double px) {
        const SeenObject* first = nullptr;
        for (const SeenObject& o : objects) {
            if (std::abs(o.x - px) > 36 || o.y > kRow)
                continue;
            if (!first || o.y > first->y)
                first = &o;
        }
        return first;
    }

    int seed_;
    int goodEnough_;
    bool onlyClassTests_;
    int verdictsToPlay_;
    int verdicts_ = 0;
    bool leave_ = false;
    bool escape_ = false;
    std::int64_t now_ = 0;
    Point cursor_{639, kRow};
    bool fire_ = false;
    bool space_ = false;
    bool messageWaiting_ = false;
    SilentAudio audio_;
};

double NumberOf(const std::string& line, const std::string& key) {
    const std::string start = "\"" + key + "\":";
    const size_t at = line.find(start);
    return at == std::string::npos ? -1 : std::strtod(line.c_str() + at + start.size(), nullptr);
}

// The messages of a story and how the game ended, in order.
std::vector<std::string> Outline(const std::vector<std::string>& story) {
    std::vector<std::string> out;
    for (const std::string& line : story) {
        const std::string ev = testing::TraceText(line, "ev");
        if (ev == "message")
            out.push_back(testing::TraceText(line, "text"));
        if (ev == "game-end")
            out.push_back("end: " + testing::TraceText(line, "reason"));
    }
    return out;
}

std::vector<std::string> Verdicts(const std::vector<std::string>& story) {
    std::vector<std::string> out;
    for (const std::string& line : story) {
        if (testing::TraceText(line, "ev") == "verdict")
            out.push_back(line);
    }
    return out;
}

// The average cut to two decimals, as the verdict reads it.
double Cut(double average) {
    return std::floor(average * 100) / 100;
}

// Sets LC_ALL for one test and puts the old value back.
class ScopedLocale {
  public:
    explicit ScopedLocale(const char* name) {
        const char* old = std::getenv("LC_ALL");
        had_ = old != nullptr;
        if (had_)
            old_ = old;
        setenv("LC_ALL", name, 1);
    }
    ~ScopedLocale() {
        if (had_) {
            setenv("LC_ALL", old_.c_str(), 1);
        } else {
            unsetenv("LC_ALL");
        }
    }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

  private:
    bool had_ = false;
    std::string old_;
};

// One game from grade 11 with the default shooting speed.
void PlayFromGradeEleven(Platform& player, Tracer tracer) {
    App app(player, tracer, GameSettings{});
    app.options.FillOptionTables();
    app.options.OptionChoice[SlotStartGrade] = 6;
    ASSERT_TRUE(app.display.TakeScreen());
    app.bitmaps.LoadMenuBitmaps();
    ASSERT_NO_THROW(PlayGame(app.display, app.bitmaps, app.effects, app.music, app.random,
                             app.options.ForGame().Value()));
}

TEST(WholeGame, AimingAtEveryTestPassesElevenTwelveAndThirteen) {
    const ScopedLocale german("de_DE.UTF-8");
    AimingPlayer player(4321, 19, false, 3);
    PlayFromGradeEleven(player, player.tracer);
    const std::vector<std::string> verdicts = Verdicts(player.story);
    ASSERT_EQ(verdicts.size(), 3u);
    for (const std::string& verdict : verdicts) {
        EXPECT_LE(Cut(NumberOf(verdict, "average")), 4.0) << verdict;
        EXPECT_NE(verdict.find("\"passed\":true"), std::string::npos) << verdict;
    }
    // The final message rounds the last average to two decimals, with a comma.
    char rounded[16];
    std::snprintf(rounded, sizeof rounded, "%.2f", NumberOf(verdicts.back(), "average"));
    std::string average = rounded;
    average[average.find('.')] = ',';
    EXPECT_EQ(Outline(player.story),
              (std::vector<std::string>{
                  "Fertigmachen für Klasse 11!", "Sie rücken in die 12. Klasse vor!",
                  "Fertigmachen für Klasse 12!", "Sie rücken in die 13. Klasse vor!",
                  "Fertigmachen für Klasse 13!", "Gratulation zu Ihrem Abitur mit " + average,
                  "end: final"}));
}

// A game recorded under a German locale replays under C with the same texts: the final
// message has the comma the player saw.
TEST(WholeGame, AGameRecordedUnderGermanReplaysItsTextsUnderC) {
    std::ostringstream text;
    std::vector<std::string> played;
    {
        const ScopedLocale german("de_DE.UTF-8");
        AimingPlayer player(4321, 19, false, 3);
        StreamLineOutput lines(text);
        Recorder recorder(lines, GameSettings{}, [] { return std::int64_t{0}; });
        player.SetReadStream(&recorder);
        PlayFromGradeEleven(player, player.tracer);
        player.SetReadStream(nullptr);
        recorder.Finish();
        played = Outline(player.story);
    }
    ASSERT_GE(played.size(), 2U);
    const std::string& lastMessage = played[played.size() - 2];
    EXPECT_NE(lastMessage.find(','), std::string::npos) << lastMessage;

    const ScopedLocale plain("C");
    const Result<RecordingSummary> summary = CheckRecording(text.str(), "de.rec");
    ASSERT_TRUE(summary) << summary.GetError().message;
    Replay replay(text.str(), summary.Value(), "de.rec");
    testing::FakePlatform replaying;  // every answer comes from the recording
    testing::FakeTrace replayed;
    replaying.SetReadStream(&replay);
    PlayFromGradeEleven(replaying, replayed.tracer);
    EXPECT_EQ(Outline(replayed.lines), played);
    EXPECT_TRUE(replay.Finish());
}

TEST(WholeGame, ClassTestsAloneCarryGradeElevenButNotTwelve) {
    // Short tests all count 6: the average lands between the two limits, passes in
    // grade 11 and fails in grade 12, which then starts again; Escape ends it there.
    AimingPlayer player(4321, 19, true, 2);
    PlayFromGradeEleven(player, player.tracer);
    const std::vector<std::string> verdicts = Verdicts(player.story);
    ASSERT_EQ(verdicts.size(), 2u);
    for (const std::string& verdict : verdicts) {
        EXPECT_GT(Cut(NumberOf(verdict, "average")), 4.0) << verdict;
        EXPECT_LE(Cut(NumberOf(verdict, "average")), 4.9) << verdict;
    }
    EXPECT_NE(verdicts[0].find("\"grade\":11,"), std::string::npos);
    EXPECT_NE(verdicts[0].find("\"passed\":true"), std::string::npos);
    EXPECT_NE(verdicts[1].find("\"grade\":12,"), std::string::npos);
    EXPECT_NE(verdicts[1].find("\"passed\":false"), std::string::npos);
    EXPECT_EQ(Outline(player.story),
              (std::vector<std::string>{"Fertigmachen für Klasse 11!",
                                        "Sie rücken in die 12. Klasse vor!",
                                        "Fertigmachen für Klasse 12!", "Sie sind durchgefallen!",
                                        "Fertigmachen für Klasse 12!", "end: escape"}));
}

// The status line in the first frames of a game, composed here from the same pieces:
// grey bar, pencil icon at (0, 2), the two texts in red Times New Roman 20 bold.
struct StatusCase {
    const char* locale;
    const char* average;
};

class StatusLine : public ::testing::TestWithParam<StatusCase> {};

TEST_P(StatusLine, MatchesAPictureComposedFromItsParts) {
    const ScopedLocale locale(GetParam().locale);
    std::ostringstream trace;
    // The year's message is acknowledged at 250 ms; Escape ends the game at 300 ms.
    const Result<std::vector<ScriptEvent>> script =
        ParseScript("0 mouse 639 479\n250 down space\n260 up space\n300 down esc\n", "test");
    ASSERT_TRUE(script) << script.GetError().message;
    HeadlessPlatform platform(HeadlessSettings{}, script.Value());
    const LineTrace lines(platform, &trace, false);
    App app(platform, lines.tracer(), GameSettings{});
    app.options.FillOptionTables();
    ASSERT_TRUE(app.display.TakeScreen());
    app.bitmaps.LoadMenuBitmaps();
    PlayGame(app.display, app.bitmaps, app.effects, app.music, app.random,
             app.options.ForGame().Value());
    ASSERT_NE(trace.str().find("\"reason\":\"escape\""), std::string::npos);

    Surface expected(640, 32);
    expected.BltColorFill(Rect{}, 0x808080);
    expected.BltFast(0, 2, app.bitmaps.pencil, Rect{}, DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY);
    expected.SetFont(FontSpec{"Times New Roman", 20, true});
    expected.SetForeColor(RGB(255, 0, 0));
    expected.DrawText(5, 0, " x 100", testing::TestFonts());
    expected.DrawText(352, 0, std::string("Ø ") + GetParam().average, testing::TestFonts());
    int differing = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 640; ++x)
            differing += platform.Shown().Pixel(x, y) != expected.Pixel(x, y);
    }
    EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(Locales, StatusLine,
                         ::testing::Values(StatusCase{"de_DE.UTF-8", "3,00"},
                                           StatusCase{"C", "3.00"}),
                         [](const auto& info) {
                             return std::string(info.param.locale[0] == 'C' ? "Point" : "Comma");
                         });

// Play frames run one by one on a fake clock, with the year's field and no music.
class FrameLoop : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(app.display.TakeScreen());
        app.display.NewPlayBuffer();
        app.bitmaps.LoadGameBitmaps();
        field.Clear();
        pencilsLeft.SetValue(100);
    }

    // One frame after `ms` milliseconds.
    FrameEnd Frame(std::int64_t ms) {
        platform.nowMs += ms;
        return RunFrame(state, context);
    }

    testing::FakePlatform platform;
    testing::FakeTrace trace;
    testing::CountingMusic music;
    App app{platform, trace.tracer, GameSettings{}};
    Field field;
    YearTallies tallies;
    SafeNr pencilsLeft;
    FieldContext fieldContext{app.display.PlayBuffer(),
                              app.bitmaps,
                              app.effects,
                              app.random,
                              tallies,
                              pencilsLeft,
                              trace.tracer};
    const FontSpec hudFont{"Times New Roman", 20, true};
    FrameContext context{app.display,  app.bitmaps, app.effects, music, field,
                         fieldContext, hudFont,     '.',         50,    100.0f};
    FrameState state;
};

TEST_F(FrameLoop, OneStallOfFortySecondsMovesEverythingAsOneHundredMilliseconds) {
    state.PupilPos = platform.cursor = Point{600, 400};
    for (int k = 0; k < 10; ++k) ASSERT_EQ(Frame(10), FrameEnd::Continue);
    ASSERT_EQ(state.FrameMs, 10);

    field.Sheets[1] = Sheet{SheetKind::ClassTest, 100, 50, 30};
    field.Pencils[1] = Pencil{500, 200};
    platform.cursor = Point{0, 400};
    ASSERT_EQ(Frame(40000), FrameEnd::Continue);
    EXPECT_EQ(state.FrameMs, 100);
    EXPECT_EQ(state.PupilPos, (Point{550, 400}));
    EXPECT_FLOAT_EQ(field.Pencils[1].Y, 190);         // up at 100 px/s
    EXPECT_FLOAT_EQ(field.Sheets[1].Y, 50 + 2 + 10);  // 20 + 100 px/s
    std::vector<int> after;
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(Frame(10), FrameEnd::Continue);
        after.push_back(state.FrameMs);
    }
    // The long entry leaves the ring of five after five frames.
    EXPECT_EQ(after, (std::vector<int>{100, 100, 100, 100, 10, 10}));
}

// A reprimand ends a frame half drawn; the message is drawn over the last whole frame.
TEST_F(FrameLoop, AFrameEndedByAReprimandLeavesTheLastWholeFrameOnTheScreen) {
    state.PupilPos = platform.cursor = Point{300, 300};
    std::vector<Surface> shown;
    for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(Frame(10), FrameEnd::Continue);
        shown.push_back(app.display.Primary());
    }
    EXPECT_FALSE(std::equal(shown[1].Pixels(), shown[1].Pixels() + 640 * 480, shown[2].Pixels()))
        << "the floor scrolls, so each frame shows a new picture";

    field.Sheets[1] = Sheet{SheetKind::Reprimand, 300, 260, 30};  // on the pupil
    ASSERT_EQ(Frame(10), FrameEnd::Reprimand);
    const Surface& now = app.display.Primary();
    EXPECT_TRUE(std::equal(now.Pixels(), now.Pixels() + 640 * 480, shown[2].Pixels()));
}

}  // namespace
}  // namespace zensora
