#pragma once
// Opens a music file for SDL_mixer by its content, safely: only regular files, never
// blocking on a FIFO or device, text and damaged headers passed over before any decoder
// sees them, no large file of unknown content handed to the module decoders (which would
// read it whole into memory), and every read through a cancellable reader with a budget.
#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "fileio/regular_file.h"
#include "media/codecs/budgeted_reader.h"

// SDL_mixer's music handle, named here without its header.
struct _Mix_Music;

namespace zensora {

enum class MusicContent {
    Streamed,    // a format SDL_mixer decodes as it plays (WAV, AIFF, Ogg, FLAC, MP3)
    ReadWhole,   // MIDI or anything else: the decoder reads the whole file
    Unplayable,  // text, empty, or read whole but too large to be music
};

// The formats the game plays, as the README and the manual page name them
// (tools/check_docs.py holds them to this list), and how each is taken.
struct MusicFormat {
    std::string_view name;
    MusicContent content;
};
inline constexpr std::array kMusicFormats{
    MusicFormat{"WAV", MusicContent::Streamed},        MusicFormat{"AIFF", MusicContent::Streamed},
    MusicFormat{"Ogg Vorbis", MusicContent::Streamed}, MusicFormat{"FLAC", MusicContent::Streamed},
    MusicFormat{"MP3", MusicContent::Streamed},        MusicFormat{"MIDI", MusicContent::ReadWhole},
    MusicFormat{"MOD", MusicContent::ReadWhole},       MusicFormat{"S3M", MusicContent::ReadWhole},
    MusicFormat{"XM", MusicContent::ReadWhole},        MusicFormat{"IT", MusicContent::ReadWhole},
};

// Files that are read whole are taken up to this size.
inline constexpr std::uint64_t kReadWholeLimit = 16u << 20;
// How many leading bytes ClassifyMusicFile is given at most.
inline constexpr std::size_t kMusicHeaderBytes = 4096;
// What the decoder may read while it opens a file: far more than any opener needs.
inline constexpr std::uint64_t kOpenReadBudget = 32u << 20;
// What it may read while the track plays: the file this many times over, and a little.
inline constexpr std::uint64_t kPlayReadFactor = 3;
inline constexpr std::uint64_t kPlayReadSlack = 1u << 20;

// Judges a file by its first bytes (fewer when the file is shorter) and its size.
MusicContent ClassifyMusicFile(std::span<const std::uint8_t> head, std::uint64_t fileSize);

struct MixMusicDeleter {
    void operator()(_Mix_Music* music) const;
};
using MusicPtr = std::unique_ptr<_Mix_Music, MixMusicDeleter>;

// Which file, as it was when it was opened: a changed file is another file.
struct FileStamp {
    std::string path;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

// The files that could not be played, until they change.
class FailedMusicFiles {
  public:
    bool Contains(const FileStamp& file) const;
    void Add(const FileStamp& file);

  private:
    // A bound far above any music folder; when reached the memory starts afresh.
    static constexpr std::size_t kMaxFiles = 100000;
    std::map<std::string, FileStamp> files_;
};

// A music file opened and judged, not yet decoded.
struct OpenedMusic {
    UniqueFd fd;
    FileStamp stamp;
    MusicContent content = MusicContent::Unplayable;
    // The most its sound can take, as far as its header tells; its size otherwise.
    std::uint64_t soundBytes = 0;
    // How much of the file the decoder is shown: all of it, but for an AIFF only its form
    // (AiffFormBytes).
    std::uint64_t shownBytes = 0;
};

// What a FLAC file's sound can take at most, by its stream header (the size of its
// samples uncompressed, twice, and room for pictures); nothing when the head does not
// tell.
std::optional<std::uint64_t> FlacSoundBytes(std::span<const std::uint8_t> head);

// Opens `path` and judges it by its first bytes: nothing when it cannot be music or
// cannot be opened, or it is one of `failed` unchanged. Cheap: a few system calls and
// one read of at most kMusicHeaderBytes.
std::optional<OpenedMusic> OpenMusicFile(const std::string& path,
                                         const FailedMusicFiles* failed = nullptr);
// Decodes an opened file on the open mixer; null when it cannot be played or reading
// was cancelled through `cancel`, which also stops reading while it plays.
MusicPtr DecodeMusic(OpenedMusic music, CancelFlag cancel);

// How long the file plays where its decoder cannot tell: a MIDI file's length by its
// events (see midi_length.h); nothing for other files. Reads the file.
std::optional<double> MidiLength(const OpenedMusic& music);

// The music at `path`, ready to play on the open mixer; null when it cannot be played.
MusicPtr LoadMusicFile(const std::string& path);

}  // namespace zensora
