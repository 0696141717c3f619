/*
 * Splits a recording's reads into play's list and the music's, each with its own cursor, and
 * answers the game's reads from them. Play's list is strict: a read of another kind, or one past
 * the end, throws ReplayDiverged. The music's list gives way to live values at its first mismatch.
 * Trace-clock reads are exempt in play, since tracing may be on in just one of the two runs.
 * Finish belongs after the run, as it judges by where play's cursor stopped.
 */
#include "media/replay.h"

#include <utility>

namespace zensora {

namespace {

// Indexed by ReadKind's value, so the names must keep that enum's order.
constexpr std::string_view kReadNames[] = {
    "a clock",          "the time of day",     "a trace clock", "the display check",
    "the sound device", "whether music plays", "a key",         "the pointer"};

std::string_view NameOf(ReadKind kind) {
    return kReadNames[static_cast<std::size_t>(kind)];
}

}  // namespace

Replay::Replay(const Recording& recording, std::string fileName)
    : quitCheck_(recording.quitCheck), fileName_(std::move(fileName)) {
    for (const RecordedRead& read : recording.reads) {
        if (read.group == ReadGroup::Music) {
            music_.push_back(read);
        } else {
            game_.push_back(read);
        }
    }
}

std::string Replay::Where(std::size_t index) const {
    if (index < game_.size())
        return fileName_ + ":" + std::to_string(game_[index].line);
    return fileName_;
}

const RecordedRead& Replay::NextGameRead(ReadKind kind) {
    // With TraceClock, TraceClock, Key recorded next, a request for Key lands on the third.
    while (nextGame_ < game_.size() && game_[nextGame_].kind == ReadKind::TraceClock &&
           kind != ReadKind::TraceClock)
        ++nextGame_;
    if (nextGame_ == game_.size()) {
        throw ReplayDiverged{fileName_ + ": the game read " + std::string(NameOf(kind)) +
                             " after the recording's last read"};
    }
    const RecordedRead& read = game_[nextGame_];
    if (read.kind != kind) {
        throw ReplayDiverged{Where(nextGame_) + ": the game read " + std::string(NameOf(kind)) +
                             " where the recording has " + std::string(NameOf(read.kind))};
    }
    ++nextGame_;
    // Answers later trace-clock reads that have no recorded counterpart.
    lastTime_ = read.time;
    return read;
}

std::int64_t Replay::TraceTime(std::int64_t fallback) {
    if (nextGame_ < game_.size() && game_[nextGame_].kind == ReadKind::TraceClock)
        return NextGameRead(ReadKind::TraceClock).value;
    // Not traced when recorded: the time of the latest read answered.
    return nextGame_ > 0 ? lastTime_ : fallback;
}

std::int64_t Replay::Number(ReadGroup group, ReadKind kind, std::int64_t live) {
    if (group == ReadGroup::Music) {
        if (nextMusic_ < music_.size() && music_[nextMusic_].kind == kind)
            return music_[nextMusic_++].value;
        // With the cursor at the end, the test above fails for later music reads too, so the list
        // is never picked up again midway.
        nextMusic_ = music_.size();  // the music went its own way here: live from now on
        return kind == ReadKind::TraceClock ? lastTime_ : live;
    }
    if (kind == ReadKind::TraceClock)
        return TraceTime(live);
    return NextGameRead(kind).value;
}

std::uint16_t Replay::Key(ReadGroup group, GameKey key, std::uint16_t live) {
    if (group == ReadGroup::Music)
        return live;
    const RecordedRead& read = NextGameRead(ReadKind::Key);
    // NextGameRead has already moved the cursor on, so the message takes its line from the read
    // itself and not from Where(nextGame_).
    if (read.key != key) {
        throw ReplayDiverged{fileName_ + ":" + std::to_string(read.line) +
                             ": the game read the key " + std::string(Info(key).scriptName) +
                             " where the recording has " + std::string(Info(read.key).scriptName)};
    }
    return static_cast<std::uint16_t>(read.value);
}

Point Replay::Pointer(ReadGroup group, Point live) {
    if (group == ReadGroup::Music)
        return live;
    return NextGameRead(ReadKind::Pointer).point;
}

bool Replay::QuitCheck(std::int64_t check, bool live) {
    // With 40 recorded, checks below 40 return `live` and those from 40 on return true, even if
    // check 40 itself is never made.
    return live || (quitCheck_ && check >= *quitCheck_);
}

Result<void> Replay::Finish() const {
    // Trace-clock reads left over are no error; of the others, the first one is reported.
    for (std::size_t i = nextGame_; i < game_.size(); ++i) {
        if (game_[i].kind != ReadKind::TraceClock)
            return Error{Where(i) + ": the game ended before this read"};
    }
    return Success();
}

}  // namespace zensora
