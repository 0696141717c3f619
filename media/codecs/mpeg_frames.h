#pragma once
// How long an MPEG audio file (MP3) really plays. SDL_mixer reports a length worked out
// from the file's size and first frame's bit rate, so an MP3 with zeros appended (as a
// half-downloaded one looks) claims hours; its decoder gives up at the zeros. Walking
// the frames from the start, to the first thing that is not a frame, gives what plays.
#include <cstdint>
#include <optional>

#include "media/codecs/sound_header.h"

namespace zensora {

// The seconds that the frames at the start of the file play (after an ID3v2 tag);
// nothing when it does not start with a frame.
std::optional<double> MpegFramesSeconds(const ReadAt& read, std::uint64_t fileSize);

}  // namespace zensora
