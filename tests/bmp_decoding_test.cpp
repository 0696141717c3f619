/*
 * Compares DecodeBmp, which decodes straight to a wanted size, with a plain reference that lets
 * SDL convert the whole picture and then picks each pixel by the nearest-pixel formula. The inputs
 * are pictures from the resources and a 24-bit BMP built in memory, each at its own size, shrunk
 * or stretched. Bytes that are no BMP must give an error with a message.
 */
#include "media/codecs/bmp_decoding.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/codecs/sdl_handles.h"
#include "resources/resources.h"

namespace zensora {
namespace {

// The picture by its definition: converted to XRGB by SDL whole, then pixel (x, y) of
// the target is source pixel (x * w / width, y * h / height).
std::vector<std::uint32_t> Reference(std::span<const std::uint8_t> bytes, int width, int height) {
    // The final 1 makes SDL close the stream after loading, so only the surface is left to free.
    const SdlSurfacePtr loaded(
        SDL_LoadBMP_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1));
    const SdlSurfacePtr image(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_XRGB8888, 0));
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < height; ++y) {
        // pitch counts bytes and may include padding, so the row is found with a byte pointer
        // before the cast to 32-bit pixels.
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(image->pixels) +
                                                   (y * image->h / height) * image->pitch);
        // Integer division drops the fraction: shrinking 20 columns to 5 picks 0, 4, 8, 12 and 16.
        // The mask clears the top byte, which holds no colour in XRGB.
        for (int x = 0; x < width; ++x) pixels.push_back(row[x * image->w / width] & 0xFFFFFF);
    }
    return pixels;
}

// A 24-bit BMP, which has no palette, made by SDL from a gradient.
std::vector<std::uint8_t> TrueColourBmp() {
    // 13 pixels make 39 bytes a row, which a BMP pads to 40, so a decoder that overlooked the
    // padding would shift every further row.
    const SdlSurfacePtr picture(
        SDL_CreateRGBSurfaceWithFormat(0, 13, 7, 24, SDL_PIXELFORMAT_BGR24));
    auto* bytes = static_cast<std::uint8_t*>(picture->pixels);
    for (int y = 0; y < 7; ++y) {
        // Values above 255 wrap: the largest, 38 * 6 + 6 * 31 = 414, is stored as 158.
        for (int x = 0; x < 13 * 3; ++x)
            bytes[y * picture->pitch + x] = static_cast<std::uint8_t>(x * 6 + y * 31);
    }
    std::vector<std::uint8_t> file(4096);
    SDL_RWops* out = SDL_RWFromMem(file.data(), static_cast<int>(file.size()));
    // The 0 keeps the stream open, because its position is read next as the length of the file.
    SDL_SaveBMP_RW(picture.get(), out, 0);
    file.resize(static_cast<size_t>(SDL_RWtell(out)));
    SDL_RWclose(out);
    return file;
}

TEST(BmpDecoding, EveryPictureMatchesConvertingWholeThenPickingTheNearestPixel) {
    struct Case {
        std::string resource;
        int width, height;
    };
    const Case cases[] = {
        {"R01", 640, 480}, {"R04", 640, 530}, {"R06", 5, 25},  // shrunk from 20 x 100
        {"R05", 30, 40},                                       // shrunk from 64 x 77
        {"R11", 50, 70},   {"R26", 50, 70},   {"R03", 32, 32}, {"R08", 101, 33},  // stretched
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resource + " at " + std::to_string(c.width) + "x" +
                     std::to_string(c.height));
        const Result<Surface> decoded = DecodeBmp(FindResource(c.resource), c.width, c.height);
        ASSERT_TRUE(decoded) << decoded.GetError().message;
        const Surface& picture = decoded.Value();
        const std::vector<std::uint32_t> shown(picture.Pixels(),
                                               picture.Pixels() + c.width * c.height);
        EXPECT_EQ(shown, Reference(FindResource(c.resource), c.width, c.height));
    }
    const std::vector<std::uint8_t> trueColour = TrueColourBmp();
    // One size is the picture's own, one shrinks it and one stretches it, none of the changes by a
    // whole factor.
    for (const auto& [width, height] : {std::pair{13, 7}, std::pair{5, 3}, std::pair{29, 11}}) {
        const Result<Surface> decoded = DecodeBmp(trueColour, width, height);
        ASSERT_TRUE(decoded) << decoded.GetError().message;
        const std::vector<std::uint32_t> shown(decoded.Value().Pixels(),
                                               decoded.Value().Pixels() + width * height);
        EXPECT_EQ(shown, Reference(trueColour, width, height)) << width << "x" << height;
    }
}

// The text is shorter than a BMP header and does not begin with the letters BM, so loading has to
// fail.
TEST(BmpDecoding, BytesThatAreNoBmpGiveAReasonAndNoPicture) {
    const std::vector<std::uint8_t> text{'n', 'o', ' ', 'b', 'm', 'p'};
    const Result<Surface> decoded = DecodeBmp(text, 4, 4);
    ASSERT_FALSE(decoded);
    EXPECT_FALSE(decoded.GetError().message.empty());
}

}  // namespace
}  // namespace zensora
