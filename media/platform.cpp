/*
 * Puts the attached read stream between the backend's Do calls and the game. The backend is asked
 * first, even when the stream then replaces its answer. Presents, waits and input reads end in a
 * quit check, which may throw QuitProgram; clock and other number reads do not.
 */
#include "media/platform.h"

#include <algorithm>

#include "media/recording/read_kinds.h"

namespace zensora {

// Checks are counted with or without a stream, because a recording names the quit by its check's
// number. The stream's answer overwrites the flag, so it can hold back a live request as well as
// raise one.
void Platform::ThrowIfQuit() {
    ++quitChecks_;
    if (stream_ != nullptr)
        quitRequested_ = stream_->QuitCheck(quitChecks_, quitRequested_);
    if (quitRequested_)
        throw QuitProgram{};
}

std::int64_t Platform::ReadNumber(ReadKind kind, std::int64_t live) {
    return stream_ != nullptr ? stream_->Number(group_, kind, live) : live;
}

void Platform::AfterPresent() {
    if (stream_ != nullptr)
        stream_->Presented();
    ThrowIfQuit();
}

void Platform::Present(const Surface& primary) {
    DoPresent(primary);
    AfterPresent();
}

void Platform::PresentStep(const Surface& primary) {
    DoPresentStep(primary);
    AfterPresent();
}

void Platform::ProcessMessages() {
    DoProcessMessages();
    if (stream_ != nullptr)
        stream_->Waited();
    ThrowIfQuit();
}

void Platform::Idle(int ms) {
    DoIdle(ms);
    if (stream_ != nullptr)
        stream_->Waited();
    ThrowIfQuit();
}

void Platform::NoteSoundLevels(const SoundLevels& levels) {
    if (stream_ != nullptr)
        stream_->NoteSoundLevels(levels);
}

int Platform::TestCooperativeLevel() {
    return static_cast<int>(ReadNumber(ReadKind::DisplayCheck, DoTestCooperativeLevel()));
}

std::int64_t Platform::TickCount() {
    return ReadNumber(ReadKind::Clock, DoTickCount());
}

int Platform::SecondsSinceMidnight() {
    // A leap second reads as 86400: the day's last second, as a recording holds it.
    const int live = std::clamp(DoSecondsSinceMidnight(), 0, static_cast<int>(kLastSecondOfDay));
    return static_cast<int>(ReadNumber(ReadKind::TimeOfDay, live));
}

char Platform::DecimalSeparator(char live) {
    return static_cast<char>(ReadNumber(ReadKind::DecimalSeparator, live));
}

std::uint16_t Platform::GetAsyncKeyState(int vk) {
    std::uint16_t state = DoGetAsyncKeyState(vk);
    if (stream_ != nullptr) {
        // A code that is no game key bypasses the stream, but still counts as a quit check below.
        if (const std::optional<GameKey> key = GameKeyFromVk(vk))
            state = stream_->Key(group_, *key, state);
    }
    ThrowIfQuit();
    return state;
}

Point Platform::GetCursorPos() {
    Point p = DoGetCursorPos();
    if (stream_ != nullptr)
        p = stream_->Pointer(group_, p);
    ThrowIfQuit();
    return p;
}

AudioDevice& Platform::Audio() {
    if (streamedAudio_)
        return *streamedAudio_;
    return DoAudio();
}

void Platform::SetReadStream(ReadStream* stream) {
    stream_ = stream;
    if (stream_ == nullptr)
        streamedAudio_.reset();
    else
        streamedAudio_.emplace(DoAudio(), static_cast<NumberReads&>(*this));
}

std::int64_t Platform::TraceTime() {
    return ReadNumber(ReadKind::TraceClock, DoTraceClock());
}

Platform::MusicReads::MusicReads(Platform& platform)
    : platform_(platform), previous_(platform.group_) {
    platform_.group_ = ReadGroup::Music;
}

// Restoring the saved group, not Game, lets these objects nest.
Platform::MusicReads::~MusicReads() {
    platform_.group_ = previous_;
}

}  // namespace zensora
