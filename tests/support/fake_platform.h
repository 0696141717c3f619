#pragma once
// A platform for unit tests and benchmarks: no screen, a clock the test moves, keys and
// a cursor it sets, a fixed time of day and a given sound device (fake_trace.h has the
// trace).
#include <map>

#include "media/platform.h"
#include "stage/display.h"

namespace zensora::testing {

class FakePlatform final : public Platform {
  public:
    FakePlatform() : audio_(silence_) {}
    explicit FakePlatform(AudioDevice& audio) : audio_(audio) {}

    Result<void> TakeDisplay() override { return Success(); }
    void RestoreDisplayMode() override {}
    void ShowStartupError(std::string_view, std::string_view, std::string_view) override {}
    void RestoreAllSurfaces() override {}
    std::int64_t DoTickCount() override { return nowMs; }
    int DoSecondsSinceMidnight() override { return secondsSinceMidnight; }
    AudioDevice& DoAudio() override { return audio_; }
    std::int64_t nowMs = 0;
    int secondsSinceMidnight = 0;
    std::map<int, std::uint16_t> keys;
    Point cursor;
    int presents = 0;  // paced, one per pass of a loop
    int steps = 0;     // unpaced, one per step of a loading screen

  private:
    int DoTestCooperativeLevel() override { return 0; }
    void DoPresent(const Surface&) override { ++presents; }
    void DoPresentStep(const Surface&) override { ++steps; }
    void DoProcessMessages() override {}
    void DoIdle(int ms) override { nowMs += ms; }
    std::uint16_t DoGetAsyncKeyState(int vk) override { return keys[vk]; }
    Point DoGetCursorPos() override { return cursor; }

    SilentAudio silence_;
    AudioDevice& audio_;
};

// Background music that never plays; counts the checks.
struct CountingMusic : MusicUpkeep {
    void TestMusic() override { ++checks; }
    int checks = 0;
};

}  // namespace zensora::testing
