#pragma once
// Scales the game's picture into 32-bit pixels of the same layout (0x00RRGGBB) in the
// window's own memory, only the rows that changed since the last picture. At a whole
// scale every pixel becomes a square block; otherwise each target pixel is the bilinear
// blend of the four source pixels around its centre.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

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

class PictureScaler {
  public:
    PictureScaler(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight);

    int TargetWidth() const { return targetWidth_; }
    int TargetHeight() const { return targetHeight_; }
    bool WholeScale() const { return factor_ > 0; }

    // Writes the target rows that depend on the source rows in `changed`; gives the target
    // rows written.
    RowSpan Scale(const std::uint32_t* source, RowSpan changed, PixelTarget target);

  private:
    // One target coordinate between two source ones: weight of the second, 0 to 256.
    struct Tap {
        int first = 0;
        int second = 0;
        std::uint32_t weight = 0;
    };
    static std::vector<Tap> Taps(int sourceSize, int targetSize);

    void ScaleWholeRow(const std::uint32_t* sourceRow, std::uint32_t* targetRow) const;
    // The source row scaled across, kept for the next target row that needs it.
    const std::uint32_t* Across(const std::uint32_t* source, int sourceRow, int slot);

    int sourceWidth_;
    int sourceHeight_;
    int targetWidth_;
    int targetHeight_;
    int factor_ = 0;  // the whole scale, 0 when there is none
    std::vector<Tap> columns_;
    // Per target column: the first pixel's weight four times, then the second's.
    std::vector<std::array<std::uint16_t, 8>> columnWeights_;
    std::vector<Tap> rows_;
    std::vector<std::uint32_t> across_[2];
    int acrossRow_[2] = {-1, -1};
};

// The rows in which two pictures of the same size differ, first to last.
RowSpan ChangedRows(const std::uint32_t* now, const std::uint32_t* before, int width, int height);

}  // namespace zensora
