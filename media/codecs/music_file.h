#pragma once
// Opens a music file for SDL_mixer by its content, safely: only regular files, never
// blocking on a FIFO or device, and no large file of unknown content handed to the
// module decoders, which would read it whole into memory.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

// SDL_mixer's music handle, named here without its header.
struct _Mix_Music;

namespace zensora {

enum class MusicContent {
    Streamed,    // a format SDL_mixer decodes as it plays (WAV, AIFF, Ogg, FLAC, MP3)
    ReadWhole,   // MIDI or anything else: the decoder reads the whole file
    Unplayable,  // read whole, but too large to be music
};

// Files that are read whole are taken up to this size.
inline constexpr std::uint64_t kReadWholeLimit = 16u << 20;
// How many leading bytes ClassifyMusicFile looks at.
inline constexpr std::size_t kMusicHeaderBytes = 12;

// Judges a file by its first bytes (fewer when the file is shorter) and its size.
MusicContent ClassifyMusicFile(std::span<const std::uint8_t> head, std::uint64_t fileSize);

struct MixMusicDeleter {
    void operator()(_Mix_Music* music) const;
};
using MusicPtr = std::unique_ptr<_Mix_Music, MixMusicDeleter>;

// The music at `path`, ready to play on the open mixer; null when it cannot be played.
MusicPtr LoadMusicFile(const std::string& path);

}  // namespace zensora
