/*
 * Turns the reads passing through it into lines stamped with a time that only clock reads advance;
 * other reads take the time of the last clock reading. The constructor writes the header, so
 * Finish must come last, after the final read.
 */
#include "media/recorder.h"

#include <algorithm>

#include "media/input_recording.h"

namespace zensora {

Recorder::Recorder(LineOutput& out, const GameSettings& settings) : out_(out) {
    out_.Write(RecordingHeader(settings));
}

std::int64_t Recorder::Number(ReadGroup group, ReadKind kind, std::int64_t live) {
    if (kind == ReadKind::Clock) {
        if (!clockSeen_) {
            clockSeen_ = true;
            firstClock_ = live;
        }
        // Counted from the first reading and never back: readings 5000, 5016 and 5010 give times
        // 0, 16 and 16, while the line keeps the live value.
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
    // Only the first check that sees the request is written, since a recording holds one.
    if (live && !quitWritten_) {
        quitWritten_ = true;
        out_.Write(QuitCheckLine(time_, check));
    }
    return live;
}

void Recorder::Write(const RecordedRead& read) {
    line_.clear();
    AppendRecordedLine(line_, read);
    out_.Write(line_);
}

void Recorder::Finish() {
    out_.Write(EndLine(time_));
}

}  // namespace zensora
