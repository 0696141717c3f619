#include "media/codecs/png_writing.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

namespace zensora {

namespace {

// Screenshots are read back by tools, not shipped: the fastest deflate and no row
// filters, about 10 ms for a 640 x 480 picture.
constexpr int kCompressionLevel = 1;
constexpr std::size_t kMessageSize = 200;

struct ErrorText {
    char text[kMessageSize] = "the PNG file could not be written";
};

// libpng reports an error by never returning: the message is kept, then the write
// jumps back to its setjmp in WriteImage. Nothing here needs unwinding.
[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
    auto* error = static_cast<ErrorText*>(png_get_error_ptr(png));
    std::snprintf(error->text, sizeof error->text, "%s", message);
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

struct WriteStruct {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~WriteStruct() { png_destroy_write_struct(&png, &info); }
};

// The C part of the write: only plain data lives between setjmp and the libpng calls.
bool WriteImage(png_structp png, png_infop info, std::FILE* file, png_uint_32 width,
                png_uint_32 height, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, kCompressionLevel);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    // The pixels are 0x00RRGGBB words, in memory B, G, R and an unused byte.
    png_set_bgr(png);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

Result<void> WritePng(const Surface& picture, const std::string& path) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"),
                                                               std::fclose);
    if (!file)
        return Error{"cannot create " + path};
    return WritePng(picture, file.get(), path);
}

Result<void> WritePng(const Surface& picture, std::FILE* file, const std::string& name) {
    ErrorText error;
    WriteStruct write;
    write.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
    if (write.png != nullptr)
        write.info = png_create_info_struct(write.png);
    if (write.info == nullptr)
        return Error{"out of memory for the PNG writer"};
    std::vector<png_bytep> rows(static_cast<std::size_t>(picture.Height()));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        // libpng only reads the rows it is given.
        rows[y] = reinterpret_cast<png_bytep>(
            const_cast<std::uint32_t*>(picture.Pixels() + y * picture.Width()));
    }
    if (!WriteImage(write.png, write.info, file, static_cast<png_uint_32>(picture.Width()),
                    static_cast<png_uint_32>(picture.Height()), rows.data()))
        return Error{error.text};
    if (std::fflush(file) != 0 || std::ferror(file) != 0)
        return Error{"cannot write " + name};
    return Success();
}

}  // namespace zensora
