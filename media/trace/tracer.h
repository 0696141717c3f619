#pragma once
// The simulator's trace as game code sees it: events go to a sink when the trace is on,
// and cost one branch when it is off. The time on a trace line is a read of the machine
// (TraceClock), so that it passes through the read stream in the order the game traces.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <utility>

#include "media/trace/trace_event.h"

namespace zensora {

// The time written on trace lines, read where an event is traced.
class TraceClock {
  public:
    virtual std::int64_t TraceTime() = 0;

  protected:
    ~TraceClock() = default;
};

// Where traced events go.
class TraceSink {
  public:
    virtual void Write(const TraceEvent& event) = 0;

  protected:
    ~TraceSink() = default;
};

// One JSON line per event on a stream, stamped with the clock's time and flushed at once,
// so that a run that stops early leaves every line it traced.
class TraceLines final : public TraceSink {
  public:
    // Both must outlive the sink.
    TraceLines(TraceClock& clock, std::ostream& out) : clock_(clock), out_(out) {}
    void Write(const TraceEvent& event) override;

  private:
    TraceClock& clock_;
    std::ostream& out_;
};

// A small value, held by the parts that trace: its copies trace into the same sink.
class Tracer {
  public:
    // Traces nothing.
    Tracer() = default;
    // `frames`: every play frame is traced too. The sink must outlive the tracer's use.
    Tracer(TraceSink& sink, bool frames) : sink_(&sink), frames_(frames) {}

    bool On() const { return sink_ != nullptr; }
    bool Frames() const { return On() && frames_; }

    // Traces make(args...), made only when the trace is on: one of the functions of
    // media/trace/trace_events.h with its arguments.
    template <typename... Params, typename... Args>
    void Trace(TraceEvent (*make)(Params...), Args&&... args) const {
        if (sink_ == nullptr)
            return;
        sink_->Write(make(std::forward<Args>(args)...));
    }

  private:
    TraceSink* sink_ = nullptr;
    bool frames_ = false;
};

// A run's trace: JSON lines on `out`, or no trace when there is no stream.
class LineTrace {
  public:
    // The clock and the stream must outlive the trace.
    LineTrace(TraceClock& clock, std::ostream* out, bool frames);
    LineTrace(const LineTrace&) = delete;
    LineTrace& operator=(const LineTrace&) = delete;

    const Tracer& tracer() const { return tracer_; }

  private:
    std::optional<TraceLines> lines_;
    Tracer tracer_;
};

}  // namespace zensora
