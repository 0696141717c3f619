#pragma once
// SDL_mixer, opened the first time sound or music needs it rather than when the program
// starts: with the decoders only it brings it is 14 of the game's 78 shared libraries,
// about 10 ms before main, while the first picture needs none of them.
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
