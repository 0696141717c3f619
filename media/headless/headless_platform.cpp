/*
 * Plays a script of timed input to the game and captures shots. Input reads, message pumps and
 * presents first run ApplyDueEvents, which hands what is due to Apply; that feeds input_, flips
 * the display flags, writes a picture or asks to quit. Presents and idles then move the clock
 * through Advance. With copyOnlyForShots the last picture is only pointed to, so it must be copied
 * before a waiting shot could find it drawn over.
 */
#include "media/headless/headless_platform.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <system_error>
#include <utility>

#include "media/codecs/png_writing.h"
#include "media/display_check.h"

namespace zensora {

namespace {

// Polls without a present or an idle in between that mean the game is stuck.
constexpr std::int64_t kStalledCalls = 1000000;

}  // namespace

HeadlessPlatform::HeadlessPlatform(HeadlessSettings settings, std::vector<ScriptEvent> script)
    : settings_(std::move(settings)), script_(std::move(script)) {}

Result<void> HeadlessPlatform::TakeDisplay() {
    displayTaken_ = true;
    return Success();
}

void HeadlessPlatform::RestoreDisplayMode() {
    displayTaken_ = false;
}

void HeadlessPlatform::ShowStartupError(std::string_view caption, std::string_view text,
                                        std::string_view /*cause*/) {
    // A string_view need not end in a zero, so the precision bounds what is printed.
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(caption.size()), caption.data(),
                 static_cast<int>(text.size()), text.data());
}

// Two separate flags: a display restored while another window has the focus answers unfocused
// until FocusBack.
int HeadlessPlatform::DoTestCooperativeLevel() {
    if (displayLost_)
        return kDisplayNotOurs;
    return windowUnfocused_ ? kDisplayWindowUnfocused : kDisplayOurs;
}

void HeadlessPlatform::DoPresent(const Surface& primary) {
    // The picture shows from now until the next present.
    presented_ = &primary;
    if (!settings_.copyOnlyForShots)
        KeepShownPicture();
    // Before the clock moves, so a shot already due shows the picture just presented.
    ApplyDueEvents();
    Advance(settings_.frameMs);
    // A shot due now is taken at the next call, after the game may have drawn again.
    const std::optional<std::int64_t> shot = NextShotTime();
    // With 10 ms frames, a present at 20 and a shot at 25, the clock now stands at 30: the shot is
    // written only at the next query, pump or present, so its picture is kept here.
    if (shot && *shot <= now_)
        KeepShownPicture();
}

void HeadlessPlatform::DoIdle(int ms) {
    const std::optional<std::int64_t> shot = NextShotTime();
    // Looks ahead to where the clock will stand: idling 50 ms from 100 copies the picture for a
    // shot at 150. A negative time counts as 0.
    if (shot && *shot <= now_ + std::max(ms, 0))
        KeepShownPicture();
    Advance(std::max(ms, 0));
}

// While a picture is only pointed to, this is the game's own surface and changes with its drawing.
const Surface& HeadlessPlatform::Shown() const {
    return presented_ != nullptr ? *presented_ : shown_;
}

void HeadlessPlatform::KeepShownPicture() {
    if (presented_ == nullptr)
        return;
    shown_ = *presented_;
    // From here Shown() answers with the copy, and another call before the next present does
    // nothing.
    presented_ = nullptr;
}

std::optional<std::int64_t> HeadlessPlatform::NextShotTime() {
    // Skips shots already applied. The index only moves forward and rests on a shot still to come,
    // so repeated calls do not scan the script again.
    nextShot_ = std::max(nextShot_, nextEvent_);
    while (nextShot_ < script_.size() && script_[nextShot_].verb != ScriptVerb::Shot) ++nextShot_;
    if (nextShot_ == script_.size())
        return std::nullopt;
    return script_[nextShot_].time;
}

void HeadlessPlatform::Advance(std::int64_t ms) {
    // A step of 0 ms leaves the count standing, because the clock did not move.
    if (ms > 0)
        callsSinceClockMoved_ = 0;
    now_ += ms;
    if (now_ > settings_.maxMs)
        throw TimeLimitReached{};
}

std::uint16_t HeadlessPlatform::DoGetAsyncKeyState(int vk) {
    ApplyDueEvents();
    return input_.Query(vk);
}

void HeadlessPlatform::DoForgetKeyPress(int vk) {
    // A press due by now is applied first, so that it is dropped too instead of showing up at the
    // next query.
    ApplyDueEvents();
    input_.ForgetPress(vk);
}

Point HeadlessPlatform::DoGetCursorPos() {
    ApplyDueEvents();
    // After the events, so a stick change applied just now counts for all the ms since the
    // previous read.
    input_.FollowStick(now_);
    return input_.Pointer();
}

void HeadlessPlatform::ApplyDueEvents() {
    if (++callsSinceClockMoved_ > kStalledCalls) {
        std::fprintf(stderr,
                     "zensora-sim: the game polls without letting the clock move (at %lld ms)\n",
                     static_cast<long long>(now_));
        throw TimeLimitReached{};
    }
    // Needs the script in time order, as it stops at the first event not yet due. A down at 12 and
    // an up at 18 both apply at a query at 20, which then reports a press but no held key.
    while (nextEvent_ < script_.size() && script_[nextEvent_].time <= now_) {
        Apply(script_[nextEvent_]);
        ++nextEvent_;
    }
}

void HeadlessPlatform::Apply(const ScriptEvent& event) {
    switch (event.verb) {
        case ScriptVerb::Mouse:
            input_.MovePointer(event.point);
            break;
        case ScriptVerb::Down:
            input_.Press(event.key, event.source);
            break;
        case ScriptVerb::Up:
            input_.Release(event.key, event.source);
            break;
        case ScriptVerb::Tap:
            input_.Tap(event.key, event.source);
            break;
        case ScriptVerb::Stick:
            input_.SetStick(event.stick);
            break;
        case ScriptVerb::Shot:
            WriteShot(event.name);
            break;
        case ScriptVerb::LoseDisplay:
            // As with the real window losing focus: every key is released.
            displayLost_ = true;
            input_.ReleaseAll();
            break;
        case ScriptVerb::RestoreDisplay:
            displayLost_ = false;
            break;
        case ScriptVerb::FocusLost:
            // A window in sight that another one took the focus from.
            windowUnfocused_ = true;
            input_.ReleaseAll();
            break;
        case ScriptVerb::FocusBack:
            windowUnfocused_ = false;
            break;
        case ScriptVerb::Quit:
            RequestQuit();
            break;
    }
}

void HeadlessPlatform::WriteShot(const std::string& name) const {
    const std::filesystem::path path = settings_.screenshotDir / (name + ".png");
    std::error_code ignored;
    // A folder that cannot be created shows up as the failed write below; that is reported and the
    // run goes on.
    std::filesystem::create_directories(settings_.screenshotDir, ignored);
    const Result<void> written = WritePng(Shown(), path.string());
    if (!written) {
        std::fprintf(stderr, "zensora-sim: cannot write %s: %s\n", path.c_str(),
                     written.GetError().message.c_str());
    }
}

}  // namespace zensora
