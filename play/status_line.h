#pragma once
// The status line across the top of the play view: a grey band with the pencil icon, the
// pencils left and the year's average. Its texts are laid out only when what they show
// changes; in between the band is copied from the last one drawn, which is the same
// picture, since the band covers everything under it.
#include <optional>
#include <string>

#include "media/drawing/surface.h"

namespace zensora {

class StatusLine {
  public:
    // Draws the band onto the play buffer in the given font and the buffer's fore colour.
    void Draw(Surface& buffer, const Surface& pencil, const FontSpec& font, int pencilsLeft,
              const std::string& averageText);

  private:
    // Everything the band's pixels depend on.
    struct Content {
        std::string pencils;
        std::string average;
        PackedColor color = 0;
        FontSpec font;
        bool operator==(const Content&) const = default;
    };

    void Compose(Surface& buffer, const Surface& pencil, const Content& content) const;
    // Whether both texts stay inside the band: otherwise they blend into what lies under
    // it, which changes from frame to frame, and the band cannot be kept.
    static bool TextsInsideBand(const Surface& buffer, const Content& content);

    std::optional<Content> kept_;  // what band_ shows, when it may be copied
    Surface band_;
};

}  // namespace zensora
