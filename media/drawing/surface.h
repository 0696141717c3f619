#pragma once
// A software picture in 32-bit XRGB (masks 0xFF0000, 0xFF00, 0xFF) with the drawing
// state that the game sets on it: colours, line width, font, colour key.
// Every operation clips to the source and destination: nothing outside a surface
// is ever read or written, and what lies inside is drawn exactly as unclipped.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/color.h"
#include "media/drawing/change_log.h"
#include "media/drawing/rect.h"

namespace zensora {

class TextRenderer;
struct TextCoverage;

inline constexpr std::uint32_t DDBLTFAST_SRCCOLORKEY = 1;
inline constexpr std::uint32_t DDBLTFAST_WAIT = 16;

struct PixelFormat {
    std::uint32_t redMask = 0xFF0000;
    std::uint32_t greenMask = 0x00FF00;
    std::uint32_t blueMask = 0x0000FF;
};

struct SurfaceDesc {
    int width = 0;
    int height = 0;
    PixelFormat format;
};

// A font as the game asks for it; the name is resolved through fontconfig
// ("Arial" -> Liberation Sans). Size in points at 96 dpi.
struct FontSpec {
    std::string name = "Arial";
    int size = 10;
    bool bold = false;
    bool operator==(const FontSpec&) const = default;
};

// The font of the menu screens and of the boxes drawn over the screen (messages, pause).
inline const FontSpec kMenuFont{"Arial", 20, true};
// The font of the status line in play.
inline const FontSpec kStatusLineFont{"Times New Roman", 20, true};

// A state of one surface's pixels, to ask it later what changed since.
struct PixelMark {
    PixelIdentity::Token surface;
    std::uint64_t generation = 0;
};

class Surface {
  public:
    Surface() = default;
    Surface(int width, int height);  // all black
    // A width x height surface in the pixel memory of `previous`, which is left empty, so
    // that a picture loaded again needs no new memory. Only the pixels carry over, and
    // they are not cleared: the caller writes every one.
    static Surface InMemoryOf(Surface&& previous, int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    std::uint32_t Pixel(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    const std::uint32_t* Pixels() const { return pixels_.data(); }
    // For writing pixels directly, at once: take it anew for each change after the surface
    // was used as a source, so that the change is seen (it counts as a change of the
    // whole picture).
    std::uint32_t* MutablePixels();
    // Counts changes, so that a wait can tell whether the picture must be shown again.
    std::uint64_t Generation() const { return generation_; }
    // The pixels as they are now, for ChangedSince.
    PixelMark Mark() const;
    // Rectangles holding every pixel that may differ from what the surface held at
    // `mark`; the whole surface when the mark is of another surface.
    RectList ChangedSince(const PixelMark& mark) const;

    void BltFast(int x, int y, const Surface& source, Rect sourceRect, std::uint32_t flags);
    // Exchanges the pictures of two surfaces of the same size without copying them; each
    // keeps its own drawing state, and both count as changed. False when the sizes differ.
    bool SwapPixels(Surface& other);
    void BltColorFill(Rect rect, std::uint32_t value);
    void SetColorKey(std::uint32_t key);
    std::optional<std::uint32_t> ColorKey() const { return colorKey_; }
    SurfaceDesc GetSurfaceDesc() const { return {width_, height_, PixelFormat{}}; }
    PixelFormat GetPixelFormat() const { return PixelFormat{}; }

    void SetFont(const FontSpec& font) { font_ = font; }
    const FontSpec& Font() const { return font_; }
    void SetForeColor(PackedColor color) { foreColor_ = color; }
    PackedColor ForeColor() const { return foreColor_; }
    void SetFillColor(PackedColor color) { fillColor_ = color; }
    void SetDrawWidth(int width) { drawWidth_ = width; }

    // The font service that DrawText without one uses; the surface does not own it.
    void SetTextRenderer(TextRenderer* text) { text_ = text; }
    TextRenderer* TextService() const { return text_; }
    // UTF-8 text in the fore colour with a transparent background, the top-left of its
    // line box at (x, y). Draws nothing when the font cannot be found or the surface has
    // no font service.
    void DrawText(int x, int y, std::string_view utf8);
    // The same with a font service of the caller's choosing.
    void DrawText(int x, int y, std::string_view utf8, TextRenderer& text);
    // A line between the two points, both drawn, with a square pen of the draw width
    // centred on it the way a wide GDI pen is: width 2 covers the row or column before
    // the point and the point's own.
    void DrawLine(int x1, int y1, int x2, int y2);
    // Outline in the fore colour, inside in the fill colour; corners are ellipses of rw x rh.
    void DrawRoundedBox(int x1, int y1, int x2, int y2, int rw, int rh);

  private:
    // Where a keyed source is opaque: its runs of non-key pixels row by row, worked out
    // once per picture and key, so that a keyed blit copies runs instead of testing
    // every pixel.
    struct OpaqueRun {
        std::int32_t begin;
        std::int32_t end;
    };
    struct OpaqueRuns {
        std::uint64_t generation = ~std::uint64_t{0};
        std::uint32_t key = 0;
        std::vector<std::uint32_t> rowStart;  // index of each row's first run; height + 1
        std::vector<OpaqueRun> runs;
    };
    const OpaqueRuns& OpaqueRunsFor(std::uint32_t key) const;

    // What a blit copies: the source's top-left, the target's top-left and the size.
    struct BlitArea {
        int sourceX;
        int sourceY;
        int x;
        int y;
        int width;
        int height;
        bool operator==(const BlitArea&) const = default;
    };
    // The last plain copy onto this surface, so that the same copy again redoes only what
    // changed since on either side (a menu lays its unchanged background every pass).
    struct LastCopy {
        PixelMark source;
        BlitArea area;
        std::uint64_t generation;  // this surface's, just after the copy
    };
    // The area of `sourceRect` (all of `source` when zero) at (x, y), cut to the source.
    static BlitArea ClipToSource(int x, int y, Rect sourceRect, const Surface& source);
    // The area cut to this surface as well; nothing when no pixel lands on it.
    std::optional<BlitArea> ClipToTarget(BlitArea area) const;
    // The three ways of copying a clipped area: rows lying end to end on both sides in
    // one piece, row by row, and only the opaque runs of a keyed source.
    void CopyWholeRows(const Surface& source, const BlitArea& area);
    void CopyRows(const Surface& source, const BlitArea& area);
    void CopyOpaqueRuns(const Surface& source, const BlitArea& area);
    // The same copy as the last one, redone only where either side changed since; false
    // when that is not the case or would cost as much as the whole copy.
    bool CopyOnlyChanges(const Surface& source, const BlitArea& area);
    void CopyArea(const Surface& source, const BlitArea& area);
    void Changed(Rect rect) { changes_.Record(rect, generation_); }
    Rect Whole() const { return Rect{0, 0, width_, height_}; }

    void BlendCoverage(int x, int y, const TextCoverage& coverage, std::uint32_t color);

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
    std::uint64_t generation_ = 0;
    std::optional<std::uint32_t> colorKey_;
    FontSpec font_;  // the default font for surfaces that never had one set
    TextRenderer* text_ = nullptr;
    PackedColor foreColor_ = 0;
    PackedColor fillColor_ = 0;
    int drawWidth_ = 1;
    mutable OpaqueRuns opaqueRuns_;
    ChangeLog changes_;
    PixelIdentity identity_;
    std::optional<LastCopy> lastCopy_;
};

// The raw pixel value of a packed colour in the 32-bit format.
constexpr std::uint32_t PixelOf(PackedColor color) {
    const auto c = static_cast<std::uint32_t>(color);
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

}  // namespace zensora
