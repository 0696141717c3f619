#pragma once
// The viewer of a recording watched in the game's window: its keys (media/input/viewer_keys.h),
// its speed, pause and single steps, and the pacing of the game's presents and waits to the
// recording's time. The game's reads are all answered by the Replay; the viewer only
// decides when the game may go on and which pictures are shown.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "media/input/viewer_keys.h"
#include "media/recording/replay.h"
#include "media/recording/watch_speed.h"
#include "media/sdl/frame_pacing.h"
#include "media/sdl/watch_pacing.h"

union SDL_Event;

namespace zensora {

// Thrown from the platform when the viewer stops watching (Escape, the window closed): the
// watching ends there, and the game's own shutdown is not run against the recording.
struct WatchingStopped {};

// How long the viewer's box stays after the start and after each of its keys.
inline constexpr std::chrono::milliseconds kViewerNoticeTime{2000};

// "1x  0:42 / 3:10", or "Pause  1x  0:42 / 3:10": the speed, the recording's time reached
// and its length.
std::string WatchStatusText(WatchSpeed speed, bool paused, std::int64_t atMs,
                            std::int64_t lengthMs);

class Viewer {
  public:
    Viewer(const Replay& replay, WatchSpeed speed);

    // Once the display's refresh period is known, before the first present.
    void Start(PaceClock::duration refresh);

    // An event of the window before the platform acts on it: true when it was the viewer's
    // own (its keys, the close request) and goes no further. A lost focus pauses, and still
    // reaches the platform.
    bool Take(const SDL_Event& event, PaceClock::time_point now);
    void Act(ViewerAction action, PaceClock::time_point now);

    // A present or a wait of the game: until when it lasts (WatchPacer).
    PaceClock::time_point AtPresent(PaceClock::time_point now);
    PaceClock::time_point AtWait(PaceClock::time_point now, int idleMs);
    // See WatchPacer::TakeUnshown.
    bool TakeUnshown(PaceClock::time_point now, bool nowAnyway);

    // Paused, with no step asked for: the game waits.
    bool Holding() const { return paused_ && !stepAsked_; }
    bool Paused() const { return paused_; }
    WatchSpeed Speed() const { return speed_; }
    bool StopAsked() const { return stopAsked_; }
    // The box's text when it is to be shown anew (at the start, after a key); once.
    std::optional<std::string> TakeNotice();
    // The box's text as things stand.
    std::string Status() const;

  private:
    void Pause(bool paused, PaceClock::time_point now);

    const Replay& replay_;
    WatchSpeed speed_;
    WatchPacer pacer_;
    bool paused_ = false;
    bool stepAsked_ = false;
    bool stopAsked_ = false;
    bool noticeDue_ = true;
};

}  // namespace zensora
