#pragma once
// The real game's platform: one SDL window, desktop full screen or a resizable window
// (Alt+Enter or F11 switches), showing the 640 x 480 picture letterboxed, the keyboard and
// mouse, the clock and the pacing of passes.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "media/audio.h"
#include "media/codecs/fonts.h"
#include "media/codecs/sdl_handles.h"
#include "media/input/input_state.h"
#include "media/platform.h"
#include "media/sdl/event_pumping.h"
#include "media/sdl/frame_pacing.h"
#include "media/sdl/notice_box.h"
#include "media/sdl/picture_presenter.h"
#include "media/sdl/screenshot_writer.h"
#include "media/sdl/sdl_audio.h"
#include "media/sdl/sdl_input.h"
#include "media/sdl/sdl_input_events.h"
#include "media/sdl/window_mode.h"

union SDL_Event;

namespace zensora {

class Viewer;

class SdlPlatform final : public Platform {
  public:
    // Construct it before any other thread starts: it sets up SDL's environment and starts
    // SDL's events.
    SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;
    ~SdlPlatform() override;

    // Whether TakeDisplay opens full screen (the default) or a window.
    void ChooseFullScreen(bool fullScreen) { wantFullScreen_ = fullScreen; }
    // Full screen now; after Alt+Enter the player's latest choice.
    bool FullScreen() const { return wantFullScreen_; }
    // How the picture is enlarged; before TakeDisplay.
    void ChooseScale(ScaleMode mode) { scaleMode_ = mode; }
    // Whether the player switched with Alt+Enter at least once.
    bool Switched() const { return switched_; }

    // Shows a recording instead of the player's game: the viewer paces the pictures and
    // takes its own keys and the close request, and nothing the player does reaches the
    // game, whose reads the recording answers. Set before TakeDisplay; the viewer must
    // outlive the platform's use.
    void Watch(Viewer& viewer) { viewer_ = &viewer; }

    // Starts SDL's video (and the pads) ahead of TakeDisplay, which then opens the window,
    // and runs `besides` on another thread meanwhile (the start waits mostly on the X
    // server); returns when both are done. Nothing is read before TakeDisplay, and a
    // failure is told by it.
    void StartVideo(const std::function<void()>& besides);
    Result<void> TakeDisplay() override;
    void RestoreDisplayMode() override;
    void ShowStartupError(std::string_view caption, std::string_view text,
                          std::string_view cause) override;
    void RestoreAllSurfaces() override;

    // Shows `text` in a small box over the picture for about that long, in a window and
    // full screen alike; a newer notice replaces an older one. The game's picture, and
    // all it reads, stay as they are.
    void ShowNotice(const std::string& text, std::chrono::milliseconds forHowLong);

    // Where the levels set with the sound keys go to be stored; called on the game's
    // thread, it must not wait for the settings file. None: they are not stored.
    using LevelStore = std::function<void(const SoundLevels&)>;
    void StoreSoundLevelsWith(LevelStore store) { levelStore_ = std::move(store); }
    // Whether the sound keys' levels are stored (true unless turned off): a watched
    // recording's levels are its own, not the player's.
    void StoreSoundLevels(bool store) { storeLevels_ = store; }
    // The levels as a recording noted them: set, neither noted nor stored.
    void ApplySoundLevels(const SoundLevels& levels);

  private:
    // SDL's events, from construction on: SDL connects to D-Bus as they start and may fork
    // a helper then. No other thread may run at that moment, or the child can inherit a
    // held lock (the sanitizers' allocator's) and hang before it starts the helper.
    struct EventsSubsystem {
        EventsSubsystem();
        EventsSubsystem(const EventsSubsystem&) = delete;
        EventsSubsystem& operator=(const EventsSubsystem&) = delete;
        ~EventsSubsystem();
        bool started = false;
    };
    struct VideoSubsystem {
        ~VideoSubsystem();
    };

    int DoTestCooperativeLevel() override;
    std::int64_t DoTickCount() override;
    int DoSecondsSinceMidnight() override;
    AudioDevice& DoAudio() override { return audio_; }
    // Milliseconds since the program started.
    std::int64_t DoTraceClock() override;
    void DoPresent(const Surface& primary) override;
    void DoPresentStep(const Surface& primary) override;
    // Shows the picture; false when there was nothing to show it with.
    bool ShowPicture(const Surface& primary);
    // Whether there is a way to show the picture, and it is the picture's size.
    bool Showable(const Surface& picture) const;
    // Keeps the picture and hands it to the presenter, with the notice over it.
    void PresentKept(const Surface& picture);
    // The kept picture again after the notice came or went, where it can be seen.
    void ShowNoticeChange();
    const Surface& KeptWithNotice();
    void DoProcessMessages() override;
    void DoIdle(int ms) override;
    std::uint16_t DoGetAsyncKeyState(int vk) override;
    Point DoGetCursorPos() override;
    void DoForgetKeyPress(int vk) override;
    // Where the pointer is now, in play coordinates.
    Point ReadPointer();
    // Puts the system pointer on a play point, so that reading it back agrees.
    void WarpPointer(Point play);

    // Gives up what was made and says why, from SDL.
    Error Fail();
    bool OpenWindow();
    // Shows the picture straight in the window's memory; false when that cannot be had.
    bool OpenSurfacePresenter();
    void MeasurePacing();
    // Runs every pending event; PumpEvents also shows the last picture again when the
    // window needs it.
    void DrainEvents();
    void PumpEvents();
    // Whether SDL's own pump must run now (event_pumping.h).
    bool TakeSdlPump();
    // The same, when they are due (event_pumping.h); otherwise the input as the last run
    // left it stands.
    void DrainEventsIfDue();
    void PumpEventsIfDue();
    // Waits until then or until the window has an event, whichever comes first.
    void WaitForEvents(PaceClock::time_point until);
    void HandleEvent(const SDL_Event& event);
    void HandleWindowEvent(const SDL_Event& event);
    void UpdateLayout();
    bool WindowUsable() const;
    bool WindowVisible() const;
    // Alt+Enter: full screen to window and back, keeping the picture.
    void ToggleFullScreen();
    // The backend's own keys (media/sdl/backend_keys.h).
    void HandleBackendKey(BackendKey key);
    void ChangeSoundLevels(BackendKey key);
    // F12: the last picture the game showed, without a notice, to the pictures folder.
    void TakeScreenshot();
    void ShowScreenshotResults();
    WindowSize WindowedSize() const;
    // In a window the system pointer shows over the black bars only.
    void ShowPointerOutsidePicture(int windowX, int windowY);

    // Watching a recording (sdl_platform_watch.cpp): a present or a wait of the game held
    // to the recording's time, and held while the viewer pauses.
    void PresentWatched(const Surface& primary);
    void IdleWatched(int ms);
    // Waits until then, running the window's events; `pictureDue`: the picture waiting to
    // be shown may be shown meanwhile.
    void WaitWatched(PaceClock::time_point until, bool pictureDue);
    // The last picture the viewer left unshown, shown now.
    void ShowUnshown();

    EventsSubsystem events_;
    std::unique_ptr<VideoSubsystem> startedVideo_;  // by StartVideo, until TakeDisplay
    std::optional<Error> videoFailure_;
    std::unique_ptr<VideoSubsystem> video_;
    SdlWindowPtr window_;
    // A renderer, or without a graphics card the window's own memory.
    std::unique_ptr<PicturePresenter> presenter_;
    bool preferWindowSurface_ = false;

    InputState input_;
    // Keys, buttons and pads; the pads start with video.
    SdlInputEvents inputEvents_;
    ScaleMode scaleMode_ = kDefaultScaleMode;
    PictureRect windowPicture_;  // in window coordinates, for the pointer
    bool fullScreen_ = false;
    bool wantFullScreen_ = true;
    bool switched_ = false;
    // Reads the pointer from the X server (X11 and Xwayland): right from the first pass,
    // while SDL's own position would wait for the first motion.
    bool desktopPointer_ = false;
    SystemPointerReadings systemPointer_;
    // The X server's last answer, in window coordinates, while the pointer was inside the
    // window: it stands until SDL's pump runs again (motion arrives as events) or a warp.
    std::optional<Point> desktopReading_;
    bool repaintPending_ = false;
    bool targetsLost_ = false;
    // A window lost the focus since the last display check.
    bool windowFocusLost_ = false;

    // The last picture the game showed, and the notice drawn over a copy of it; both are
    // copied by parts, only where the picture changed.
    Surface kept_{kScreenWidth, kScreenHeight};
    bool hasKept_ = false;
    NoticeShown notice_;
    Surface withNotice_;
    bool noticeChanged_ = false;
    // Made at the first notice, so that a start without one costs nothing.
    std::unique_ptr<Fonts> noticeFonts_;

    LevelStore levelStore_;
    bool storeLevels_ = true;
    // Made at the first screenshot; waits for the last ones before video goes.
    std::unique_ptr<ScreenshotWriter> screenshots_;

    FrameLimiter limiter_{kLimiterPeriod};
    EventPumping pumping_;
    // The display's refresh period as measured, or the limiter's where it is unknown.
    PaceClock::duration refresh_ = kLimiterPeriod;
    Viewer* viewer_ = nullptr;
    const Surface* unshown_ = nullptr;
    const PaceClock::time_point started_ = PaceClock::now();
    // The sound device, shared by the effects and the music; closed before video.
    SdlAudio audio_;
};

}  // namespace zensora
