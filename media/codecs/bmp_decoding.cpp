/*
 * Decodes a BMP with SDL and scales it to the wanted size in a single pass over the target pixels.
 * An 8-bit picture is looked up in a colour table, while any other is first converted to 32 bits
 * per pixel. Both ways end in the same scaling loop and differ only in the function that reads a
 * source pixel.
 */
#include "media/codecs/bmp_decoding.h"

#include <SDL.h>

#include <array>
#include <vector>

#include "media/codecs/sdl_handles.h"

namespace zensora {

namespace {

constexpr int kPaletteSize = 256;

// For each target coordinate, the source coordinate of the nearest pixel.
std::vector<int> NearestIndices(int sourceSize, int targetSize) {
    std::vector<int> indices(static_cast<size_t>(targetSize));
    // Rounds down: 4 source pixels spread over 6 targets give 0, 0, 1, 2, 2, 3. The last index
    // stays below the source size, and the wider product cannot overflow an int.
    for (int t = 0; t < targetSize; ++t)
        indices[static_cast<size_t>(t)] =
            static_cast<int>(static_cast<long long>(t) * sourceSize / targetSize);
    return indices;
}

// Copies `image` into a new surface of the given size, picking the nearest pixel;
// `pixelAt(row, x)` reads source pixel x of a row as XRGB.
template <typename PixelAt>
Surface Scaled(const SDL_Surface& image, int width, int height, Surface reuse, PixelAt pixelAt) {
    Surface target = Surface::InMemoryOf(std::move(reuse), width, height);
    std::uint32_t* out = target.MutablePixels();
    const std::vector<int> columns = NearestIndices(image.w, width);
    const std::vector<int> rows = NearestIndices(image.h, height);
    const auto* base = static_cast<const std::uint8_t*>(image.pixels);
    for (int y = 0; y < height; ++y) {
        // Rows are found by pitch, not width, because SDL may pad the end of each row.
        const std::uint8_t* row = base + static_cast<std::ptrdiff_t>(rows[y]) * image.pitch;
        for (int x = 0; x < width; ++x) *out++ = pixelAt(row, columns[static_cast<size_t>(x)]);
    }
    return target;
}

// An 8-bit picture goes through its palette directly: no converted copy is made.
std::optional<Surface> FromPalette(const SDL_Surface& image, int width, int height,
                                   Surface& reuse) {
    const SDL_Palette* palette = image.format->palette;
    if (image.format->BytesPerPixel != 1 || palette == nullptr)
        return std::nullopt;
    // One entry for every value a byte can have, so no pixel reads outside the table; indices
    // beyond a shorter palette come out black.
    std::array<std::uint32_t, kPaletteSize> colors{};
    for (int i = 0; i < palette->ncolors && i < kPaletteSize; ++i) {
        const SDL_Color& c = palette->colors[i];
        // Red 0x12, green 0x34 and blue 0x56 become 0x123456, with the top byte zero.
        colors[static_cast<size_t>(i)] = (std::uint32_t{c.r} << 16) | (c.g << 8) | c.b;
    }
    return Scaled(image, width, height, std::move(reuse),
                  [&colors](const std::uint8_t* row, int x) { return colors[row[x]]; });
}

}  // namespace

Result<Surface> DecodeBmp(std::span<const std::uint8_t> bytes, int width, int height,
                          Surface reuse) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL close the reader itself, also when loading fails.
    const SdlSurfacePtr decoded(SDL_LoadBMP_RW(rw, 1));
    if (!decoded)
        return Error{SDL_GetError()};
    // `reuse` goes in by reference and is moved from only once the palette way is certain, so it
    // still has its memory for the conversion below.
    if (std::optional<Surface> picture = FromPalette(*decoded, width, height, reuse))
        return std::move(*picture);
    const SdlSurfacePtr converted(
        SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_XRGB8888, 0));
    if (!converted)
        return Error{SDL_GetError()};
    return Scaled(*converted, width, height, std::move(reuse), [](const std::uint8_t* row, int x) {
        // The top byte of XRGB carries no defined value; clearing it gives the same form as the
        // palette way.
        return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
    });
}

}  // namespace zensora
