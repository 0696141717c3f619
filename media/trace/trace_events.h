#pragma once
// Every event of the simulator's trace, one function each; tools/sim/README.md describes
// them for the tools that read the trace. Only these functions name events and fields.
#include <cstdint>
#include <string_view>
#include <vector>

#include "media/drawing/rect.h"
#include "media/trace/trace_event.h"

namespace zensora::trace {

enum class Screen { Loading, Menu, Settings, Help, Play };
enum class TestKind { Short, Class };
enum class CountedBy { Touch, Bottom };
enum class GameEndReason { Escape, Reprimand, Final };
// Paused, going on again, or ended with Escape while paused.
enum class PauseState { On, Off, Escape };

// One sheet that holds a test, as a frame event lists it.
struct FrameObject {
    std::int32_t slot = 0;
    std::int32_t kind = 0;
    float x = 0;
    float y = 0;
    std::int32_t markPoints = 0;
};

// What one play frame showed, after it was presented.
struct FrameRecord {
    std::int32_t frameMs = 0;
    std::int32_t pencilsLeft = 0;
    Point pupil;
    Point mouse;
    std::int32_t floorTop = 0;
    double average = 0;
    std::vector<FrameObject> objects;
    int flying = 0;
};

TraceEvent ScreenShown(Screen screen);
TraceEvent Restored();
TraceEvent Exit();
TraceEvent Message(std::string_view text);
TraceEvent Effect(int number);
TraceEvent GameStart(std::int32_t grade, std::int32_t shotIntervalMs);
TraceEvent Year(std::int32_t grade);
TraceEvent Count(TestKind kind, std::int32_t mark, CountedBy by);
TraceEvent Verdict(std::int32_t grade, double average, bool passed);
TraceEvent GameEnd(GameEndReason reason);
TraceEvent Pause(PauseState state);
TraceEvent Music(std::string_view path);
TraceEvent MusicStop();
TraceEvent Frame(const FrameRecord& frame);

}  // namespace zensora::trace
