#pragma once
// How long a standard MIDI file plays. SDL_mixer cannot tell, and its synthesizer reports
// a track as playing until the last of its voices has died away, which after the last
// note can take seconds of near silence. The file's own events give its length: the
// time of its last event, by the tempo changes on the way.
#include <cstdint>
#include <optional>
#include <span>

#include "media/codecs/sound_header.h"

namespace zensora {

// The seconds from the start of a MIDI file (format 0 or 1, timed in parts of a quarter
// note) to its last event; nothing when it is no such file or is damaged.
std::optional<double> MidiSeconds(std::span<const std::uint8_t> file);
// The same for a file of `fileSize` bytes read through `read`, which is read whole when
// it starts like a MIDI file and is no larger than `largest`.
std::optional<double> MidiFileSeconds(const ReadAt& read, std::uint64_t fileSize,
                                      std::uint64_t largest);

}  // namespace zensora
