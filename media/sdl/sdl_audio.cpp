#include "media/sdl/sdl_audio.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "base/result.h"
#include "media/codecs/mixer_library.h"
#include "media/sdl/sound_levels.h"

namespace zensora {

namespace {

constexpr int kFrequency = 44100;
// 512 frames at 44.1 kHz: 11.6 ms per buffer.
constexpr int kBufferFrames = 512;
constexpr int kEffectChannels = 100;
constexpr int kEffectCount = 5;

// Sends standard error to /dev/null while it lives: ALSA prints every failure to find
// a device there by itself, and "sound is off" is all the player needs to read.
class QuietStderr {
  public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0)
            dup2(null, STDERR_FILENO);
        if (null >= 0)
            close(null);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ < 0)
            return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }

  private:
    int saved_ = -1;
};

constexpr int kChannels = 2;
constexpr int kFullPercent = 100;

// SDL_mixer's post-mix hook: the effects go on top of the mixed music.
void MixEffects(void* mix, Uint8* stream, int bytes) {
    auto* samples = reinterpret_cast<std::int16_t*>(stream);
    static_cast<EffectMix*>(mix)->MixInto(
        std::span(samples, static_cast<std::size_t>(bytes) / sizeof(std::int16_t)));
}

// Opens the mixer in exactly 16-bit stereo at kFrequency, which the effects' own mix
// works in, or says why it cannot be had.
Result<const MixerLibrary*> OpenMixer() {
    const QuietStderr quiet;
    const MixerLibrary* mixer = Mixer();
    if (mixer == nullptr)
        return Error{SDL_GetError()};
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return Error{SDL_GetError()};
    if (mixer->OpenAudioDevice(kFrequency, AUDIO_S16SYS, kChannels, kBufferFrames, nullptr, 0) !=
        0) {
        Error why{SDL_GetError()};
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return why;
    }
    mixer->AllocateChannels(0);
    return mixer;
}

}  // namespace

SdlAudio::~SdlAudio() {
    if (!IsOpen())
        return;
    HaltMusic();
    loader_.reset();
    mixer_->SetPostMix(nullptr, nullptr);
    effects_ = {};
    mixer_->CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::Open() {
    if (opened_)
        return *opened_;
    const Result<const MixerLibrary*> mixer = OpenMixer();
    opened_ = static_cast<bool>(mixer);
    if (!mixer) {
        std::fprintf(stderr, "zensora: no sound device, sound is off (%s)\n",
                     mixer.GetError().message.c_str());
        return false;
    }
    mixer_ = mixer.Value();
    loader_ = std::make_unique<MusicLoader>();
    effectMix_ = std::make_unique<EffectMix>(kEffectChannels, kChannels);
    mixer_->SetPostMix(MixEffects, effectMix_.get());
    ApplyVolumes();
    return true;
}

std::span<const std::int16_t> SdlAudio::Samples(const Mix_Chunk& chunk) {
    return std::span(reinterpret_cast<const std::int16_t*>(chunk.abuf),
                     chunk.alen / sizeof(std::int16_t));
}

void SdlAudio::SetVolumes(int musicPercent, int effectsPercent) {
    musicVolume_ = std::clamp(musicPercent, 0, kFullPercent);
    effectsVolume_ = std::clamp(effectsPercent, 0, kFullPercent);
    if (IsOpen())
        ApplyVolumes();
}

void SdlAudio::SetMuted(bool muted) {
    muted_ = muted;
    if (IsOpen())
        ApplyVolumes();
}

// The music is turned down in the effects' mix, where the gain is exact at every level;
// SDL_mixer's own music volume has only 128 steps.
void SdlAudio::ApplyVolumes() {
    effectMix_->SetGain(muted_ ? 0.0f : GainOfLevel(effectsVolume_));
    effectMix_->SetMusicGain(muted_ ? 0.0f : GainOfLevel(musicVolume_));
    mixer_->VolumeMusic(MIX_MAX_VOLUME);
}

bool SdlAudio::LoadEffect(int number, std::span<const std::uint8_t> wav) {
    if (!IsOpen() || number < 1 || number > kEffectCount)
        return false;
    Effect& effect = effects_[number];
    // The same sound again (every game loads the same five): keep the chunk, so that
    // copies still sounding from the previous game are not cut.
    if (effect.chunk && std::ranges::equal(effect.wav, wav))
        return true;
    if (effect.chunk)
        effectMix_->Stop(Samples(*effect.chunk));
    effect = {};
    if (wav.empty())
        return false;
    SDL_RWops* source = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
    effect.chunk.reset(mixer_->LoadWAV_RW(source, 1));
    if (!effect.chunk)
        return false;
    effect.wav.assign(wav.begin(), wav.end());
    return true;
}

void SdlAudio::PlayEffect(int channel, int number) {
    if (!IsOpen() || number < 1 || number > kEffectCount)
        return;
    if (channel < 0 || channel >= kEffectChannels)
        return;
    const Mix_Chunk* chunk = effects_[number].chunk.get();
    if (chunk)
        effectMix_->Start(channel, Samples(*chunk));
}

// Opens and sniffs the file here, which is cheap, so that whatever cannot be music
// fails at once; only the decoding goes to the loader thread.
void SdlAudio::PlayMusic(const std::string& path) {
    // A track that has played its length may still sound the release of its last notes:
    // that goes on until the next one starts.
    if (PlayedItsLength())
        StopReading();
    else
        HaltMusic();
    if (!IsOpen())
        return;
    std::optional<OpenedMusic> opened = OpenMusicFile(path, &failedMusic_);
    if (!opened)
        return;
    musicFile_ = opened->stamp;
    musicCancel_ = std::make_shared<std::atomic<bool>>(false);
    musicTicket_ = loader_->Request(std::move(*opened), musicCancel_);
    musicLoading_ = true;
}

bool SdlAudio::MusicPlaying() {
    if (musicLoading_)
        return StartLoadedMusic();
    return music_ && mixer_->PlayingMusic() != 0 && !PlayedItsLength();
}

bool SdlAudio::PlayedItsLength() const {
    return music_ && musicEndFrame_ && effectMix_->FramesMixed() >= *musicEndFrame_;
}

// Starts the requested track once the loader has it; true while it loads or plays.
bool SdlAudio::StartLoadedMusic() {
    std::optional<LoadedMusic> loaded = loader_->Take(musicTicket_);
    if (!loaded)
        return true;
    musicLoading_ = false;
    musicEndFrame_.reset();
    music_ = std::move(loaded->music);
    // A file that failed is not tried again until it changes: some fail only after
    // seconds of work.
    if (!music_) {
        failedMusic_.Add(musicFile_);
        return false;
    }
    mixer_->VolumeMusic(MIX_MAX_VOLUME);
    if (mixer_->PlayMusic(music_.get(), 1) != 0) {
        failedMusic_.Add(musicFile_);
        music_.reset();
        return false;
    }
    if (loaded->seconds)
        musicEndFrame_ = effectMix_->FramesMixed() +
                         static_cast<std::uint64_t>(std::llround(*loaded->seconds * kFrequency));
    return true;
}

void SdlAudio::HaltMusic() {
    // A playing track stops reading first, so that the audio thread, which the halt waits
    // for, is never held up in its decoder.
    StopReading();
    musicEndFrame_.reset();
    if (!music_)
        return;
    mixer_->HaltMusic();
    music_.reset();
}

// A track still loading stops reading and is dropped when it arrives: its ticket is no
// longer asked for.
void SdlAudio::StopReading() {
    musicLoading_ = false;
    if (musicCancel_)
        musicCancel_->store(true);
    musicCancel_.reset();
}

}  // namespace zensora
