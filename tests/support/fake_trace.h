#pragma once
// A trace for unit tests and benchmarks: keeps each traced event's line, without the time
// (tests that care about time set and read the fake platform's clock).
#include <string>
#include <string_view>
#include <vector>

#include "media/trace/trace_event.h"
#include "media/trace/tracer.h"

namespace zensora::testing {

class FakeTrace final : public TraceSink {
  public:
    explicit FakeTrace(bool frames = false) : tracer(*this, frames) {}
    FakeTrace(const FakeTrace&) = delete;
    FakeTrace& operator=(const FakeTrace&) = delete;

    void Write(const TraceEvent& event) override { lines.push_back(event.ToJson(0)); }

    // The lines of events with this name.
    std::vector<std::string> Events(std::string_view name) const {
        std::vector<std::string> found;
        const std::string key = "\"ev\":\"" + std::string(name) + "\"";
        for (const std::string& line : lines) {
            if (line.find(key) != std::string::npos)
                found.push_back(line);
        }
        return found;
    }

    std::vector<std::string> lines;
    const Tracer tracer;  // traces into this fake
};

}  // namespace zensora::testing
