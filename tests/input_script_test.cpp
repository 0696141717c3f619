/*
 * Checks the text form of input scripts in both directions: ParseScript turns text into
 * ScriptEvents, and WriteScript turns events back into text. The small builders below make the
 * expected events, and whole vectors are compared, so a wrong order, count or field shows up.
 * Successful parses are checked against hand-made events, written scripts by reading them back and
 * by their exact text, and bad scripts by the whole error message. An event carries the line it
 * was read from, so tests that start from events set it to 0 and drop it again before comparing.
 */
#include "media/recording/input_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/input/keys.h"
#include "media/input/pad_buttons.h"

namespace zensora {
namespace {

// Sets what events of every verb have in common. The fields not set here keep their defaults, so
// an expected event also says that the reader left them alone.
ScriptEvent Event(std::int64_t time, ScriptVerb verb, int line) {
    ScriptEvent event;
    event.time = time;
    event.verb = verb;
    event.line = line;
    return event;
}

// Leaves the source at its default, which is what a plain key name such as "lbutton" parses to.
// PadEvent changes only the source, so "lbutton" and "pad-a" give the same key and differ in
// nothing else.
ScriptEvent KeyEvent(std::int64_t time, ScriptVerb verb, GameKey key, int line) {
    ScriptEvent event = Event(time, verb, line);
    event.key = key;
    return event;
}

// The key's first pad button.
ScriptEvent PadEvent(std::int64_t time, ScriptVerb verb, GameKey key, int line) {
    ScriptEvent event = KeyEvent(time, verb, key, line);
    event.source = KeySource{KeyDevice::Pad, 0};
    return event;
}

// Takes the deflection as the script gives it, from -1 to 1 on each axis; the error cases below
// show that 1.5 is refused.
ScriptEvent StickEvent(std::int64_t time, double x, double y, int line) {
    ScriptEvent event = Event(time, ScriptVerb::Stick, line);
    event.stick = StickDeflection{x, y};
    return event;
}

TEST(InputScript, ParsesEveryVerbSkippingCommentsAndBlankLines) {
    // Besides the verbs, the text mixes in what a hand-edited file may hold: a comment after an
    // event, a line of blanks and tabs, a tab as separator, a "\r\n" ending, and a last line with
    // no newline. Several events share a time, which is allowed as long as time does not go back.
    // "up" and "down" appear both as verbs and as keys, so only their place in the line tells
    // which is meant.
    const char* text =
        "# menu walk\n"
        "\n"
        "0 mouse 100 300\n"
        "   \t  \n"
        "10 down esc   # held\n"
        "10 up return\r\n"
        "20 tap lbutton\n"
        "20\ttap rbutton\n"
        "30 down space\n"
        "30 tap up\n"
        "30 tap down\n"
        "40 shot menu-1.a\n"
        "50 lose-display\n"
        "60 restore-display\n"
        "70 mouse -20 900\n"
        "75 tap p\n"
        "75 down pause\n"
        "76 down pad-a\n"
        "76 up pad-b\n"
        "77 tap pad-start\n"
        "77 tap pad-up\n"
        "77 tap pad-down\n"
        "78 stick 0.5 -1\n"
        "79 stick -0.25 1.0\n"
        "79 stick 0 0\n"
        "80 quit";
    const Result<std::vector<ScriptEvent>> parsed = ParseScript(text, "walk.txt");
    ASSERT_TRUE(parsed) << parsed.GetError().message;

    ScriptEvent mouse = Event(0, ScriptVerb::Mouse, 3);
    mouse.point = Point{100, 300};
    ScriptEvent shot = Event(40, ScriptVerb::Shot, 12);
    shot.name = "menu-1.a";
    ScriptEvent farMouse = Event(70, ScriptVerb::Mouse, 15);
    farMouse.point = Point{-20, 900};  // clamped when applied, not here
    // A pad name is resolved to the game key it serves: "pad-a" arrives as LeftButton and "pad-b"
    // as Escape, both with pad slot 0 as their source.
    const std::vector<ScriptEvent> expected{
        mouse,
        KeyEvent(10, ScriptVerb::Down, GameKey::Escape, 5),
        KeyEvent(10, ScriptVerb::Up, GameKey::Return, 6),
        KeyEvent(20, ScriptVerb::Tap, GameKey::LeftButton, 7),
        KeyEvent(20, ScriptVerb::Tap, GameKey::RightButton, 8),
        KeyEvent(30, ScriptVerb::Down, GameKey::Space, 9),
        KeyEvent(30, ScriptVerb::Tap, GameKey::Up, 10),
        KeyEvent(30, ScriptVerb::Tap, GameKey::Down, 11),
        shot,
        Event(50, ScriptVerb::LoseDisplay, 13),
        Event(60, ScriptVerb::RestoreDisplay, 14),
        farMouse,
        KeyEvent(75, ScriptVerb::Tap, GameKey::P, 16),
        KeyEvent(75, ScriptVerb::Down, GameKey::Pause, 17),
        PadEvent(76, ScriptVerb::Down, GameKey::LeftButton, 18),
        PadEvent(76, ScriptVerb::Up, GameKey::Escape, 19),
        PadEvent(77, ScriptVerb::Tap, GameKey::Pause, 20),
        PadEvent(77, ScriptVerb::Tap, GameKey::Up, 21),
        PadEvent(77, ScriptVerb::Tap, GameKey::Down, 22),
        StickEvent(78, 0.5, -1.0, 23),
        StickEvent(79, -0.25, 1.0, 24),
        StickEvent(79, 0.0, 0.0, 25),
        Event(80, ScriptVerb::Quit, 26),
    };
    EXPECT_EQ(parsed.Value(), expected);
}

// A script without events is a success with an empty list, not an error.
TEST(InputScript, EmptyScriptHasNoEvents) {
    const Result<std::vector<ScriptEvent>> parsed = ParseScript("# nothing\n\n", "empty.txt");
    ASSERT_TRUE(parsed) << parsed.GetError().message;
    EXPECT_TRUE(parsed.Value().empty());
}

// Line numbers belong to the text an event was read from, not to the event.
std::vector<ScriptEvent> WithoutLines(std::vector<ScriptEvent> events) {
    // The vector came in by value, so the caller's events keep their line numbers.
    for (ScriptEvent& event : events) event.line = 0;
    return events;
}

// Runs over kGameKeys instead of a fixed list, so a key or pad button added to the table is
// covered without a change here.
TEST(InputScript, WritesEveryVerbAndKeyAsTheReaderReadsThem) {
    std::vector<ScriptEvent> events;
    ScriptEvent mouse = Event(0, ScriptVerb::Mouse, 0);
    mouse.point = Point{-20, 900};
    events.push_back(mouse);
    // Must never go down from one event to the next, because the reader refuses a time before the
    // previous event's. Equal times are fine, so the three verbs of a key share one.
    std::int64_t time = 5;
    for (const GameKeyInfo& key : kGameKeys) {
        for (const ScriptVerb verb : {ScriptVerb::Down, ScriptVerb::Up, ScriptVerb::Tap})
            events.push_back(KeyEvent(time, verb, key.key, 0));
        time += 5;
    }
    // The same keys again, now through their pad buttons. The index in padButtons is the slot of
    // the source, and a key without pad buttons adds nothing.
    for (const GameKeyInfo& key : kGameKeys) {
        for (std::size_t slot = 0; slot < key.padButtons.size(); ++slot) {
            for (const ScriptVerb verb : {ScriptVerb::Down, ScriptVerb::Up, ScriptVerb::Tap}) {
                ScriptEvent event = KeyEvent(time, verb, key.key, 0);
                event.source = KeySource{KeyDevice::Pad, static_cast<std::uint8_t>(slot)};
                events.push_back(event);
            }
            time += 5;
        }
    }
    // 1/3 and 0.1 have no exact binary form, so the writer must give enough digits for the reader
    // to arrive at an equal number. -0.0625 is -1/16 and exact, and the last deflection is the
    // stick at rest.
    for (const StickDeflection stick : {StickDeflection{1.0, -1.0}, StickDeflection{0.3, -0.0625},
                                        StickDeflection{1.0 / 3.0, 0.1}, StickDeflection{}})
        events.push_back(StickEvent(time, stick.x, stick.y, 0));
    ScriptEvent shot = Event(time, ScriptVerb::Shot, 0);
    shot.name = "menu-1.a";
    events.push_back(shot);
    // These verbs take no argument, so time and verb are all there is to write.
    for (const ScriptVerb verb : {ScriptVerb::LoseDisplay, ScriptVerb::RestoreDisplay,
                                  ScriptVerb::FocusLost, ScriptVerb::FocusBack, ScriptVerb::Quit})
        events.push_back(Event(time, verb, 0));

    const Result<std::vector<ScriptEvent>> parsed = ParseScript(WriteScript(events), "written.txt");
    ASSERT_TRUE(parsed) << parsed.GetError().message;
    EXPECT_EQ(WithoutLines(parsed.Value()), events);
}

// Reading back proves only that writer and reader agree with each other. The exact text here also
// pins the format: short numbers ("1", not "1.0"), the pad's own name for a pad source ("pad-a",
// not "lbutton"), and a newline after the last event too.
TEST(InputScript, WritesOneEventALineInTheHandWrittenForm) {
    ScriptEvent mouse = Event(0, ScriptVerb::Mouse, 0);
    mouse.point = Point{100, 300};
    ScriptEvent shot = Event(40, ScriptVerb::Shot, 0);
    shot.name = "menu";
    const std::vector<ScriptEvent> events{
        mouse,
        KeyEvent(10, ScriptVerb::Down, GameKey::Escape, 0),
        KeyEvent(20, ScriptVerb::Tap, GameKey::Return, 0),
        PadEvent(30, ScriptVerb::Down, GameKey::LeftButton, 0),
        StickEvent(30, -0.5, 1.0, 0),
        shot,
        Event(50, ScriptVerb::LoseDisplay, 0),
        Event(80, ScriptVerb::Quit, 0),
    };
    EXPECT_EQ(WriteScript(events),
              "0 mouse 100 300\n10 down esc\n20 tap return\n30 down pad-a\n30 stick -0.5 1\n"
              "40 shot menu\n50 lose-display\n80 quit\n");
}

// Plain pointers are enough, since each case is made of string literals, which live as long as the
// program.
struct BadScript {
    const char* name;  // the case's name in the test list
    const char* text;
    const char* error;
};

class InputScriptErrors : public testing::TestWithParam<BadScript> {};

// The name given to ParseScript starts the message, followed by the line. A parse that succeeds
// has no error to look at, so the test stops before asking for one.
TEST_P(InputScriptErrors, NamesTheFileAndLine) {
    const Result<std::vector<ScriptEvent>> parsed = ParseScript(GetParam().text, "script.txt");
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.GetError().message, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    BadLines, InputScriptErrors,
    testing::Values(
        BadScript{"UnknownVerb", "0 quit\n# c\n\n10 mouse 1 2\n20 jump\n",
                  "script.txt:5: unknown verb 'jump'"},
        BadScript{"LetterTime", "x quit\n", "script.txt:1: bad time 'x'"},
        BadScript{"NegativeTime", "-5 quit\n", "script.txt:1: bad time '-5'"},
        BadScript{"TimeWithSuffix", "10x quit\n", "script.txt:1: bad time '10x'"},
        BadScript{"TimeTooLarge", "99999999999999999999 quit\n",
                  "script.txt:1: bad time '99999999999999999999'"},
        BadScript{"TimeGoesBack", "100 quit\n50 quit\n",
                  "script.txt:2: time 50 is before the previous event's 100"},
        BadScript{"MissingVerb", "100\n", "script.txt:1: missing verb after the time"},
        BadScript{"UnknownKey", "0 down enter\n", "script.txt:1: unknown key 'enter'"},
        BadScript{"KeyInCapitals", "0 tap ESC\n", "script.txt:1: unknown key 'ESC'"},
        BadScript{"UpWithoutKey", "0 up\n", "script.txt:1: 'up' takes 1 argument, got 0"},
        BadScript{"TapWithTwoKeys", "0 tap esc return\n",
                  "script.txt:1: 'tap' takes 1 argument, got 2"},
        BadScript{"MouseWithOneNumber", "0 mouse 5\n",
                  "script.txt:1: 'mouse' takes 2 arguments, got 1"},
        BadScript{"MouseLetterY", "0 mouse 5 y\n", "script.txt:1: bad y 'y'"},
        BadScript{"MouseFractionX", "0 mouse 1.5 2\n", "script.txt:1: bad x '1.5'"},
        BadScript{"ShotWithoutName", "0 shot\n", "script.txt:1: 'shot' takes 1 argument, got 0"},
        BadScript{"ShotNameWithSlash", "0 shot a/b\n", "script.txt:1: bad shot name 'a/b'"},
        BadScript{"ShotNameDotDot", "0 shot ..\n", "script.txt:1: bad shot name '..'"},
        BadScript{"PadBack", "0 tap pad-back\n", "script.txt:1: unknown key 'pad-back'"},
        BadScript{"PadLeft", "0 down pad-left\n", "script.txt:1: unknown key 'pad-left'"},
        BadScript{"StickWithOneAxis", "0 stick 1\n",
                  "script.txt:1: 'stick' takes 2 arguments, got 1"},
        BadScript{"StickBeyondFull", "0 stick 1.5 0\n",
                  "script.txt:1: bad stick x '1.5' (-1 to 1)"},
        BadScript{"StickLetterY", "0 stick 0 up\n", "script.txt:1: bad stick y 'up' (-1 to 1)"},
        BadScript{"StickNotANumber", "0 stick nan 0\n",
                  "script.txt:1: bad stick x 'nan' (-1 to 1)"},
        BadScript{"QuitWithArgument", "0 quit now\n",
                  "script.txt:1: 'quit' takes 0 arguments, got 1"},
        BadScript{"LoseDisplayWithArgument", "0 lose-display 1\n",
                  "script.txt:1: 'lose-display' takes 0 arguments, got 1"},
        BadScript{"FocusLostWithArgument", "0 focus-lost 1\n",
                  "script.txt:1: 'focus-lost' takes 0 arguments, got 1"}),
    [](const testing::TestParamInfo<BadScript>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zensora
