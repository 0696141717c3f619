#pragma once
// The font service behind DrawText: finds font files through fontconfig, opens each
// font once and keeps it, and keeps the coverage of recently drawn lines, because the
// screens redraw the same few short texts on every pass.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "media/surface.h"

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

// Finds the file of a font as the game names it; nothing when there is none.
using FontResolver = std::function<std::optional<std::string>(const FontSpec&)>;

// The file fontconfig picks for the font's family and weight ("Arial" -> Liberation
// Sans, "Times New Roman" -> Liberation Serif). "MS Sans Serif" is taken as Liberation
// Sans, which fontconfig would replace by the wider DejaVu Sans.
std::optional<std::string> ResolveFontFile(const FontSpec& font);

class Fonts {
  public:
    // How many rendered lines are kept; older ones are dropped first.
    static constexpr std::size_t kCachedLines = 64;

    explicit Fonts(FontResolver resolver = ResolveFontFile);
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // The coverage of one line of UTF-8 text in that font, sized in points at 96 dpi;
    // null when the text is empty or the font cannot be found or opened.
    std::shared_ptr<const TextCoverage> Render(const FontSpec& font, std::string_view utf8);

    // The instance every surface draws its text with.
    static Fonts& Shared();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zensora
