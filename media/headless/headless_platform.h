#pragma once
// The platform without a machine: no window, no sound device, a virtual clock and input
// from a script. Runs the real game code for the simulator and the tests.
//
// The clock starts at 0 and moves only when the game presents a picture (+frameMs) or
// idles (+ the idle time). A script event applies at the first input query, message
// pump or present at which the clock has reached its time. A deflected stick moves the
// pointer at each pointer read by the ms since the previous read, as the real game does.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "media/drawing/screen.h"
#include "media/headless/headless_audio.h"
#include "media/input/input_state.h"
#include "media/platform.h"
#include "media/recording/input_script.h"

namespace zensora {

struct HeadlessSettings {
    int frameMs = 10;              // virtual time one present takes
    int seed = 0;                  // what SecondsSinceMidnight reports
    std::int64_t maxMs = 3600000;  // the run stops once the clock passes this
    std::filesystem::path screenshotDir = ".";
    // Keep a copy of the presented picture only when a shot may need it: the simulator's
    // own runs. Otherwise every present is copied, and Shown() can be read at any time.
    bool copyOnlyForShots = false;
};

// Thrown from a present or idle once the clock has passed maxMs; the run stops there.
// Also thrown, with a message on standard error, when the game polls a million times
// without presenting or idling: the clock would never reach maxMs.
struct TimeLimitReached {};

class HeadlessPlatform final : public Platform {
  public:
    HeadlessPlatform(HeadlessSettings settings, std::vector<ScriptEvent> script);

    Result<void> TakeDisplay() override;
    void RestoreDisplayMode() override;
    void ShowStartupError(std::string_view caption, std::string_view text,
                          std::string_view cause) override;
    void RestoreAllSurfaces() override {}

    // What the player sees now: the picture of the last present (black before any).
    const Surface& Shown() const;
    bool DisplayTaken() const { return displayTaken_; }

  private:
    int DoTestCooperativeLevel() override;
    std::int64_t DoTickCount() override { return now_; }
    int DoSecondsSinceMidnight() override { return settings_.seed; }
    AudioDevice& DoAudio() override { return audio_; }
    void DoPresent(const Surface& primary) override;
    void DoProcessMessages() override { ApplyDueEvents(); }
    void DoIdle(int ms) override;
    std::uint16_t DoGetAsyncKeyState(int vk) override;
    Point DoGetCursorPos() override;
    void DoForgetKeyPress(int vk) override;

    void ApplyDueEvents();
    void Apply(const ScriptEvent& event);
    void WriteShot(const std::string& name) const;
    void Advance(std::int64_t ms);
    // The time of the next shot in the script; none when no shot is left.
    std::optional<std::int64_t> NextShotTime();
    // Copies the presented picture before the game can draw over it.
    void KeepShownPicture();

    HeadlessSettings settings_;
    std::vector<ScriptEvent> script_;
    size_t nextEvent_ = 0;
    std::int64_t now_ = 0;
    std::int64_t callsSinceClockMoved_ = 0;
    InputState input_;
    bool displayLost_ = false;
    bool windowUnfocused_ = false;  // a lost display answers before it
    bool displayTaken_ = false;
    Surface shown_{kScreenWidth, kScreenHeight};
    // The surface last presented while no copy was kept; it is unchanged until the game
    // presents again or idles (the display presents what was drawn before it idles).
    const Surface* presented_ = nullptr;
    size_t nextShot_ = 0;  // index of the next shot event at or after nextEvent_
    SimulatedAudio audio_{[this] { return now_; }};  // music "plays" on the virtual clock
};

}  // namespace zensora
