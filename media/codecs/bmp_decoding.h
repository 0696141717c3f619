#pragma once
// Turns the game's embedded BMP files into surfaces.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "media/surface.h"

namespace zensora {

struct DecodedPicture {
    std::optional<Surface> picture;  // empty when the bytes are no readable BMP
    std::string error;               // why, when it is empty
};

// Decodes a BMP and scales it to width x height (nearest pixel), as XRGB, into the
// memory of `reuse` where it has some (see Surface::InMemoryOf).
DecodedPicture DecodeBmp(std::span<const std::uint8_t> bytes, int width, int height,
                         Surface reuse = {});

}  // namespace zensora
