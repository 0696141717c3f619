#pragma once
// Scales the game's picture into 32-bit pixels of the same layout (0x00RRGGBB) in the
// window's own memory, only the parts that changed since the last picture. At a whole
// scale every pixel becomes a square block; otherwise each target pixel is the bilinear
// blend of the four pixels around its centre, of the source or of the source first
// enlarged a whole number of times with nearest pixels (sharp edges, one pixel of blend
// between blocks). The blend has one plain and some processor-specific ways to be
// computed, all giving the same pixels.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "media/drawing/rect.h"

namespace zensora {

// Rows first to end - 1; empty when end <= first.
struct RowSpan {
    int first = 0;
    int end = 0;
    bool Empty() const { return end <= first; }
};

// Where the scaled picture goes: its top-left pixel and the distance between rows, both
// in pixels.
struct PixelTarget {
    std::uint32_t* pixels = nullptr;
    std::ptrdiff_t pitch = 0;
};

// Four neighbouring target pixels of a row, for SSSE3 and AVX2, as two pairs: for each
// pair the four source pixels from its base on, which of their bytes to put side by side,
// and the weights of each such byte pair.
struct alignas(32) PixelQuadGather {
    std::array<std::uint8_t, 32> bytes{};
    std::array<std::uint8_t, 32> weights{};
    std::array<int, 2> bases{};
};

// A way to compute the blend: plain C++, 16-bit lanes of SSE2, or byte pairs of SSSE3 in
// 128-bit or of AVX2 in 256-bit registers.
enum class ScalerPath { Portable, Sse2, Ssse3, Avx2 };

// The paths this processor can run, slowest first.
std::vector<ScalerPath> RunnablePaths();
ScalerPath FastestPath();

class PictureScaler {
  public:
    // `path` is a wish: one this processor cannot run, or SSSE3/AVX2 where a target pixel pair
    // needs source pixels more than four apart (a strong shrink), falls back to a slower one.
    // `nearest` > 1 blends the source as if first enlarged that many times with nearest
    // pixels; the enlargement itself is never made.
    PictureScaler(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight,
                  ScalerPath path = FastestPath(), int nearest = 1);

    int TargetWidth() const { return targetWidth_; }
    int TargetHeight() const { return targetHeight_; }
    bool WholeScale() const { return factor_ > 0; }
    ScalerPath Path() const { return path_; }

    // Writes the target pixels that depend on the source pixels in `changed`, and maybe a
    // few more beside them; gives the target rectangle written (empty when none).
    Rect Scale(const std::uint32_t* source, Rect changed, PixelTarget target);
    // The same for whole source rows; gives the target rows written.
    RowSpan Scale(const std::uint32_t* source, RowSpan changed, PixelTarget target);

  private:
    // One target coordinate between two source ones: weight of the second, 0 to 256.
    struct Tap {
        int first = 0;
        int second = 0;
        std::uint32_t weight = 0;
    };
    // Of a source `nearest` times enlarged with nearest pixels, given in source pixels.
    static std::vector<Tap> Taps(int sourceSize, int targetSize, int nearest);
    // Whole quads only; empty when some pair of target pixels needs more than four source
    // pixels.
    std::vector<PixelQuadGather> QuadGathers() const;

    // `count` pixels of a source row, each made a block `factor_` wide.
    void ScaleRowPart(const std::uint32_t* sourceRow, std::uint32_t* targetRow, int count) const;
    // The target columns (a span of columns, as rows are spanned) that depend on the source
    // columns from `left` to `right` - 1, widened to whole groups of the path.
    RowSpan ColumnsFor(int left, int right) const;
    // The target columns `columns` of the source row scaled across, kept for the next
    // target row that needs it.
    const std::uint32_t* Across(const std::uint32_t* source, int sourceRow, int slot,
                                RowSpan columns);

    int sourceWidth_;
    int sourceHeight_;
    int targetWidth_;
    int targetHeight_;
    int factor_ = 0;  // the whole scale, 0 when there is none
    ScalerPath path_;
    std::vector<Tap> columns_;
    // Per target column: the first pixel's weight four times, then the second's.
    std::vector<std::array<std::uint16_t, 8>> columnWeights_;
    std::vector<PixelQuadGather> quads_;  // for SSSE3 and AVX2 only
    std::vector<Tap> rows_;
    std::vector<std::uint32_t> across_[2];
    int acrossRow_[2] = {-1, -1};
};

// The rows in which two pictures of the same size differ, first to last.
RowSpan ChangedRows(const std::uint32_t* now, const std::uint32_t* before, int width, int height);
// `within` less its rows at the top and bottom in which two pictures `width` pixels wide
// are the same; an empty one (zero) when they are the same throughout. Stops comparing at
// the first differing row from either end, so a picture changed at its ends costs little.
Rect ChangedRowsIn(const std::uint32_t* now, const std::uint32_t* before, int width, Rect within);
// The smallest rectangle within `within` that holds every pixel in which two pictures `width`
// pixels wide differ; an empty one (zero) when none does.
Rect ChangedPart(const std::uint32_t* now, const std::uint32_t* before, int width, Rect within);

}  // namespace zensora
