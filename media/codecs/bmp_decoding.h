#pragma once
// Turns the game's embedded BMP files into surfaces.
#include <cstdint>
#include <span>

#include "base/result.h"
#include "media/drawing/surface.h"

namespace zensora {

// Decodes a BMP and scales it to width x height (nearest pixel), as XRGB, into the
// memory of `reuse` where it has some (see Surface::InMemoryOf); an error when the bytes
// are no readable BMP.
Result<Surface> DecodeBmp(std::span<const std::uint8_t> bytes, int width, int height,
                          Surface reuse = {});

}  // namespace zensora
