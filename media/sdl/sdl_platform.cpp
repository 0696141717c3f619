#include "media/sdl/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>

#include "media/display_check.h"
#include "media/sdl/compose_table.h"
#include "media/sdl/quit_signals.h"
#include "media/sdl/renderer_choice.h"
#include "media/sdl/renderer_presenter.h"
#include "media/sdl/screenshot_files.h"
#include "media/sdl/sound_levels.h"
#include "media/sdl/surface_presenter.h"
#include "media/sdl/viewer.h"
#include "media/sdl/x11_background.h"
#include "media/sdl/x11_events.h"
#include "media/sdl/x11_pointer.h"
#include "resources/window_icon.h"

namespace zensora {

namespace {

// Back-to-back presents that tell whether vsync really waits; the first few fill the
// driver's queue and return early.
constexpr int kCalibrationPresents = 14;
constexpr int kCalibrationWarmUp = 3;

// The frame a window manager puts around a window, until the real one is known.
constexpr int kAssumedFrameWidth = 8;
constexpr int kAssumedFrameHeight = 32;

// An empty variable counts as unset, so a box is tried only when an X11 or Wayland display is
// named.
bool MessageBoxPossible() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = SDL_getenv(variable);
        if (value != nullptr && value[0] != '\0')
            return true;
    }
    return false;
}

// How long the box of a sound key and that of a screenshot stay.
constexpr std::chrono::milliseconds kLevelNoticeTime{1500};
constexpr std::chrono::milliseconds kScreenshotNoticeTime{3000};

double Milliseconds(PaceClock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The game's own icon on its window, for the task bar and window switcher.
void ShowWindowIcon(SDL_Window* window) {
    const IconPicture icon = WindowIcon();
    constexpr int kBytesPerPixel = 4;
    // The surface borrows the icon's pixels, four bytes each in rows without padding, so the icon
    // must outlive it. SDL keeps its own copy for the window, which lets the surface go at the end
    // of this function.
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(icon.rgba.data()), icon.side,
                                           icon.side, 8 * kBytesPerPixel,
                                           icon.side * kBytesPerPixel, SDL_PIXELFORMAT_RGBA32),
        SDL_FreeSurface);
    if (icon.side > 0 && surface)
        SDL_SetWindowIcon(window, surface.get());
}

}  // namespace

SdlPlatform::EventsSubsystem::EventsSubsystem() {
    // The quit signals are the game's own (quit_signals.h), caught from its start.
    SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
    started = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
}

SdlPlatform::EventsSubsystem::~EventsSubsystem() {
    if (started)
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// Balances the start of video in TakeDisplay. The member is declared before the window and the
// presenter, so on destruction it goes after both.
SdlPlatform::VideoSubsystem::~VideoSubsystem() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

SdlPlatform::SdlPlatform() {
    // The desktop's mixer lists the game's sound under this name.
    SDL_SetHint(SDL_HINT_APP_NAME, "Zensora");
    LeaveOutComposeTable();
}

SdlPlatform::~SdlPlatform() = default;

void SdlPlatform::StartVideo(const std::function<void()>& besides) {
    if (startedVideo_ || videoFailure_) {
        if (besides)
            besides();
        return;
    }
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    const std::jthread beside(besides ? besides : [] {});
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        videoFailure_ = Error{SDL_GetError()};
        return;
    }
    startedVideo_ = std::make_unique<VideoSubsystem>();
    inputEvents_.StartPads();
}

Result<void> SdlPlatform::TakeDisplay() {
    StartVideo({});
    if (videoFailure_)
        return *std::exchange(videoFailure_, std::nullopt);
    // From here on the events are read.
    video_ = std::move(startedVideo_);
    if (!DriverShowsAnything()) {
        SDL_SetError("no display (only the \"%s\" video driver could start)",
                     SDL_GetCurrentVideoDriver());
        return Fail();
    }
    preferWindowSurface_ = ChooseRenderer() == RendererChoice::WindowMemory;
    if (!OpenWindow())
        return Fail();
    MeasurePacing();
    return Success();
}

// The error is read before anything is closed, since closing may set another one. The presenter,
// window and video then go in the reverse order of their making.
Error SdlPlatform::Fail() {
    Error why{SDL_GetError()};
    presenter_.reset();
    window_.reset();
    video_.reset();
    return why;
}

bool SdlPlatform::OpenWindow() {
    const WindowSize size = wantFullScreen_ ? WindowSize{} : WindowedSize();
    // On a high-density screen the picture is scaled to the drawable's real pixels.
    const Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI |
                         (wantFullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_RESIZABLE);
    window_.reset(SDL_CreateWindow("Zensora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   size.width, size.height, flags));
    if (!window_)
        return false;
    ShowWindowIcon(window_.get());
    UseBlackX11Background(window_.get());
    // SDL takes in the window manager's answers to the new window (its size among them), so
    // that the window's memory taken below is the one the first picture goes into. The
    // events wait in SDL's queue for the first drain, as before.
    SDL_PumpEvents();
    fullScreen_ = wantFullScreen_;
    desktopPointer_ = std::string_view(SDL_GetCurrentVideoDriver()) == "x11";
    // X11 records the modifiers with each key press; Alt+Enter is read from that record.
    if (desktopPointer_)
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    const bool intoWindowMemory = preferWindowSurface_ && OpenSurfacePresenter();
    if (!intoWindowMemory) {
        presenter_ = RendererPresenter::Create(window_.get(), scaleMode_);
        if (!presenter_)
            return false;
    }
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StopTextInput();
    SDL_RaiseWindow(window_.get());
    UpdateLayout();
    // The window's memory is painted whole by the first present; a black one before it
    // would cost as much again and show nothing new.
    if (!intoWindowMemory)
        presenter_->Repaint();
    return true;
}

bool SdlPlatform::OpenSurfacePresenter() {
    auto presenter = std::make_unique<SurfacePresenter>(window_.get(), scaleMode_);
    if (!presenter->Usable())
        return false;
    presenter->MapInAhead();
    presenter_ = std::move(presenter);
    return true;
}

void SdlPlatform::MeasurePacing() {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_.get());
    const int refreshHz =
        display >= 0 && SDL_GetDesktopDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
    std::vector<double> intervals;
    if (presenter_->WaitsForRetrace()) {
        PaceClock::time_point last = PaceClock::now();
        for (int i = 0; i < kCalibrationPresents; ++i) {
            presenter_->Repaint();
            const PaceClock::time_point now = PaceClock::now();
            if (i >= kCalibrationWarmUp)
                intervals.push_back(Milliseconds(now - last));
            last = now;
        }
    }
    const PacingPlan plan = PlanPacing(intervals, refreshHz);
    if (!plan.vsync)
        presenter_->StopWaitingForRetrace();
    limiter_ = FrameLimiter(plan.minPeriod);
    refresh_ = plan.vsync ? 2 * plan.minPeriod : kLimiterPeriod;
    if (viewer_ != nullptr)
        viewer_->Start(refresh_);
}

void SdlPlatform::RestoreDisplayMode() {
    if (!window_)
        return;
    // wantFullScreen_ is left alone, so FullScreen() still reports the choice after the display is
    // given back.
    fullScreen_ = false;
    SDL_SetWindowMouseRect(window_.get(), nullptr);
    SDL_SetWindowFullscreen(window_.get(), 0);
    SDL_ShowCursor(SDL_ENABLE);
}

void SdlPlatform::ShowStartupError(std::string_view caption, std::string_view text,
                                   std::string_view cause) {
    // A string_view need not end in a zero byte, hence the explicit lengths. The text goes to
    // standard error first, so it is out even when no box can be shown.
    std::fprintf(stderr, "%.*s\n(SDL: %.*s)\n", static_cast<int>(text.size()), text.data(),
                 static_cast<int>(cause.size()), cause.data());
    std::fflush(stderr);
    if (!MessageBoxPossible())
        return;
    // After a failed TakeDisplay the window is null, and the box simply has no parent.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, std::string(caption).c_str(),
                             std::string(text).c_str(), window_.get());
}

bool SdlPlatform::WindowUsable() const {
    if (!window_)
        return false;
    // Stricter than WindowVisible: a window in plain view but without input focus does not count
    // as usable.
    const Uint32 flags = SDL_GetWindowFlags(window_.get());
    if ((flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0)
        return false;
    return (flags & SDL_WINDOW_INPUT_FOCUS) != 0;
}

int SdlPlatform::DoTestCooperativeLevel() {
    // Lost textures are reported once, so that the caller restores them.
    if (targetsLost_) {
        targetsLost_ = false;
        return kDisplayNotOurs;
    }
    const bool focusJustLost = std::exchange(windowFocusLost_, false);
    if (WindowUsable())
        return kDisplayOurs;
    if (fullScreen_)
        return kDisplayNotOurs;
    // A window minimised together with losing the focus is answered as unfocused first,
    // so that play pauses before it waits for the window to come back.
    return focusJustLost || WindowVisible() ? kDisplayWindowUnfocused : kDisplayNotOurs;
}

void SdlPlatform::RestoreAllSurfaces() {
    if (!presenter_)
        return;
    presenter_->Restore();
    UpdateLayout();
}

std::int64_t SdlPlatform::DoTickCount() {
    using std::chrono::milliseconds;
    // Counts from the epoch of PaceClock, whereas DoTraceClock counts from the construction of
    // this object.
    return std::chrono::duration_cast<milliseconds>(PaceClock::now().time_since_epoch()).count();
}

int SdlPlatform::DoSecondsSinceMidnight() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Local time 13:05:09 gives 46800 + 300 + 9 = 47109; the count falls back to 0 at midnight.
    return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

std::int64_t SdlPlatform::DoTraceClock() {
    using std::chrono::milliseconds;
    return std::chrono::duration_cast<milliseconds>(PaceClock::now() - started_).count();
}

void SdlPlatform::DoPresent(const Surface& primary) {
    if (viewer_ != nullptr) {
        PresentWatched(primary);
    } else if (ShowPicture(primary)) {
        std::this_thread::sleep_until(limiter_.Next(PaceClock::now()));
    }
    pumping_.PassEnded();
}

void SdlPlatform::DoPresentStep(const Surface& primary) {
    ShowPicture(primary);
    pumping_.PassEnded();
}

bool SdlPlatform::ShowPicture(const Surface& primary) {
    DrainEventsIfDue();
    if (!Showable(primary))
        return false;
    PresentKept(primary);
    repaintPending_ = false;
    return true;
}

void SdlPlatform::PresentKept(const Surface& picture) {
    kept_.BltFast(0, 0, picture, Rect{}, DDBLTFAST_WAIT);
    hasKept_ = true;
    notice_.ExpireAt(NoticeShown::Clock::now());
    noticeChanged_ = false;
    presenter_->Present(KeptWithNotice());
}

const Surface& SdlPlatform::KeptWithNotice() {
    // Without a notice the kept picture itself: a copy more would cost each play frame.
    const NoticeImage* notice = notice_.Current();
    if (notice == nullptr)
        return kept_;
    ComposeNotice(kept_, *notice, withNotice_);
    return withNotice_;
}

void SdlPlatform::ShowNotice(const std::string& text, std::chrono::milliseconds forHowLong) {
    if (!noticeFonts_)
        noticeFonts_ = std::make_unique<Fonts>();
    notice_.Show(MakeNoticeImage(text, *noticeFonts_), NoticeShown::Clock::now() + forHowLong);
    noticeChanged_ = true;
}

void SdlPlatform::ShowNoticeChange() {
    noticeChanged_ = noticeChanged_ || notice_.ExpireAt(NoticeShown::Clock::now());
    if (!noticeChanged_ || !hasKept_ || !presenter_ || !WindowVisible())
        return;
    noticeChanged_ = false;
    repaintPending_ = false;
    presenter_->Present(KeptWithNotice());
}

bool SdlPlatform::Showable(const Surface& picture) const {
    // The presenter receives bare pixels without a size, so a picture of another size has to be
    // turned away here.
    return presenter_ && picture.Width() == kScreenWidth && picture.Height() == kScreenHeight;
}

void SdlPlatform::DoProcessMessages() {
    PumpEventsIfDue();
    if (viewer_ != nullptr)
        IdleWatched(0);
}

void SdlPlatform::DoIdle(int ms) {
    if (viewer_ != nullptr) {
        IdleWatched(ms);
    } else {
        // A waiting loop passes once a frame, not once a millisecond; an event (a key, the
        // window coming back) ends the wait at once.
        WaitForEvents(limiter_.WaitEnd(PaceClock::now(), std::chrono::milliseconds(ms), refresh_));
    }
    pumping_.PassEnded();
}

void SdlPlatform::WaitForEvents(PaceClock::time_point until) {
    const PaceClock::duration left = until - PaceClock::now();
    if (left <= PaceClock::duration::zero())
        return;
    if (!video_) {
        std::this_thread::sleep_for(left);
        return;
    }
    // Whole milliseconds, rounded up: a wait that ended early would pass twice a frame.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left);
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE)
        return;
    // SDL's own wait runs its pump before and after; with a pad it polls every millisecond.
    if (!inputEvents_.PadsPlugged() && X11WaitForInput(window_.get(), ms))
        return;
    SDL_WaitEventTimeout(nullptr, static_cast<int>(ms.count()));
}

std::uint16_t SdlPlatform::DoGetAsyncKeyState(int vk) {
    PumpEventsIfDue();
    return input_.Query(vk);
}

void SdlPlatform::DoForgetKeyPress(int vk) {
    // A press still queued is forgotten too.
    DrainEvents();
    input_.ForgetPress(vk);
}

Point SdlPlatform::DoGetCursorPos() {
    PumpEventsIfDue();
    // Watching, the recording places the pointer: neither the stick nor a warp may move
    // the player's own.
    if (viewer_ != nullptr)
        return input_.Pointer();
    // A deflected stick moves the pointer from where it is; at rest the system pointer
    // (the mouse) places it. The backend's own clock times it: a read of the game's clock
    // here would be one the game never made.
    if (input_.FollowStick(DoTickCount())) {
        WarpPointer(input_.Pointer());
        return input_.Pointer();
    }
    if (const std::optional<Point> moved = systemPointer_.Moved(ReadPointer()))
        input_.MovePointer(*moved);
    return input_.Pointer();
}

void SdlPlatform::WarpPointer(Point play) {
    if (!window_)
        return;
    desktopReading_.reset();
    const Point window = PlayToWindow(windowPicture_, play);
    // Native Wayland does not let a program move the pointer: the game's pointer then
    // moves alone, and the mouse takes it over again once it moves.
    if (desktopPointer_ && X11WarpPointerInWindow(window_.get(), window))
        return;
    SDL_WarpMouseInWindow(window_.get(), window.x, window.y);
}

Point SdlPlatform::ReadPointer() {
    if (desktopPointer_) {
        if (!desktopReading_)
            desktopReading_ = X11PointerInWindow(window_.get());
        if (const std::optional<Point> inWindow = desktopReading_) {
            // Outside the window the pointer's motion sends the window nothing.
            int width = 0;
            int height = 0;
            SDL_GetWindowSize(window_.get(), &width, &height);
            if (inWindow->x < 0 || inWindow->y < 0 || inWindow->x >= width || inWindow->y >= height)
                desktopReading_.reset();
            return WindowToPlay(windowPicture_, inWindow->x, inWindow->y);
        }
    }
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    return WindowToPlay(windowPicture_, x, y);
}

void SdlPlatform::DrainEvents() {
    if (QuitSignalArrived()) {
        // Watching ends at a quit signal as at the close request: the game's shutdown is
        // not run against the recording.
        if (viewer_ != nullptr)
            throw WatchingStopped{};
        RequestQuit();
    }
    if (!video_)
        return;
    if (TakeSdlPump()) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) HandleEvent(event);
    }
    ShowScreenshotResults();
}

bool SdlPlatform::TakeSdlPump() {
    EventSources sources;
    sources.xInput = X11InputWaiting(window_.get());
    sources.queued = SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
    sources.padsPlugged = inputEvents_.PadsPlugged();
    switch (pumping_.TakeSdlPump(PaceClock::now(), sources)) {
        case EventPumping::SdlPump::Skip:
            return false;
        case EventPumping::SdlPump::PadCheck:
            // A pad plugged in comes as an event in SDL's queue, taken at the next run.
            if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0)
                SDL_JoystickUpdate();
            return false;
        case EventPumping::SdlPump::OnItsOwn:
            return true;
        case EventPumping::SdlPump::ForInput:
            desktopReading_.reset();
            return true;
    }
    return true;
}

void SdlPlatform::HandleBackendKey(BackendKey key) {
    switch (key) {
        case BackendKey::ToggleFullScreen:
            ToggleFullScreen();
            return;
        case BackendKey::Screenshot:
            TakeScreenshot();
            return;
        default:
            ChangeSoundLevels(key);
            return;
    }
}

void SdlPlatform::ChangeSoundLevels(BackendKey key) {
    const SoundLevels before = audio_.Levels();
    const SoundLevels after = AfterKey(before, key);
    ApplySoundLevels(after);
    ShowNotice(LevelNotice(after, key), kLevelNoticeTime);
    if (after == before)
        return;
    NoteSoundLevels(after);
    const bool levelChanged = after.music != before.music || after.effects != before.effects;
    if (levelChanged && storeLevels_ && levelStore_)
        levelStore_(after);
}

void SdlPlatform::ApplySoundLevels(const SoundLevels& levels) {
    audio_.SetVolumes(levels.music, levels.effects);
    audio_.SetMuted(levels.muted);
}

void SdlPlatform::TakeScreenshot() {
    if (!hasKept_) {
        ShowNotice("Kein Bild gespeichert:\nnoch ist keines zu sehen", kScreenshotNoticeTime);
        return;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    if (!screenshots_)
        screenshots_ = std::make_unique<ScreenshotWriter>();
    screenshots_->Write(kept_, local);
}

void SdlPlatform::ShowScreenshotResults() {
    if (!screenshots_)
        return;
    while (std::optional<Result<std::filesystem::path>> result = screenshots_->TakeResult()) {
        if (*result) {
            const std::filesystem::path& path = result->Value();
            ShowNotice("Bild gespeichert in " + ShownPath(path.parent_path(), HomeFolder()) + "\n" +
                           path.filename().string(),
                       kScreenshotNoticeTime);
            continue;
        }
        const std::string& why = result->GetError().message;
        std::fprintf(stderr, "zensora: the screenshot was not saved: %s\n", why.c_str());
        ShowNotice("Kein Bild gespeichert:\n" + why, kScreenshotNoticeTime);
    }
}

void SdlPlatform::DrainEventsIfDue() {
    const PaceClock::time_point now = PaceClock::now();
    if (!pumping_.Due(now))
        return;
    DrainEvents();
    pumping_.Ran(now);
}

void SdlPlatform::PumpEventsIfDue() {
    const PaceClock::time_point now = PaceClock::now();
    if (!pumping_.Due(now))
        return;
    PumpEvents();
    pumping_.Ran(now);
}

void SdlPlatform::PumpEvents() {
    DrainEvents();
    // A notice comes and goes also while the game shows no new pictures.
    ShowNoticeChange();
    // A wait shows no new pictures: the window gets its last one back after it was
    // covered or resized.
    if (repaintPending_ && presenter_ && presenter_->HasPicture() && WindowVisible()) {
        repaintPending_ = false;
        presenter_->Repaint();
    }
}

void SdlPlatform::HandleEvent(const SDL_Event& event) {
    if (viewer_ != nullptr && viewer_->Take(event, PaceClock::now()))
        return;
    switch (inputEvents_.Apply(event, input_)) {
        case SdlInputEvents::Outcome::AltEnter:
            ToggleFullScreen();
            return;
        case SdlInputEvents::Outcome::Backend:
            HandleBackendKey(inputEvents_.LastBackendKey());
            return;
        case SdlInputEvents::Outcome::Applied:
            return;
        case SdlInputEvents::Outcome::NotInput:
            break;
    }
    switch (event.type) {
        case SDL_QUIT:
            RequestQuit();
            break;
        case SDL_MOUSEMOTION:
            ShowPointerOutsidePicture(event.motion.x, event.motion.y);
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event);
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            targetsLost_ = true;
            break;
        default:
            break;
    }
}

void SdlPlatform::HandleWindowEvent(const SDL_Event& event) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            input_.ReleaseAll();
            windowFocusLost_ = !fullScreen_;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            UpdateLayout();
            repaintPending_ = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
            repaintPending_ = true;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            RequestQuit();
            break;
        default:
            break;
    }
}

void SdlPlatform::UpdateLayout() {
    desktopReading_.reset();
    if (!window_ || !presenter_)
        return;
    presenter_->UpdateLayout();
    OutputSize points;
    SDL_GetWindowSize(window_.get(), &points.width, &points.height);
    // Placed as the presenter places it, in its pixels, then taken to the window's units
    // of the pointer and the confinement.
    const OutputSize pixels = presenter_->Output();
    windowPicture_ =
        InWindowUnits(FitPicture(pixels.width, pixels.height, scaleMode_), pixels, points);
    // Keeps the pointer over the picture in full screen; SDL applies it only while the
    // window has focus. A window never holds the pointer, nor does a watched recording.
    if (!fullScreen_ || viewer_ != nullptr) {
        SDL_SetWindowMouseRect(window_.get(), nullptr);
        return;
    }
    const SDL_Rect picture{windowPicture_.x, windowPicture_.y, windowPicture_.width,
                           windowPicture_.height};
    SDL_SetWindowMouseRect(window_.get(), &picture);
}

bool SdlPlatform::WindowVisible() const {
    return window_ &&
           (SDL_GetWindowFlags(window_.get()) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

WindowSize SdlPlatform::WindowedSize() const {
    const int display = window_ ? std::max(SDL_GetWindowDisplayIndex(window_.get()), 0) : 0;
    // The picture's own size stands in when the usable bounds cannot be read.
    SDL_Rect usable{0, 0, kScreenWidth, kScreenHeight};
    SDL_GetDisplayUsableBounds(display, &usable);
    int top = 0, left = 0, bottom = 0, right = 0;
    // The real frame is known only for a window that exists outside full screen, and a top border
    // of 0 is taken as no answer. Otherwise 8 and 32 pixels are assumed.
    const bool known = window_ && !fullScreen_ &&
                       SDL_GetWindowBordersSize(window_.get(), &top, &left, &bottom, &right) == 0 &&
                       top > 0;
    return WindowSizeFor(usable.w, usable.h, known ? left + right : kAssumedFrameWidth,
                         known ? top + bottom : kAssumedFrameHeight);
}

void SdlPlatform::ToggleFullScreen() {
    if (!window_)
        return;
    // Starts from the state the window is in, not the last wish; the two differ after
    // RestoreDisplayMode.
    wantFullScreen_ = !fullScreen_;
    switched_ = true;
    if (wantFullScreen_) {
        SDL_SetWindowFullscreen(window_.get(), SDL_WINDOW_FULLSCREEN_DESKTOP);
        SDL_ShowCursor(SDL_DISABLE);
    } else {
        SDL_SetWindowFullscreen(window_.get(), 0);
        // A window created in full screen was made without the resizable flag.
        SDL_SetWindowResizable(window_.get(), SDL_TRUE);
        // Cleared before WindowedSize, which asks for the window's frame only outside full screen.
        fullScreen_ = false;
        const WindowSize size = WindowedSize();
        SDL_SetWindowSize(window_.get(), size.width, size.height);
        SDL_SetWindowPosition(window_.get(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    // Must be set before UpdateLayout, which holds or frees the pointer by it.
    fullScreen_ = wantFullScreen_;
    UpdateLayout();
    repaintPending_ = true;
}

void SdlPlatform::ShowPointerOutsidePicture(int windowX, int windowY) {
    if (fullScreen_)
        return;
    const PictureRect& p = windowPicture_;
    // The right and bottom edges are exclusive: for a picture 1280 wide at x 320, column 1599 is
    // over it and 1600 is on the bar.
    const bool over =
        windowX >= p.x && windowX < p.x + p.width && windowY >= p.y && windowY < p.y + p.height;
    SDL_ShowCursor(over ? SDL_DISABLE : SDL_ENABLE);
}

}  // namespace zensora
