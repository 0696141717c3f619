#pragma once
#include <cstdint>

namespace zensora {

// A rectangle in pixels: left and top inside, right and bottom just outside.
// An all-zero rectangle given to a blit or fill stands for the whole surface.
struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    bool IsZero() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    std::int32_t Width() const { return right - left; }
    std::int32_t Height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
};

// The design's own helper, kept under its name: a rectangle from x, y, width and height.
inline Rect MakeRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    return Rect{x, y, x + width, y + height};
}

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const Point&) const = default;
};

}  // namespace zensora
