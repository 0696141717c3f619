#pragma once
// Reading a recording file for a replay, the simulator's and the game window's alike, so
// that both refuse the same files with the same message before anything starts.
#include <string>
#include <vector>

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

// The recorded font files that this machine has, and for each one it has not (the local
// one is used instead) a line that says so.
struct FontsHere {
    std::vector<FontFile> here;
    std::vector<std::string> notes;  // "PATH: the recorded font file … is not here; …"
};
FontsHere RecordedFontsHere(const std::vector<FontFile>& recorded, const std::string& path);

}  // namespace zensora
