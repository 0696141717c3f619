#include "media/trace/tracer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "media/recording/read_stream.h"
#include "media/trace/trace_events.h"
#include "tests/support/fake_platform.h"
#include "tests/support/fake_trace.h"

namespace zensora {
namespace {

// Counts the events made: an off tracer must not build them at all.
TraceEvent CountedExit(int* made) {
    ++*made;
    return trace::Exit();
}

struct SwitchCase {
    const char* what;
    bool on;
    bool frames;
    bool framesTraced;
};

TEST(Tracer, MakesAndWritesEventsOnlyWhenOnAndFramesOnlyWhenAsked) {
    const SwitchCase cases[] = {
        {"off", false, false, false},
        {"on", true, false, false},
        {"on with frames", true, true, true},
    };
    for (const SwitchCase& c : cases) {
        testing::FakeTrace sink(c.frames);
        const Tracer tracer = c.on ? sink.tracer : Tracer{};
        int made = 0;
        tracer.Trace(CountedExit, &made);
        tracer.Trace(trace::Effect, 4);
        EXPECT_EQ(tracer.On(), c.on) << c.what;
        EXPECT_EQ(tracer.Frames(), c.framesTraced) << c.what;
        EXPECT_EQ(made, c.on ? 1 : 0) << c.what;
        const std::vector<std::string> expected =
            c.on ? std::vector<std::string>{R"({"t":0,"ev":"exit"})",
                                            R"({"t":0,"ev":"effect","n":4})"}
                 : std::vector<std::string>{};
        EXPECT_EQ(sink.lines, expected) << c.what;
    }
}

// A clock that says how often it was read.
struct CountingClock final : TraceClock {
    std::int64_t TraceTime() override { return now += 10; }
    std::int64_t now = 0;
};

TEST(LineTrace, WritesOneLinePerEventStampedWhenTraced) {
    CountingClock clock;
    std::ostringstream out;
    EXPECT_TRUE(LineTrace(clock, &out, true).tracer().Frames());
    const LineTrace trace(clock, &out, false);
    EXPECT_FALSE(trace.tracer().Frames());
    trace.tracer().Trace(trace::ScreenShown, trace::Screen::Menu);
    trace.tracer().Trace(trace::Exit);
    EXPECT_EQ(out.str(),
              "{\"t\":10,\"ev\":\"screen\",\"name\":\"menu\"}\n{\"t\":20,\"ev\":\"exit\"}\n");
}

// Without a stream nothing reads the clock: a trace that is off must leave a recording
// as it is without one.
TEST(LineTrace, WithoutAStreamReadsNoClock) {
    CountingClock clock;
    const LineTrace trace(clock, nullptr, true);
    trace.tracer().Trace(trace::Exit);
    EXPECT_FALSE(trace.tracer().On());
    EXPECT_FALSE(trace.tracer().Frames());
    EXPECT_EQ(clock.now, 0);
}

// Logs every number read with its group; answers each with the live value plus 1000, as a
// replay answers with what it recorded.
struct LoggingStream final : ReadStream {
    struct Read {
        ReadGroup group;
        ReadKind kind;
        std::int64_t live;
        bool operator==(const Read&) const = default;
    };
    std::int64_t Number(ReadGroup group, ReadKind kind, std::int64_t live) override {
        reads.push_back({group, kind, live});
        return live + 1000;
    }
    std::uint16_t Key(ReadGroup, GameKey, std::uint16_t live) override { return live; }
    Point Pointer(ReadGroup, Point live) override { return live; }
    bool QuitCheck(std::int64_t, bool live) override { return live; }
    std::vector<Read> reads;
};

// The time on a trace line is a read of the platform in the order the game traces, in the
// group of the part that traced it, and a replay's answer is the time written.
TEST(LineTrace, ThePlatformsTraceClockIsAReadInCallOrder) {
    testing::FakePlatform platform;
    LoggingStream stream;
    platform.SetReadStream(&stream);
    std::ostringstream out;
    const LineTrace trace(platform, &out, false);
    platform.nowMs = 5;
    platform.TickCount();
    trace.tracer().Trace(trace::Exit);
    {
        const Platform::MusicReads music(platform);
        platform.nowMs = 7;
        trace.tracer().Trace(trace::MusicStop);
    }
    platform.SetReadStream(nullptr);
    trace.tracer().Trace(trace::Restored);
    using R = LoggingStream::Read;
    EXPECT_EQ(stream.reads, (std::vector<R>{{ReadGroup::Game, ReadKind::Clock, 5},
                                            {ReadGroup::Game, ReadKind::TraceClock, 5},
                                            {ReadGroup::Music, ReadKind::TraceClock, 7}}));
    EXPECT_EQ(out.str(),
              "{\"t\":1005,\"ev\":\"exit\"}\n{\"t\":1007,\"ev\":\"music-stop\"}\n"
              "{\"t\":7,\"ev\":\"restored\"}\n");
}

}  // namespace
}  // namespace zensora
