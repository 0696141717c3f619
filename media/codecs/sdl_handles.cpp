#include "media/codecs/sdl_handles.h"

#include <SDL.h>

#include "media/codecs/mixer_library.h"

namespace zensora {

void SdlSurfaceDeleter::operator()(SDL_Surface* surface) const {
    SDL_FreeSurface(surface);
}

void SdlWindowDeleter::operator()(SDL_Window* window) const {
    SDL_DestroyWindow(window);
}

void SdlRendererDeleter::operator()(SDL_Renderer* renderer) const {
    SDL_DestroyRenderer(renderer);
}

void SdlTextureDeleter::operator()(SDL_Texture* texture) const {
    SDL_DestroyTexture(texture);
}

void MixChunkDeleter::operator()(Mix_Chunk* chunk) const {
    // A chunk was made by the mixer, so it is open.
    Mixer()->FreeChunk(chunk);
}

}  // namespace zensora
