/*
 * Writes each event as a line stamped with the clock's time; without a stream, no sink exists and
 * no event reads the clock.
 */
#include "media/trace/tracer.h"

#include <ostream>

namespace zensora {

void TraceLines::Write(const TraceEvent& event) {
    out_ << event.ToJson(clock_.TraceTime()) << '\n';
    out_.flush();
}

LineTrace::LineTrace(TraceClock& clock, std::ostream* out, bool frames) {
    if (out == nullptr)
        return;
    lines_.emplace(clock, *out);
    tracer_ = Tracer(*lines_, frames);
}

}  // namespace zensora
