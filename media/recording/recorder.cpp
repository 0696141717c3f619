#include "media/recording/recorder.h"

#include <algorithm>

#include "base/monotonic_clock.h"

namespace zensora {

namespace {

// What a crash loses at most while the game waits without showing a picture.
constexpr std::int64_t kHandOverMs = 100;
// What a crash loses at most of a run of pictures: half of the wait's, so that a killed
// game's recording reaches within 100 ms of the kill even with a frame and a late
// scheduler on top.
constexpr std::int64_t kRunAtPictureMs = 50;
// Room always kept for the last line (`end` or `stopped size-limit`).
constexpr std::size_t kLastLineRoom = 64;
// A run's line is closed before it grows near the line limit.
constexpr std::size_t kRunValuesLimit = 2048;

LineClock ClockFromNow() {
    const std::int64_t start = MonotonicMilliseconds();
    return [start] { return MonotonicMilliseconds() - start; };
}

// A read can stand for an earlier one in a run when both have the same tag (group, kind
// and key) and answer (none for an answer that varies from pass to pass). 0 is no read.
std::uint32_t TagOf(const RecordedRead& read) {
    constexpr unsigned kIsRead = 1U << 24;
    return kIsRead | static_cast<unsigned>(read.group) << 16 |
           static_cast<unsigned>(read.kind) << 8 | static_cast<unsigned>(read.key);
}

std::int64_t AnswerOf(const RecordedRead& read) {
    return Row(read.kind).varies ? 0 : read.value;
}

std::size_t Slot(std::int64_t index) {
    return static_cast<std::size_t>(index % kMaxRunPeriod);
}

}  // namespace

Recorder::Recorder(LineOutput& out, const GameSettings& settings, LineClock clock,
                   std::size_t byteLimit)
    : out_(out), clock_(clock ? std::move(clock) : ClockFromNow()), byteLimit_(byteLimit) {
    lastTime_ = std::max<std::int64_t>(0, clock_());
    lines_ = RecordingHeader(settings, lastTime_);
    HandOver(false);
}

std::int64_t Recorder::Now() {
    lastTime_ = std::max(lastTime_, clock_());
    return lastTime_;
}

std::int64_t Recorder::Number(ReadGroup group, ReadKind kind, std::int64_t live) {
    RecordedRead read;
    read.group = group;
    read.kind = kind;
    read.value = live;
    Add(read);
    return live;
}

std::uint16_t Recorder::Key(ReadGroup group, GameKey key, std::uint16_t live) {
    RecordedRead read;
    read.group = group;
    read.kind = ReadKind::Key;
    read.key = key;
    read.value = live;
    Add(read);
    return live;
}

Point Recorder::Pointer(ReadGroup group, Point live) {
    RecordedRead read;
    read.group = group;
    read.kind = ReadKind::Pointer;
    read.point = live;
    Add(read);
    return live;
}

bool Recorder::QuitCheck(std::int64_t check, bool live) {
    if (live && !quitWritten_ && !stopped_) {
        quitWritten_ = true;
        CloseRun();
        lines_ += QuitCheckLine(Now(), check);
        lastRunPeriod_ = 0;
    }
    return live;
}

void Recorder::NoteSoundLevels(const SoundLevels& levels) {
    if (stopped_)
        return;
    CloseRun();
    lines_ += SoundLevelsLine(Now(), levels);
    lastRunPeriod_ = 0;
}

void Recorder::Presented() {
    HandOver(run_.period != 0 && Now() - run_.time >= kRunAtPictureMs);
}

void Recorder::Waited() {
    if (Now() - lastHandOver_ >= kHandOverMs)
        HandOver(true);
}

void Recorder::Finish() {
    if (stopped_)
        return;
    CloseRun();
    lines_ += EndLine(Now());
    HandOver(false, true);
}

void Recorder::Add(const RecordedRead& read) {
    if (stopped_)
        return;
    UpdateMatches(read);
    if (run_.period == 0 || matches_[static_cast<std::size_t>(run_.period)] == 0) {
        CloseRun();
        run_.period = BestPeriod();
        run_.time = Now();
    }
    if (run_.period != 0) {
        AddToRun(read);
    } else {
        AppendReadLine(lines_, Now(), read);
        lastRunPeriod_ = 0;
    }
    if (Row(read.kind).clock)
        LastClock(read) = read.value;
    if (read.kind == ReadKind::Pointer)
        lastPoint_[static_cast<std::size_t>(read.group)] = read.point;
    // Each read twice, so that the latest kMaxRunPeriod lie side by side.
    const std::size_t slot = Slot(reads_);
    tags_[slot] = tags_[slot + kMaxRunPeriod] = TagOf(read);
    answers_[slot] = answers_[slot + kMaxRunPeriod] = AnswerOf(read);
    ++reads_;
}

void Recorder::UpdateMatches(const RecordedRead& read) {
    const std::uint32_t tag = TagOf(read);
    const std::int64_t answer = AnswerOf(read);
    const std::size_t newest = Slot(reads_) + kMaxRunPeriod;  // where this read goes
    for (std::size_t period = 1; period <= kMaxRunPeriod; ++period) {
        const bool repeats = tags_[newest - period] == tag && answers_[newest - period] == answer;
        matches_[period] = repeats ? matches_[period] + 1 : 0;
    }
}

// The distance whose reads have repeated longest up to this one; 0 when none repeated for
// this read and the one before it (a single repeated read is no shorter as a run).
int Recorder::BestPeriod() const {
    constexpr int kRunStart = 2;
    int best = 0;
    int bestMatches = kRunStart - 1;
    for (int period = 1; period <= kMaxRunPeriod; ++period) {
        const int matches = matches_[static_cast<std::size_t>(period)];
        if (matches > bestMatches) {
            best = period;
            bestMatches = matches;
        }
    }
    return best;
}

void Recorder::AddToRun(const RecordedRead& read) {
    ++run_.count;
    const ReadKindRow& row = Row(read.kind);
    if (!row.varies)
        return;
    run_.values += ' ';
    if (row.clock) {
        const std::int64_t step = read.value - LastClock(read);
        run_.values += '+';
        AppendNumber(run_.values, step);
        run_.plain = run_.plain && step == 0;
    } else if (read.point == lastPoint_[static_cast<std::size_t>(read.group)]) {
        run_.values += '.';
    } else {
        AppendNumber(run_.values, read.point.x);
        run_.values += ',';
        AppendNumber(run_.values, read.point.y);
        run_.plain = false;
    }
    if (run_.values.size() > kRunValuesLimit)
        CloseRun();
}

void Recorder::CloseRun() {
    if (run_.period != 0 && run_.count > 0) {
        // Right after a run of the same reads, the line only says how many more.
        AppendRunLine(lines_, run_.time, run_.period == lastRunPeriod_ ? 0 : run_.period,
                      run_.count, run_.plain ? std::string_view{} : std::string_view{run_.values});
        lastRunPeriod_ = run_.period;
    }
    run_.period = 0;
    run_.count = 0;
    run_.values.clear();
    run_.plain = true;
}

// Passes the complete lines on; at the size cap, the lines that still fit and the line
// that says the recording stopped there, and nothing from then on.
void Recorder::HandOver(bool closeRun, bool last) {
    if (closeRun)
        CloseRun();
    if (lines_.empty())
        return;
    lastHandOver_ = Now();
    if (written_ + lines_.size() + (last ? 0 : kLastLineRoom) > byteLimit_) {
        const std::size_t room =
            byteLimit_ > written_ + kLastLineRoom ? byteLimit_ - written_ - kLastLineRoom : 0;
        const std::size_t fits = room == 0 ? std::string::npos : lines_.rfind('\n', room - 1);
        lines_.resize(fits == std::string::npos ? 0 : fits + 1);
        lines_ += SizeLimitLine(lastTime_);
        stopped_ = true;
        run_ = Run{};
    }
    out_.Write(lines_);
    written_ += lines_.size();
    lines_.clear();
}

std::int64_t& Recorder::LastClock(const RecordedRead& read) {
    return lastClock_[static_cast<std::size_t>(read.group)][static_cast<std::size_t>(read.kind)];
}

}  // namespace zensora
