#pragma once
// Reading a recording file for a replay, the simulator's and the game's window's alike, so
// that both refuse the same files with the same message before anything starts.
#include <string>

#include "base/result.h"
#include "media/input_recording.h"

namespace zensora {

// The recording at `path`, read whole and checked; the error names the file (and the line).
Result<Recording> ReadRecordingFile(const std::string& path);

}  // namespace zensora
