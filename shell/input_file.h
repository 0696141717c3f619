#pragma once
// Input files a program is handed on its command line (scripts, recordings): read whole,
// carefully, and checked before anything starts.
#include <cstddef>
#include <string>
#include <vector>

#include "base/result.h"
#include "media/game_settings.h"
#include "media/recording/input_recording.h"

namespace zensora {

// The whole file at `path`, which must be a regular file no larger than `limit` (never
// blocking on a FIFO nor reading a device without end); `what` names it in messages,
// `cannotOpen` is the message when it is no file that can be read.
Result<std::string> ReadInputFile(const std::string& path, std::size_t limit,
                                  const std::string& what, const std::string& cannotOpen);

// A recording read whole and checked (the first pass), ready for a Replay.
struct LoadedRecording {
    std::string text;
    RecordingSummary summary;
};
Result<LoadedRecording> LoadRecording(const std::string& path);

// The recorded font files this machine has; each one it has not goes into `missing`, and
// the one fontconfig finds here is used for it.
std::vector<FontFile> FontFilesHere(const std::vector<FontFile>& recorded,
                                    std::vector<FontFile>& missing);

}  // namespace zensora
