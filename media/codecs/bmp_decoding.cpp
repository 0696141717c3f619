#include "media/codecs/bmp_decoding.h"

#include <SDL.h>

#include "media/codecs/sdl_handles.h"

namespace zensora {

namespace {

// Copies `image` into a new surface of the given size, picking the nearest pixel.
Surface Scaled(const SDL_Surface& image, int width, int height) {
    Surface target(width, height);
    std::uint32_t* out = target.MutablePixels();
    const auto* base = static_cast<const std::uint8_t*>(image.pixels);
    for (int y = 0; y < height; ++y) {
        const int sy = static_cast<int>(static_cast<long long>(y) * image.h / height);
        const auto* row = reinterpret_cast<const std::uint32_t*>(base + sy * image.pitch);
        for (int x = 0; x < width; ++x) {
            const int sx = static_cast<int>(static_cast<long long>(x) * image.w / width);
            out[static_cast<size_t>(y) * width + x] = row[sx] & 0xFFFFFF;
        }
    }
    return target;
}

}  // namespace

DecodedPicture DecodeBmp(std::span<const std::uint8_t> bytes, int width, int height) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    const SdlSurfacePtr decoded(SDL_LoadBMP_RW(rw, 1));
    if (!decoded)
        return {std::nullopt, SDL_GetError()};
    const SdlSurfacePtr converted(
        SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_XRGB8888, 0));
    if (!converted)
        return {std::nullopt, SDL_GetError()};
    return {Scaled(*converted, width, height), {}};
}

}  // namespace zensora
