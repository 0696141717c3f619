#pragma once
// What DrawText needs from a font service: one line of text as glyph coverage.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "media/drawing/surface.h"

namespace zensora {

// One line of text as glyph coverage, 0 (pixel untouched) to 255 (fully covered).
// Its top-left corner is the top-left corner of the line box. It holds no colour:
// the colour is applied when the coverage is blended onto a surface.
struct TextCoverage {
    // A stretch of one row that is either fully covered (solid) or partly covered
    // throughout. Drawing walks these: it skips the space between the strokes, fills the
    // solid stretches and blends only the smoothed edges.
    struct Run {
        int row = 0;
        int begin = 0;
        int end = 0;  // just after the last pixel
        bool solid = false;
        bool operator==(const Run&) const = default;
    };

    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> alpha;  // width * height, row by row
    std::vector<Run> runs;            // row by row, left to right

    std::uint8_t At(int x, int y) const { return alpha[static_cast<std::size_t>(y) * width + x]; }
};

class TextRenderer {
  public:
    virtual ~TextRenderer() = default;
    // The coverage of one line of UTF-8 text in that font, sized in points at 96 dpi;
    // null when the text is empty or the font cannot be found or opened.
    virtual std::shared_ptr<const TextCoverage> Render(const FontSpec& font,
                                                       std::string_view utf8) = 0;
};

}  // namespace zensora
