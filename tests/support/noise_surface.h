#pragma once
// A picture with detail everywhere, for tests and benchmarks in which no copy or compare
// may take a short cut over plain areas.
#include <cstdint>

#include "media/drawing/surface.h"

namespace zensora::testing {

inline Surface NoiseSurface(int width, int height, std::uint32_t seed) {
    Surface surface(width, height);
    std::uint32_t* pixels = surface.MutablePixels();
    for (int i = 0; i < width * height; ++i) {
        seed = seed * 1664525u + 1013904223u;
        pixels[i] = seed >> 8;
    }
    return surface;
}

}  // namespace zensora::testing
