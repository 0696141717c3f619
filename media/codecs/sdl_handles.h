#pragma once
// One owner type per SDL handle that the decoders and the backend create.
#include <SDL.h>

#include <memory>

namespace zensora {

struct SdlSurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SdlSurfacePtr = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;

}  // namespace zensora
