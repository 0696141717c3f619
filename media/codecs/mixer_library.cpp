/*
 * Loads SDL_mixer by name at run time and collects the addresses of its functions in one table.
 * The table is all or nothing: if the library or a single function is missing, callers get null.
 * The outcome of the first call is kept, failure included, so a failed load is not tried again.
 */
#include "media/codecs/mixer_library.h"

#include <SDL.h>

#include <optional>

namespace zensora {

namespace {

// The run-time name of the SDL_mixer 2 the game is built against.
constexpr char kMixerFile[] = "libSDL2_mixer-2.0.so.0";

// The function type is deduced from the table's field, so the cast fits that field; the compiler
// cannot check that the name given as a string belongs to it.
template <typename Function>
bool Resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(SDL_LoadFunction(library, name));
    return function != nullptr;
}

std::optional<MixerLibrary> OpenMixer() {
    // Never unloaded: its threads and callbacks may run until the program ends.
    void* library = SDL_LoadObject(kMixerFile);
    if (library == nullptr)
        return std::nullopt;
    MixerLibrary mixer{};
    // The chain stops at the first function that is missing, so SDL's error text is about that
    // one.
    const bool complete = Resolve(library, "Mix_OpenAudio", mixer.OpenAudio) &&
                          Resolve(library, "Mix_OpenAudioDevice", mixer.OpenAudioDevice) &&
                          Resolve(library, "Mix_CloseAudio", mixer.CloseAudio) &&
                          Resolve(library, "Mix_AllocateChannels", mixer.AllocateChannels) &&
                          Resolve(library, "Mix_SetPostMix", mixer.SetPostMix) &&
                          Resolve(library, "Mix_LoadWAV_RW", mixer.LoadWAV_RW) &&
                          Resolve(library, "Mix_FreeChunk", mixer.FreeChunk) &&
                          Resolve(library, "Mix_LoadMUS_RW", mixer.LoadMUS_RW) &&
                          Resolve(library, "Mix_FreeMusic", mixer.FreeMusic) &&
                          Resolve(library, "Mix_MusicDuration", mixer.MusicDuration) &&
                          Resolve(library, "Mix_PlayMusic", mixer.PlayMusic) &&
                          Resolve(library, "Mix_HaltMusic", mixer.HaltMusic) &&
                          Resolve(library, "Mix_PlayingMusic", mixer.PlayingMusic) &&
                          Resolve(library, "Mix_VolumeMusic", mixer.VolumeMusic);
    // No table with an empty entry gets out, so callers need to test only the table pointer.
    if (!complete)
        return std::nullopt;
    return mixer;
}

}  // namespace

// The static's initialisation runs once even when several threads call at the same time; the
// others wait for it. The pointer refers to that static object, so callers must not free it.
const MixerLibrary* Mixer() {
    // Opened once, then only read.
    static const std::optional<MixerLibrary> mixer = OpenMixer();
    return mixer ? &*mixer : nullptr;
}

}  // namespace zensora
