#include "media/codecs/png_writing.h"

#include <SDL_image.h>

#include "media/codecs/sdl_handles.h"

namespace zensora {

std::string WritePng(const Surface& picture, const std::string& path) {
    // SDL only reads the pixels here; the surface does not own them.
    const SdlSurfacePtr image(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(picture.Pixels()), picture.Width(), picture.Height(), 32,
        picture.Width() * 4, SDL_PIXELFORMAT_XRGB8888));
    if (!image || IMG_SavePNG(image.get(), path.c_str()) != 0)
        return SDL_GetError();
    return {};
}

}  // namespace zensora
