#include "media/codecs/music_file.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "fileio/regular_file.h"
#include "media/codecs/budgeted_reader.h"
#include "media/codecs/midi_length.h"
#include "media/codecs/mixer_library.h"
#include "media/codecs/sound_header.h"

namespace zensora {

namespace {

bool StartsWith(std::span<const std::uint8_t> head, std::size_t offset, const char* magic) {
    const std::size_t length = std::strlen(magic);
    return head.size() >= offset + length && std::memcmp(head.data() + offset, magic, length) == 0;
}

bool IsWave(std::span<const std::uint8_t> head) {
    return StartsWith(head, 0, "RIFF") && StartsWith(head, 8, "WAVE");
}

bool IsAiff(std::span<const std::uint8_t> head) {
    return StartsWith(head, 0, "FORM");
}

// The same signatures by which SDL_mixer picks a streaming decoder.
bool IsStreamedFormat(std::span<const std::uint8_t> head) {
    if (IsWave(head) || IsAiff(head))
        return true;
    if (StartsWith(head, 0, "OggS") || StartsWith(head, 0, "fLaC"))
        return true;
    if (StartsWith(head, 0, "ID3"))
        return true;
    // An MPEG audio layer III frame: sync bits, then layer bits 01.
    return head.size() >= 2 && head[0] == 0xFF && (head[1] & 0xE6) == 0xE2;
}

// Control characters that text never holds; every music format has some in its header
// (lengths, counts, padding).
bool IsBinaryByte(std::uint8_t byte) {
    constexpr std::uint8_t kTab = 0x09, kCarriageReturn = 0x0D, kEscape = 0x1B, kSpace = 0x20;
    if (byte >= kSpace || byte == kEscape)
        return false;
    return byte < kTab || byte > kCarriageReturn;
}

bool LooksLikeText(std::span<const std::uint8_t> head) {
    return std::none_of(head.begin(), head.end(), IsBinaryByte);
}

std::int64_t ModifiedNs(const struct stat& info) {
    constexpr std::int64_t kNsPerSecond = 1'000'000'000;
    return static_cast<std::int64_t>(info.st_mtim.tv_sec) * kNsPerSecond + info.st_mtim.tv_nsec;
}

ReadAt ReaderOf(int fd) {
    return [fd](std::uint64_t offset, std::span<std::uint8_t> out) {
        const ssize_t got = pread(fd, out.data(), out.size(), static_cast<off_t>(offset));
        return got == static_cast<ssize_t>(out.size());
    };
}

bool HeaderIsSound(const ReadAt& read, std::span<const std::uint8_t> head, std::uint64_t size) {
    if (IsWave(head))
        return WaveHeaderIsSound(read, size);
    if (IsAiff(head))
        return AiffHeaderIsSound(read, size);
    return true;
}

// Room for the metadata blocks of a FLAC file (tags, cover pictures).
constexpr std::uint64_t kFlacMetadataAllowance = 16u << 20;

}  // namespace

std::optional<std::uint64_t> FlacSoundBytes(std::span<const std::uint8_t> head) {
    // "fLaC", a block header whose type is STREAMINFO (0), then the 34-byte block.
    constexpr std::size_t kInfo = 8, kInfoBytes = 34;
    if (!StartsWith(head, 0, "fLaC") || head.size() < kInfo + kInfoBytes || (head[4] & 0x7F) != 0)
        return std::nullopt;
    std::uint64_t packed = 0;  // rate (20 bits), channels - 1 (3), bits - 1 (5), samples (36)
    for (std::size_t i = kInfo + 10; i < kInfo + 18; ++i) packed = packed << 8 | head[i];
    const std::uint64_t samples = packed & ((std::uint64_t{1} << 36) - 1);
    const std::uint64_t bits = (packed >> 36 & 0x1F) + 1;
    const std::uint64_t channels = (packed >> 41 & 0x7) + 1;
    if (samples == 0)
        return std::nullopt;  // not known
    const std::uint64_t raw = samples * channels * ((bits + 7) / 8);
    return 2 * raw + kFlacMetadataAllowance;
}

void MixMusicDeleter::operator()(_Mix_Music* music) const {
    // Music was made by the mixer, so it is open.
    Mixer()->FreeMusic(music);
}

MusicContent ClassifyMusicFile(std::span<const std::uint8_t> head, std::uint64_t fileSize) {
    if (fileSize == 0)
        return MusicContent::Unplayable;
    if (IsStreamedFormat(head))
        return MusicContent::Streamed;
    if (LooksLikeText(head) || fileSize > kReadWholeLimit)
        return MusicContent::Unplayable;
    return MusicContent::ReadWhole;
}

bool FailedMusicFiles::Contains(const FileStamp& file) const {
    const auto found = files_.find(file.path);
    return found != files_.end() && found->second == file;
}

void FailedMusicFiles::Add(const FileStamp& file) {
    if (files_.size() >= kMaxFiles)
        files_.clear();
    files_.insert_or_assign(file.path, file);
}

std::optional<OpenedMusic> OpenMusicFile(const std::string& path, const FailedMusicFiles* failed) {
    OpenedFile opened = OpenRegularFile(path);
    if (opened.state != Opening::Opened)
        return std::nullopt;
    UniqueFd& fd = opened.fd;
    const struct stat& info = opened.info;
    if (failed &&
        failed->Contains({path, static_cast<std::uint64_t>(info.st_size), ModifiedNs(info)}))
        return std::nullopt;

    std::array<std::uint8_t, kMusicHeaderBytes> head{};
    const ssize_t got = pread(fd.get(), head.data(), head.size(), 0);
    if (got <= 0)
        return std::nullopt;
    const auto size = static_cast<std::uint64_t>(info.st_size);
    const std::span headBytes(head.data(), static_cast<std::size_t>(got));
    const MusicContent content = ClassifyMusicFile(headBytes, size);
    const ReadAt read = ReaderOf(fd.get());
    if (content == MusicContent::Unplayable || !HeaderIsSound(read, headBytes, size))
        return std::nullopt;
    const std::uint64_t soundBytes = std::min(size, FlacSoundBytes(headBytes).value_or(size));
    const std::uint64_t shownBytes = IsAiff(headBytes) ? AiffFormBytes(read, size) : size;
    return OpenedMusic{
        std::move(fd), {path, size, ModifiedNs(info)}, content, soundBytes, shownBytes};
}

MusicPtr DecodeMusic(OpenedMusic music, CancelFlag cancel) {
    const MixerLibrary* mixer = Mixer();
    if (mixer == nullptr)
        return nullptr;
    const std::uint64_t soundBytes = music.soundBytes;
    const auto budget = std::make_shared<std::atomic<std::uint64_t>>(kOpenReadBudget);
    SDL_RWops* source =
        OpenBudgetedReader(std::move(music.fd), music.shownBytes, budget, std::move(cancel));
    if (!source)
        return nullptr;
    MusicPtr decoded(mixer->LoadMUS_RW(source, 1));
    // Owned by the music from here on; it may now read its sound through a few times.
    // A FLAC file with gigabytes of zeros after its sound is cut off after the sound:
    // the decoder would scan them all in the audio callback, which holds the mixer's
    // lock, so the game thread's every look at the music would wait for it.
    if (decoded)
        budget->fetch_add(kPlayReadFactor * soundBytes + kPlayReadSlack);
    return decoded;
}

std::optional<double> MidiLength(const OpenedMusic& music) {
    return MidiFileSeconds(ReaderOf(music.fd.get()), music.shownBytes, kReadWholeLimit);
}

MusicPtr LoadMusicFile(const std::string& path) {
    std::optional<OpenedMusic> opened = OpenMusicFile(path);
    if (!opened)
        return nullptr;
    return DecodeMusic(std::move(*opened), std::make_shared<std::atomic<bool>>(false));
}

}  // namespace zensora
