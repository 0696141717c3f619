#include "media/codecs/png_writing.h"

#include <png.h>

#include <vector>

namespace zensora {

namespace {

constexpr int kRgbBytes = 3;

// 0x00RRGGBB pixels as the R, G, B bytes a PNG row holds.
std::vector<png_byte> PackedRgb(const Surface& picture) {
    const std::size_t count = static_cast<std::size_t>(picture.Width()) * picture.Height();
    std::vector<png_byte> rgb(count * kRgbBytes);
    const std::uint32_t* pixels = picture.Pixels();
    for (std::size_t i = 0; i < count; ++i) {
        rgb[kRgbBytes * i] = static_cast<png_byte>(pixels[i] >> 16);
        rgb[kRgbBytes * i + 1] = static_cast<png_byte>(pixels[i] >> 8);
        rgb[kRgbBytes * i + 2] = static_cast<png_byte>(pixels[i]);
    }
    return rgb;
}

}  // namespace

std::string WritePng(const Surface& picture, const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.Width());
    image.height = static_cast<png_uint_32>(picture.Height());
    image.format = PNG_FORMAT_RGB;
    // Screenshots are read back by tools, not shipped: speed over size.
    image.flags = PNG_IMAGE_FLAG_FAST;
    const std::vector<png_byte> rgb = PackedRgb(picture);
    if (png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) == 0)
        return image.message[0] != '\0' ? image.message : "the PNG file could not be written";
    return {};
}

}  // namespace zensora
