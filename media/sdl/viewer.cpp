/*
 * Turns window events into the viewer's state and has WatchPacer time the game's presents and
 * waits against the replay's line time. Take maps keys to Act, which changes speed, pause, step or
 * stop; the platform's wait loop reads the outcome through Holding, StopAsked and TakeNotice.
 * Nothing here sleeps or draws: AtPresent and AtWait only return the time until which the caller
 * waits.
 */
#include "media/sdl/viewer.h"

#include <SDL.h>

#include <cstdio>

namespace zensora {

namespace {

constexpr std::int64_t kMsPerSecond = 1000;
constexpr std::int64_t kSecondsPerMinute = 60;

// Cuts off part seconds and has no hours: 42999 ms gives 0:42, 3600000 ms gives 60:00.
std::string MinutesAndSeconds(std::int64_t ms) {
    const std::int64_t seconds = ms / kMsPerSecond;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld",
                  static_cast<long long>(seconds / kSecondsPerMinute),
                  static_cast<long long>(seconds % kSecondsPerMinute));
    return text;
}

// Held keys repeat; only a step goes on with the repeats.
bool ActsOnRepeat(ViewerAction action) {
    return action == ViewerAction::Step;
}

}  // namespace

std::string WatchStatusText(WatchSpeed speed, bool paused, std::int64_t atMs,
                            std::int64_t lengthMs) {
    std::string text = paused ? "Pause  " : "";
    text += Info(speed).shown;
    text += "  ";
    text += MinutesAndSeconds(atMs);
    text += " / ";
    text += MinutesAndSeconds(lengthMs);
    return text;
}

Viewer::Viewer(const Replay& replay, WatchSpeed speed)
    : replay_(replay), speed_(speed), pacer_(kLimiterPeriod, Info(speed).factor) {}

// Replaces the whole pacer, so a due time or waiting picture from before is lost.
void Viewer::Start(PaceClock::duration refresh) {
    pacer_ = WatchPacer(refresh, Info(speed_).factor);
}

bool Viewer::Take(const SDL_Event& event, PaceClock::time_point now) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const std::optional<ViewerAction> action =
                ViewerActionOfUsage(event.key.keysym.scancode);
            if (!action)
                return false;
            // Held repeats and key releases are still taken, just not acted on, so the platform
            // does not see half of a viewer key.
            if (event.type == SDL_KEYDOWN && (event.key.repeat == 0 || ActsOnRepeat(*action)))
                Act(*action, now);
            return true;
        }
        case SDL_QUIT:
            stopAsked_ = true;
            return true;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                stopAsked_ = true;
                return true;
            }
            // When already paused, a second Pause would cancel a step still under way.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && !paused_)
                Pause(true, now);
            return false;
        default:
            return false;
    }
}

void Viewer::Act(ViewerAction action, PaceClock::time_point now) {
    noticeDue_ = true;
    switch (action) {
        case ViewerAction::PauseResume:
            Pause(!paused_, now);
            return;
        // With a step asked for, Holding() turns false and the game runs on to its next present.
        case ViewerAction::Step:
            // Playing, it only shows where the recording is.
            stepAsked_ = paused_;
            return;
        case ViewerAction::Faster:
        case ViewerAction::Slower:
            speed_ = action == ViewerAction::Faster ? Faster(speed_) : Slower(speed_);
            pacer_.SetFactor(Info(speed_).factor, now);
            return;
        case ViewerAction::Stop:
            stopAsked_ = true;
            return;
    }
}

// Drops a pending step either way, and restarts the pacing so that time spent paused is not made
// up for by hurrying.
void Viewer::Pause(bool paused, PaceClock::time_point now) {
    paused_ = paused;
    stepAsked_ = false;
    noticeDue_ = true;
    pacer_.Restart(now);
}

PaceClock::time_point Viewer::AtPresent(PaceClock::time_point now) {
    if (!stepAsked_)
        return pacer_.Present(now, replay_.LineTime());
    // The step reached its picture: held there, which shows it at once.
    stepAsked_ = false;
    noticeDue_ = true;
    // Called for its effects: it marks the picture as waiting, without which TakeUnshown would
    // refuse it, and notes the recorded time. Its due time is ignored, as Holding() is true again.
    pacer_.Present(now, replay_.LineTime());
    pacer_.Restart(now);
    return now;
}

PaceClock::time_point Viewer::AtWait(PaceClock::time_point now, int idleMs) {
    return pacer_.Wait(now, replay_.LineTime(), idleMs);
}

bool Viewer::TakeUnshown(PaceClock::time_point now, bool nowAnyway) {
    return pacer_.TakeUnshown(now, nowAnyway);
}

std::optional<std::string> Viewer::TakeNotice() {
    if (!noticeDue_)
        return std::nullopt;
    noticeDue_ = false;
    return Status();
}

std::string Viewer::Status() const {
    return WatchStatusText(speed_, paused_, replay_.LineTime(), replay_.Length());
}

}  // namespace zensora
