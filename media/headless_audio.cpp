/*
 * Plays no sound but answers as a device would: an effect is decoded only to learn whether it
 * loads, and music is just an end time on the clock passed in. Both need OpenMixer first. It opens
 * SDL's mixer at the first need and remembers the outcome, failure included, for the destructor to
 * undo.
 */
#include "media/headless_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <utility>

#include "media/music_file.h"

namespace zensora {

namespace {
constexpr double kUnknownDurationSeconds = 3.0;
}  // namespace

SimulatedAudio::SimulatedAudio(std::function<std::int64_t()> clock, bool hasDevice)
    : clock_(std::move(clock)), hasDevice_(hasDevice) {}

SimulatedAudio::~SimulatedAudio() {
    // After a failed open there is nothing to undo, as OpenMixer has already rolled back.
    if (!mixerOpen_.value_or(false))
        return;
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

bool SimulatedAudio::OpenMixer() {
    if (mixerOpen_)
        return *mixerOpen_;
    // Decoding needs an open mixer; the dummy driver discards what it mixes.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    mixerOpen_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (*mixerOpen_ && Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mixerOpen_ = false;
    }
    if (!*mixerOpen_)
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    return *mixerOpen_;
}

bool SimulatedAudio::LoadEffect(int number, std::span<const std::uint8_t> wav) {
    if (!hasDevice_ || number < 1 || number > 5 || wav.empty() || !OpenMixer())
        return false;
    SDL_RWops* source = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
    // The 1 makes the mixer close source, even when decoding fails.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(source, 1);
    if (!chunk)
        return false;
    Mix_FreeChunk(chunk);
    return true;
}

void SimulatedAudio::PlayMusic(const std::string& path) {
    // Reset first, so a file that cannot be played leaves silence and not the old end time.
    musicEndsAt_.reset();
    if (!hasDevice_ || !OpenMixer())
        return;
    const MusicPtr music = LoadMusicFile(path);
    if (!music)
        return;
    double seconds = Mix_MusicDuration(music.get());
    // An unknown length comes back negative: with -1 at clock 500 the music ends at 3500.
    if (!(seconds > 0))
        seconds = kUnknownDurationSeconds;
    musicEndsAt_ = clock_() + std::llround(seconds * 1000);
}

bool SimulatedAudio::MusicPlaying() {
    return musicEndsAt_ && clock_() < *musicEndsAt_;
}

}  // namespace zensora
