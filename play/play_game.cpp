#include "play/play_game.h"

#include <optional>

#include "media/trace/trace_events.h"
#include "play/career.h"
#include "play/field.h"
#include "play/frame.h"
#include "play/message.h"
#include "play/number_format.h"
#include "play/pause.h"

namespace zensora {

namespace {

// Every game starts with this many pencils; years carry the rest over.
constexpr std::int32_t kPencilsPerGame = 100;
// The floor scrolls, and everything falls, this many pixels per second per grade.
constexpr std::int32_t kSpeedPerGrade = 20;

// The verdict at the end of a complete year; gives the next grade, or nothing when
// the final exam is passed and the game is over.
std::optional<std::int32_t> TakeVerdict(Display& display, const YearTallies& tallies,
                                        std::int32_t grade, char decimalSeparator) {
    display.Primary().BltColorFill(Rect{}, 0);
    const double average = tallies.YearAverage();
    const bool passed = YearPassed(average, grade);
    display.tracer().Trace(trace::Verdict, grade, average, passed);
    if (!passed) {
        ShowMessage(display, kFailedText);
        return grade;
    }
    if (grade == kFinalGrade) {
        ShowMessage(display, FinalExamText(average, decimalSeparator));
        return std::nullopt;
    }
    ShowMessage(display, MoveUpText(grade + 1));
    return grade + 1;
}

}  // namespace

void PlayGame(Display& display, Bitmaps& bitmaps, Effects& effects, MusicUpkeep& music,
              Random& random, const GameOptions& options) {
    Platform& platform = display.platform();
    const FontSpec hudFont = kStatusLineFont;
    random.Seed(static_cast<std::uint64_t>(platform.SecondsSinceMidnight()));

    display.NewPlayBuffer();
    bitmaps.LoadGameBitmaps(LoadingScreen::Shown);
    effects.InitSoundEffects([&bitmaps] { bitmaps.ShowGameProgress(); });

    const std::int32_t shotInterval = options.shotIntervalMs;
    std::int32_t grade = options.startGrade;
    SafeNr pencilsLeft;
    pencilsLeft.SetValue(kPencilsPerGame);
    FrameState frame;
    frame.PupilPos = platform.GetCursorPos();
    const char decimalSeparator = platform.DecimalSeparator(LocaleDecimalSeparator());
    const Tracer& tracer = display.tracer();
    tracer.Trace(trace::GameStart, grade, shotInterval);

    Field field;
    YearTallies tallies;
    FieldContext fieldContext{display.PlayBuffer(), bitmaps, effects, random, tallies,
                              pencilsLeft,          tracer};
    while (grade <= kFinalGrade) {
        field.Clear();
        tallies = YearTallies{};
        ShowMessage(display, YearStartText(grade));
        const float speedFactor = static_cast<float>(grade * kSpeedPerGrade);
        bitmaps.LoadGameBitmaps();
        // A P pressed in the menu or during a message is not a pause of this year.
        ForgetPauseRequests(platform);
        frame.LastTick = platform.TickCount();
        tracer.Trace(trace::ScreenShown, trace::Screen::Play);
        tracer.Trace(trace::Year, grade);

        FrameContext context{display,      bitmaps, effects,          music,        field,
                             fieldContext, hudFont, decimalSeparator, shotInterval, speedFactor};
        FrameEnd end = FrameEnd::Continue;
        while (end == FrameEnd::Continue) end = RunFrame(frame, context);

        if (end == FrameEnd::Escape) {
            tracer.Trace(trace::GameEnd, trace::GameEndReason::Escape);
            return;
        }
        if (end == FrameEnd::Reprimand) {
            ShowMessage(display, kReprimandText);
            tracer.Trace(trace::GameEnd, trace::GameEndReason::Reprimand);
            return;
        }
        const std::optional<std::int32_t> next =
            TakeVerdict(display, tallies, grade, decimalSeparator);
        if (!next) {
            tracer.Trace(trace::GameEnd, trace::GameEndReason::Final);
            return;
        }
        grade = *next;
    }
}

}  // namespace zensora
