/*
 * Answers the game's reads by walking one recording's text with two cursors: one serves play and
 * skips the music's reads, the other serves the music and skips play's. Each side holds at most
 * one peeked read; answering copies the value out and empties the slot, so that the next call
 * moves on. A mismatch in play's reads throws, trace clocks aside, while one in the music's turns
 * the music over to live answers. Finish comes last, as it uses up what play left unread.
 */
#include "media/recording/replay.h"

#include <utility>

#include "media/recording/read_kinds.h"

namespace zensora {

// The cursors are built from the members, as the parameters have been moved from by then; text_
// and fileName_ must therefore stay declared before them.
Replay::Replay(std::string text, const RecordingSummary& summary, std::string fileName)
    : text_(std::move(text)),
      fileName_(std::move(fileName)),
      summary_(summary),
      game_(text_, fileName_),
      music_(text_, fileName_) {}

// Repeated calls return the same read until nextGame_ is reset. Sound level changes are reported
// as the cursor passes them, so a mere peek can call the observer.
const Replay::Peeked* Replay::PeekGame() {
    while (!nextGame_ && !gameDone_) {
        switch (game_.Next()) {
            case RecordingCursor::Step::Read:
                if (game_.Read().group == ReadGroup::Game)
                    nextGame_ = Peeked{game_.Read(), game_.Time(), game_.Line()};
                break;
            case RecordingCursor::Step::SoundLevels:
                if (observer_ != nullptr)
                    observer_->SoundLevelsChanged(game_.Time(), game_.Levels());
                break;
            case RecordingCursor::Step::End:
                gameDone_ = true;
                break;
            case RecordingCursor::Step::Failed:
                // Checked before the run began: only a file changed since then gets here.
                throw ReplayDiverged{game_.Error()};
        }
    }
    return nextGame_ ? &*nextGame_ : nullptr;
}

void Replay::ThrowPastTheEnd(ReadKind kind) const {
    if (const std::optional<std::string> unfinished = Unfinished())
        throw ReplayEnded{*unfinished};
    throw ReplayDiverged{fileName_ + ": the game read " + std::string(Row(kind).name) +
                         " after the recording's last read"};
}

// The result refers into nextGame_ and is not yet used up: the caller copies what it needs, then
// resets the slot, or the next read would get the same answer.
const Replay::Peeked& Replay::NextGameRead(ReadKind kind) {
    // With trace-clock, trace-clock, key ahead, a request for a key drops both clocks and answers
    // with the key.
    while (PeekGame() != nullptr && nextGame_->read.kind == ReadKind::TraceClock &&
           kind != ReadKind::TraceClock)
        nextGame_.reset();
    if (PeekGame() == nullptr)
        ThrowPastTheEnd(kind);
    const Peeked& next = *nextGame_;
    if (next.read.kind != kind) {
        throw ReplayDiverged{fileName_ + ":" + std::to_string(next.line) + ": the game read " +
                             std::string(Row(kind).name) + " where the recording has " +
                             std::string(Row(next.read.kind).name)};
    }
    lastTime_ = next.time;
    answered_ = true;
    return next;
}

// Unlike other reads, a trace clock the recording lacks here is no divergence: the read ahead
// stays in place. After an answer from a line at 1200, the result is 1200.
std::int64_t Replay::TraceTime(std::int64_t fallback) {
    const Peeked* next = PeekGame();
    if (next != nullptr && next->read.kind == ReadKind::TraceClock) {
        const std::int64_t value = NextGameRead(ReadKind::TraceClock).read.value;
        nextGame_.reset();
        return value;
    }
    // Past the end of a session that stopped: whether this happened then is not known.
    if (next == nullptr && summary_.end != RecordingEnd::Finished)
        ThrowPastTheEnd(ReadKind::TraceClock);
    // Not traced when recorded: the time of the latest read answered.
    return answered_ ? lastTime_ : fallback;
}

// Sound levels are passed over silently, since play's cursor reports them, and a failed step just
// ends the music's list.
const RecordedRead* Replay::PeekMusic() {
    while (!nextMusic_ && !musicDone_) {
        const RecordingCursor::Step step = music_.Next();
        if (step == RecordingCursor::Step::Read && music_.Read().group == ReadGroup::Music)
            nextMusic_ = music_.Read();
        musicDone_ = step == RecordingCursor::Step::End || step == RecordingCursor::Step::Failed;
    }
    return nextMusic_ ? &*nextMusic_ : nullptr;
}

std::int64_t Replay::MusicNumber(ReadKind kind, std::int64_t live) {
    if (const RecordedRead* next = PeekMusic(); next != nullptr && next->kind == kind) {
        const std::int64_t value = next->value;
        nextMusic_.reset();
        return value;
    }
    // The music went its own way here: live from now on.
    musicDone_ = true;
    // PeekMusic hands out a held read even when musicDone_ is set, so it must go too.
    nextMusic_.reset();
    return kind == ReadKind::TraceClock ? lastTime_ : live;
}

// A version 1 recording answers the decimal separator with '.', its neutral value, and uses up no
// read.
std::int64_t Replay::Number(ReadGroup group, ReadKind kind, std::int64_t live) {
    // A recording made before this read existed: nothing changed.
    if (Row(kind).firstVersion > summary_.head.version)
        return Row(kind).neutral;
    if (group == ReadGroup::Music)
        return MusicNumber(kind, live);
    if (kind == ReadKind::TraceClock)
        return TraceTime(live);
    const std::int64_t value = NextGameRead(kind).read.value;
    nextGame_.reset();
    return value;
}

std::uint16_t Replay::Key(ReadGroup group, GameKey key, std::uint16_t live) {
    if (group == ReadGroup::Music)
        return live;
    const Peeked& next = NextGameRead(ReadKind::Key);
    if (next.read.key != key) {
        throw ReplayDiverged{fileName_ + ":" + std::to_string(next.line) +
                             ": the game read the key " + std::string(Info(key).scriptName) +
                             " where the recording has " +
                             std::string(Info(next.read.key).scriptName)};
    }
    const auto state = static_cast<std::uint16_t>(next.read.value);
    nextGame_.reset();
    return state;
}

Point Replay::Pointer(ReadGroup group, Point live) {
    if (group == ReadGroup::Music)
        return live;
    const Point point = NextGameRead(ReadKind::Pointer).read.point;
    nextGame_.reset();
    return point;
}

// With a recorded quit at check 40, checks 1 to 39 give the live answer and 40 onwards give true.
bool Replay::QuitCheck(std::int64_t check, bool live) {
    return live || (summary_.quitCheck && check >= *summary_.quitCheck);
}

// Left-over trace clocks are no error, and the music's unread answers are not looked at.
Result<void> Replay::Finish() {
    while (const Peeked* next = PeekGame()) {
        if (next->read.kind != ReadKind::TraceClock)
            return Error{fileName_ + ":" + std::to_string(next->line) +
                         ": the game ended before this read"};
        nextGame_.reset();
    }
    return Success();
}

std::optional<std::string> Replay::Unfinished() const {
    if (summary_.end == RecordingEnd::Finished)
        return std::nullopt;
    std::string message = fileName_ + ":" + std::to_string(summary_.lastReadLine) +
                          ": the session stopped here without finishing";
    if (summary_.end == RecordingEnd::Signal)
        message += " (signal " + summary_.signal + ")";
    if (summary_.end == RecordingEnd::SizeLimit)
        message += " (size limit)";
    return message;
}

}  // namespace zensora
