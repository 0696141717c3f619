#pragma once
// One owner type per SDL handle that the decoders and the backend create. The handle
// types are only declared here, so owners can be members without SDL's headers.
#include <memory>

struct SDL_Surface;
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct Mix_Chunk;

namespace zensora {

struct SdlSurfaceDeleter {
    void operator()(SDL_Surface* surface) const;
};
using SdlSurfacePtr = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;

struct SdlWindowDeleter {
    void operator()(SDL_Window* window) const;
};
using SdlWindowPtr = std::unique_ptr<SDL_Window, SdlWindowDeleter>;

struct SdlRendererDeleter {
    void operator()(SDL_Renderer* renderer) const;
};
using SdlRendererPtr = std::unique_ptr<SDL_Renderer, SdlRendererDeleter>;

struct SdlTextureDeleter {
    void operator()(SDL_Texture* texture) const;
};
using SdlTexturePtr = std::unique_ptr<SDL_Texture, SdlTextureDeleter>;

struct MixChunkDeleter {
    void operator()(Mix_Chunk* chunk) const;
};
using MixChunkPtr = std::unique_ptr<Mix_Chunk, MixChunkDeleter>;

}  // namespace zensora
