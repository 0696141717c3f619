// The trace is read by outside tools: every event's line is pinned here byte for byte.
#include "media/trace/trace_events.h"

#include <gtest/gtest.h>

#include <string>

namespace zensora {
namespace {

// One row of the table below: `what` only labels a failure, and `line` is the whole text the event
// must give when it is written with time 7.
struct EventCase {
    const char* what;
    TraceEvent event;
    const char* line;
};

TEST(TraceEvents, EachEventKeepsItsNameFieldsAndNumberFormat) {
    // The rows are written by hand, so a new screen, reason or state is checked only once it gets
    // a row here.
    const EventCase cases[] = {
        {"screen loading", trace::ScreenShown(trace::Screen::Loading),
         R"({"t":7,"ev":"screen","name":"loading"})"},
        {"screen menu", trace::ScreenShown(trace::Screen::Menu),
         R"({"t":7,"ev":"screen","name":"menu"})"},
        {"screen settings", trace::ScreenShown(trace::Screen::Settings),
         R"({"t":7,"ev":"screen","name":"settings"})"},
        {"screen help", trace::ScreenShown(trace::Screen::Help),
         R"({"t":7,"ev":"screen","name":"help"})"},
        {"screen play", trace::ScreenShown(trace::Screen::Play),
         R"({"t":7,"ev":"screen","name":"play"})"},
        {"restored", trace::Restored(), R"({"t":7,"ev":"restored"})"},
        {"exit", trace::Exit(), R"({"t":7,"ev":"exit"})"},
        {"message", trace::Message("Schön, dass Sie da sind!"),
         R"({"t":7,"ev":"message","text":"Schön, dass Sie da sind!"})"},
        {"effect", trace::Effect(3), R"({"t":7,"ev":"effect","n":3})"},
        {"game-start", trace::GameStart(5, 250),
         R"({"t":7,"ev":"game-start","grade":5,"shotInterval":250})"},
        {"year", trace::Year(13), R"({"t":7,"ev":"year","grade":13})"},
        {"count short", trace::Count(trace::TestKind::Short, 4, trace::CountedBy::Bottom),
         R"({"t":7,"ev":"count","kind":"short","mark":4,"by":"bottom"})"},
        {"count class", trace::Count(trace::TestKind::Class, 1, trace::CountedBy::Touch),
         R"({"t":7,"ev":"count","kind":"class","mark":1,"by":"touch"})"},
        {"verdict", trace::Verdict(7, 1.0 / 3.0, true),
         R"({"t":7,"ev":"verdict","grade":7,"average":0.33333333333333331,"passed":true})"},
        {"verdict without marks", trace::Verdict(1, 0.0, false),
         R"({"t":7,"ev":"verdict","grade":1,"average":0,"passed":false})"},
        {"game-end escape", trace::GameEnd(trace::GameEndReason::Escape),
         R"({"t":7,"ev":"game-end","reason":"escape"})"},
        {"game-end reprimand", trace::GameEnd(trace::GameEndReason::Reprimand),
         R"({"t":7,"ev":"game-end","reason":"reprimand"})"},
        {"game-end final", trace::GameEnd(trace::GameEndReason::Final),
         R"({"t":7,"ev":"game-end","reason":"final"})"},
        {"pause on", trace::Pause(trace::PauseState::On), R"({"t":7,"ev":"pause","state":"on"})"},
        {"pause off", trace::Pause(trace::PauseState::Off),
         R"({"t":7,"ev":"pause","state":"off"})"},
        {"pause escape", trace::Pause(trace::PauseState::Escape),
         R"({"t":7,"ev":"pause","state":"escape"})"},
        {"music", trace::Music("/home/a \"b\"/Musik/x.mid"),
         R"({"t":7,"ev":"music","path":"/home/a \"b\"/Musik/x.mid"})"},
        {"music-stop", trace::MusicStop(), R"({"t":7,"ev":"music-stop"})"},
    };
    for (const EventCase& c : cases) EXPECT_EQ(c.event.ToJson(7), c.line) << c.what;
}

// Object coordinates print in the fewest digits that give the same float back: 0.1f becomes 0.1,
// not 0.10000000149011612, and 1e-7f becomes 1e-07, with a two-digit exponent.
TEST(TraceEvents, FrameListsObjectsWithShortestFloats) {
    trace::FrameRecord frame{.frameMs = 10,
                             .pencilsLeft = 97,
                             .pupil = {220, -3},
                             .mouse = {639, 479},
                             .floorTop = 42,
                             .average = 2.5,
                             .objects = {{1, 2, 0.1f, 300.5f, 30}, {4, 1, -12.25f, 1e-7f, 5}},
                             .flying = 3};
    // An object is a bare array of five numbers, so a reader knows its fields by position alone,
    // and changing their order changes the format.
    EXPECT_EQ(trace::Frame(frame).ToJson(120),
              R"({"t":120,"ev":"frame","frameMs":10,"pencilsLeft":97,"pupil":[220,-3],)"
              R"("mouse":[639,479],"floorTop":42,"average":2.5,)"
              R"("objects":[[1,2,0.1,300.5,30],[4,1,-12.25,1e-07,5]],"flying":3})");
    // Without objects the key stays, with an empty array, so a reader need not handle its absence.
    frame.objects.clear();
    EXPECT_EQ(trace::Frame(frame).ToJson(0),
              R"({"t":0,"ev":"frame","frameMs":10,"pencilsLeft":97,"pupil":[220,-3],)"
              R"("mouse":[639,479],"floorTop":42,"average":2.5,"objects":[],"flying":3})");
}

TEST(TraceEvents, TextsAreEscapedAndInvalidBytesReplaced) {
    EXPECT_EQ(trace::Message("a\\b\nc\x01").ToJson(0),
              R"({"t":0,"ev":"message","text":"a\\b\u000ac\u0001"})");
    EXPECT_EQ(trace::Music("x\xff"
                           "y\xc3")
                  .ToJson(0),
              R"({"t":0,"ev":"music","path":"x\ufffdy\ufffd"})");
}

}  // namespace
}  // namespace zensora
