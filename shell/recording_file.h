#pragma once
// Reading a recording file for a replay, the simulator's and the game window's alike, so
// that both refuse the same files with the same message before anything starts.
#include <string>

#include "base/result.h"
#include "media/input_recording.h"

namespace zensora {

// A recording's text with what its first pass found in it.
struct RecordingFile {
    std::string text;
    RecordingSummary summary;
};

// The recording at `path`, read whole (a regular file within the size cap) and checked
// line by line; the error names the file, and the line where there is one.
Result<RecordingFile> ReadRecordingFile(const std::string& path);

}  // namespace zensora
