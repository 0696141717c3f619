/*
 * Writes pictures with WritePng and reads them back through SDL_image, so the encoder is checked
 * by a decoder that shares none of its own code. The second test covers the failing path, where
 * the Result has to carry a message and no file may appear.
 */
#include "media/codecs/png_writing.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "tests/support/audio_fixtures.h"

namespace zensora {
namespace {

// Every pixel comes back as written, whatever the width (rows of odd length) and the
// unused top byte of each pixel word.
TEST(PngWriting, EveryPixelReadsBackAsWritten) {
    const testing::TempFolder folder;
    for (const auto& [width, height] : {std::pair{640, 480}, std::pair{37, 5}, std::pair{1, 1}}) {
        Surface picture(width, height);
        std::uint32_t* pixels = picture.MutablePixels();
        std::uint32_t seed = 12345;
        for (int i = 0; i < width * height; ++i) {
            seed = seed * 1664525u + 1013904223u;
            pixels[i] = seed;  // the top byte is not part of the colour
        }
        // All three sizes use the same name, so the later, smaller pictures also have to replace a
        // longer file completely.
        const std::string path = folder / "shot.png";
        const Result<void> written = WritePng(picture, path);
        ASSERT_TRUE(written) << written.GetError().message;
        const std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> loaded(IMG_Load(path.c_str()),
                                                                          SDL_FreeSurface);
        ASSERT_TRUE(loaded) << IMG_GetError();
        // The loader chooses the surface format from the file, so the picture is converted to one
        // 32-bit word per pixel before comparing. Both owners release their surface even when an
        // assertion leaves the test early.
        const std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> rgb(
            SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_XRGB8888, 0), SDL_FreeSurface);
        ASSERT_EQ(rgb->w, width);
        ASSERT_EQ(rgb->h, height);
        int differing = 0;
        for (int y = 0; y < height; ++y) {
            // SDL rows lie pitch bytes apart, which can be more than four bytes per pixel times
            // the width; the step is therefore taken on a byte pointer.
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(rgb->pixels) + y * rgb->pitch);
            for (int x = 0; x < width; ++x)
                differing += (row[x] & 0xFFFFFF) != (picture.Pixel(x, y) & 0xFFFFFF);
        }
        EXPECT_EQ(differing, 0) << width << "x" << height;
    }
}

TEST(PngWriting, AFileThatCannotBeCreatedIsReportedAndNothingIsWritten) {
    const testing::TempFolder folder;
    // The parent folder is never created, which makes opening the file fail.
    const std::filesystem::path path = folder.path() / "no such folder" / "shot.png";
    const Result<void> written = WritePng(Surface(4, 4), path);
    ASSERT_FALSE(written);
    EXPECT_NE(written.GetError().message, "");
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace zensora
