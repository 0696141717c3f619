#pragma once
// SDL_mixer, opened the first time sound or music needs it rather than when the program
// starts: with its decoders and theirs it is some thirty shared libraries, which took
// about a fifth of the time from exec to main, while the first picture needs none of them.
#include <SDL_mixer.h>

namespace zensora {

// The SDL_mixer functions the game uses.
struct MixerLibrary {
    decltype(&Mix_OpenAudio) OpenAudio;
    decltype(&Mix_OpenAudioDevice) OpenAudioDevice;
    decltype(&Mix_CloseAudio) CloseAudio;
    decltype(&Mix_AllocateChannels) AllocateChannels;
    decltype(&Mix_SetPostMix) SetPostMix;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW;
    decltype(&Mix_FreeChunk) FreeChunk;
    decltype(&Mix_LoadMUS_RW) LoadMUS_RW;
    decltype(&Mix_FreeMusic) FreeMusic;
    decltype(&Mix_MusicDuration) MusicDuration;
    decltype(&Mix_PlayMusic) PlayMusic;
    decltype(&Mix_HaltMusic) HaltMusic;
    decltype(&Mix_PlayingMusic) PlayingMusic;
    decltype(&Mix_VolumeMusic) VolumeMusic;
};

// SDL_mixer's functions, opened on the first call from any thread and kept until the
// program ends; null when it cannot be opened (SDL_GetError then says why).
const MixerLibrary* Mixer();

}  // namespace zensora
