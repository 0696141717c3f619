#include "media/codecs/decoding_mixer.h"

#include <SDL.h>
#include <unistd.h>

#include "media/codecs/mixer_library.h"
#include "media/codecs/mpeg_frames.h"
#include "media/codecs/music_file.h"
#include "media/codecs/sdl_handles.h"

namespace zensora {

namespace {

// The game's output format, which waves are converted to.
constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
// Decoding does not depend on the buffer, but closing does: SDL's audio thread first
// plays out two buffers of nothing, which at 1024 frames held every run's exit up
// by some 50 ms.
constexpr int kBufferFrames = 256;

}  // namespace

DecodingMixer::~DecodingMixer() {
    if (!open_.value_or(false))
        return;
    Mixer()->CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

bool DecodingMixer::Open() {
    if (open_)
        return *open_;
    // Decoding needs an open mixer; the dummy driver discards what it mixes.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    open_ = Mixer() != nullptr && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (*open_ &&
        Mixer()->OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kBufferFrames) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        open_ = false;
    }
    if (!*open_)
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    return *open_;
}

bool DecodingMixer::DecodesWave(std::span<const std::uint8_t> wav) {
    if (wav.empty() || !Open())
        return false;
    SDL_RWops* source = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
    return MixChunkPtr(Mixer()->LoadWAV_RW(source, 1)) != nullptr;
}

std::optional<double> DecodingMixer::MusicSeconds(const std::string& path) {
    if (!Open())
        return std::nullopt;
    std::optional<OpenedMusic> opened = OpenMusicFile(path, &failed_);
    if (!opened)
        return std::nullopt;
    const FileStamp stamp = opened->stamp;
    const std::optional<double> framesSeconds = MpegFramesSeconds(
        [fd = opened->fd.get()](std::uint64_t offset, std::span<std::uint8_t> out) {
            return pread(fd, out.data(), out.size(), static_cast<off_t>(offset)) ==
                   static_cast<ssize_t>(out.size());
        },
        stamp.size);
    const std::optional<double> midiSeconds = MidiLength(*opened);
    const MusicPtr music =
        DecodeMusic(std::move(*opened), std::make_shared<std::atomic<bool>>(false));
    if (!music) {
        // Not decoded again until it changes, as the game's player does.
        failed_.Add(stamp);
        return std::nullopt;
    }
    // A MIDI file ends with its last event, as the game's player ends it.
    if (midiSeconds)
        return *midiSeconds;
    const double reported = Mixer()->MusicDuration(music.get());
    // An MP3 plays only as long as its frames go on, whatever the decoder estimates.
    if (framesSeconds && reported > *framesSeconds)
        return *framesSeconds;
    return reported;
}

}  // namespace zensora
