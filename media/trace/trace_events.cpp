/*
 * Turns game happenings into trace events with fixed names and fields. Enum values become words
 * through the name functions, and points and sheets become JSON arrays, while TraceEvent does the
 * quoting and number formatting. The functions only build and return events; they neither write
 * them nor read a clock. Fields appear in the order of the chained calls.
 */
#include "media/trace/trace_events.h"

#include <string>

namespace zensora::trace {

namespace {

std::string_view ScreenName(Screen screen) {
    switch (screen) {
        case Screen::Loading:
            return "loading";
        case Screen::Menu:
            return "menu";
        case Screen::Settings:
            return "settings";
        case Screen::Help:
            return "help";
        case Screen::Play:
            return "play";
    }
    // Reached only by a value outside the enumerators. Without a default case, compilers can warn
    // when a new enumerator lacks a name here.
    return "";
}

std::string_view ReasonName(GameEndReason reason) {
    switch (reason) {
        case GameEndReason::Escape:
            return "escape";
        case GameEndReason::Reprimand:
            return "reprimand";
        case GameEndReason::Final:
            return "final";
    }
    return "";
}

std::string_view PauseStateName(PauseState state) {
    switch (state) {
        case PauseState::On:
            return "on";
        case PauseState::Off:
            return "off";
        case PauseState::Escape:
            return "escape";
    }
    return "";
}

// The JSON is appended piece by piece: GCC 12 warns (-Wrestrict, a false alarm inside
// std::string) about "[" + std::string in optimised builds.
std::string PointJson(Point p) {
    std::string json = "[";
    json += std::to_string(p.x);
    json += ',';
    json += std::to_string(p.y);
    json += ']';
    return json;
}

// [[slot,kind,x,y,markPoints],...]
std::string ObjectsJson(const std::vector<FrameObject>& objects) {
    std::string json = "[";
    for (const FrameObject& object : objects) {
        // Longer than the opening bracket means an object is already in, so a comma is due. No
        // objects give [].
        if (json.size() > 1)
            json += ',';
        json += '[';
        json += std::to_string(object.slot);
        json += ',';
        json += std::to_string(object.kind);
        json += ',';
        // Number keeps floats short: 0.1f is written 0.1, where widening it to double would give
        // 0.10000000149011612. One sheet may read [2,1,10.5,20,3].
        json += TraceEvent::Number(object.x);
        json += ',';
        json += TraceEvent::Number(object.y);
        json += ',';
        json += std::to_string(object.markPoints);
        json += ']';
    }
    json += ']';
    return json;
}

}  // namespace

TraceEvent ScreenShown(Screen screen) {
    // Add returns a reference to the temporary event, which is copied into the result before the
    // temporary goes away.
    return TraceEvent("screen").Add("name", ScreenName(screen));
}

TraceEvent Restored() {
    return TraceEvent("restored");
}

TraceEvent Exit() {
    return TraceEvent("exit");
}

TraceEvent Message(std::string_view text) {
    return TraceEvent("message").Add("text", text);
}

TraceEvent Effect(int number) {
    return TraceEvent("effect").Add("n", number);
}

TraceEvent GameStart(std::int32_t grade, std::int32_t shotIntervalMs) {
    return TraceEvent("game-start").Add("grade", grade).Add("shotInterval", shotIntervalMs);
}

TraceEvent Year(std::int32_t grade) {
    return TraceEvent("year").Add("grade", grade);
}

TraceEvent Count(TestKind kind, std::int32_t mark, CountedBy by) {
    return TraceEvent("count")
        .Add("kind", kind == TestKind::Short ? "short" : "class")
        .Add("mark", mark)
        .Add("by", by == CountedBy::Touch ? "touch" : "bottom");
}

TraceEvent Verdict(std::int32_t grade, double average, bool passed) {
    // The average goes out with up to 17 digits, so 2.3 appears as 2.2999999999999998; readers
    // should parse it as a double, not compare text.
    return TraceEvent("verdict").Add("grade", grade).Add("average", average).Add("passed", passed);
}

TraceEvent GameEnd(GameEndReason reason) {
    // The word escape also occurs as a pause state, so a reader has to look at the event name too.
    return TraceEvent("game-end").Add("reason", ReasonName(reason));
}

TraceEvent Pause(PauseState state) {
    return TraceEvent("pause").Add("state", PauseStateName(state));
}

TraceEvent Music(std::string_view path) {
    return TraceEvent("music").Add("path", path);
}

TraceEvent MusicStop() {
    return TraceEvent("music-stop");
}

TraceEvent Frame(const FrameRecord& frame) {
    return TraceEvent("frame")
        .Add("frameMs", frame.frameMs)
        .Add("pencilsLeft", frame.pencilsLeft)
        .AddJson("pupil", PointJson(frame.pupil))
        .AddJson("mouse", PointJson(frame.mouse))
        .Add("floorTop", frame.floorTop)
        .Add("average", frame.average)
        .AddJson("objects", ObjectsJson(frame.objects))
        .Add("flying", frame.flying);
}

}  // namespace zensora::trace
