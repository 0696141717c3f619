#pragma once
// The programs' own icon for their windows: a square picture carried in the executable.
#include <cstdint>
#include <span>

namespace zensora {

struct IconPicture {
    int side = 0;                        // width and height in pixels
    std::span<const std::uint8_t> rgba;  // side * side pixels, R G B A, rows from the top
};

IconPicture WindowIcon();

}  // namespace zensora
