#pragma once
// The font service that draws the game's texts: finds font files through fontconfig, opens each
// font once and keeps it, and keeps the coverage of recently drawn lines, because the
// screens redraw the same few short texts on every pass.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "media/drawing/surface.h"
#include "media/drawing/text_renderer.h"

namespace zensora {

// Finds the file of a font as the game names it; nothing when there is none.
using FontResolver = std::function<std::optional<std::string>(const FontSpec&)>;

// The file fontconfig picks for the font's family and weight ("Arial" -> Liberation
// Sans, "Times New Roman" -> Liberation Serif). "MS Sans Serif" is taken as Liberation
// Sans, which fontconfig would replace by the wider DejaVu Sans.
std::optional<std::string> ResolveFontFile(const FontSpec& font);

class Fonts final : public TextRenderer {
  public:
    // How many rendered lines are kept; older ones are dropped first.
    static constexpr std::size_t kCachedLines = 64;

    explicit Fonts(FontResolver resolver = ResolveFontFile);
    ~Fonts() override;
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // The coverage of one line of UTF-8 text in that font, sized in points at 96 dpi;
    // null when the text is empty or the font cannot be found or opened.
    std::shared_ptr<const TextCoverage> Render(const FontSpec& font,
                                               std::string_view utf8) override;
    // Whether the font can be found and opened (it is kept open for drawing).
    bool Available(const FontSpec& font);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zensora
