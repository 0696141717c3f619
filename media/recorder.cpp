/*
 * Stamps each read with the recording's own time and writes it out before handing the live answer
 * back. The constructor writes the header and Finish the end line, so Finish belongs after the
 * last read.
 */
#include "media/recorder.h"

#include <algorithm>
#include <ostream>

#include "media/input_recording.h"

namespace zensora {

Recorder::Recorder(std::ostream& out, const GameSettings& settings) : out_(out) {
    out_ << RecordingHeader(settings);
}

std::int64_t Recorder::Number(ReadGroup group, ReadKind kind, std::int64_t live) {
    // Clock reads alone advance the time, counted from the first one and never backwards: clocks
    // 5000, 5016, 5010 stamp 0, 16, 16. The recorded value stays the raw clock.
    if (kind == ReadKind::Clock) {
        if (!clockSeen_) {
            clockSeen_ = true;
            firstClock_ = live;
        }
        time_ = std::max(time_, live - firstClock_);
    }
    RecordedRead read;
    read.time = time_;
    read.group = group;
    read.kind = kind;
    read.value = live;
    Write(read);
    return live;
}

std::uint16_t Recorder::Key(ReadGroup group, GameKey key, std::uint16_t live) {
    RecordedRead read;
    read.time = time_;
    read.group = group;
    read.kind = ReadKind::Key;
    read.key = key;
    read.value = live;
    Write(read);
    return live;
}

Point Recorder::Pointer(ReadGroup group, Point live) {
    RecordedRead read;
    read.time = time_;
    read.group = group;
    read.kind = ReadKind::Pointer;
    read.point = live;
    Write(read);
    return live;
}

bool Recorder::QuitCheck(std::int64_t check, bool live) {
    // One line is enough, because a replay treats every check from that number on as a quit.
    if (live && !quitWritten_) {
        quitWritten_ = true;
        out_ << QuitCheckLine(time_, check);
    }
    return live;
}

void Recorder::Write(const RecordedRead& read) {
    line_.clear();
    AppendRecordedLine(line_, read);
    out_.write(line_.data(), static_cast<std::streamsize>(line_.size()));
}

Result<void> Recorder::Finish() {
    out_ << EndLine(time_);
    out_.flush();
    // A stream's failure state persists, so this single test also covers the earlier writes.
    if (!out_)
        return Error{"the recording could not be written whole"};
    return Success();
}

}  // namespace zensora
