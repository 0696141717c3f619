#pragma once
// A platform for unit tests: a clock that the test moves, keys it sets, and a record of
// the trace events the code under test emits.
#include <map>
#include <string>
#include <vector>

#include "media/display.h"
#include "media/platform.h"

namespace zensora::testing {

class FakePlatform : public Platform {
public:
    bool TakeDisplay() override { return true; }
    void RestoreDisplayMode() override {}
    void ShowStartupError(std::string_view, std::string_view) override {}
    int TestCooperativeLevel() override { return 0; }
    void RestoreAllSurfaces() override {}
    std::int64_t TickCount() override { return now; }
    int SecondsSinceMidnight() override { return 0; }
    AudioDevice& Audio() override { return audio; }
    bool Tracing() const override { return true; }
    void Trace(const TraceEvent& event) override { events.push_back(event.ToJson(now)); }

    // The trace lines whose event name is `name`.
    std::vector<std::string> EventsNamed(const std::string& name) const {
        std::vector<std::string> found;
        for (const auto& line : events) {
            if (line.find("\"ev\":\"" + name + "\"") != std::string::npos) found.push_back(line);
        }
        return found;
    }

    std::int64_t now = 0;
    std::map<int, std::uint16_t> keys;
    Point cursor;
    int presents = 0;
    SilentAudio audio;
    std::vector<std::string> events;

private:
    void DoPresent(const Surface&) override { ++presents; }
    void DoProcessMessages() override {}
    void DoIdle(int ms) override { now += ms; }
    std::uint16_t DoGetAsyncKeyState(int vk) override { return keys[vk]; }
    Point DoGetCursorPos() override { return cursor; }
};

// Background music that never plays; counts the checks.
struct CountingMusic : MusicUpkeep {
    void TestMusic() override { ++checks; }
    int checks = 0;
};

}  // namespace zensora::testing
