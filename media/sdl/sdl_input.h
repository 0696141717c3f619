#pragma once
// The window-free part of the real game's input: where the pointer is in play
// coordinates when the picture is letterboxed into a window of any size.

#include "media/rect.h"
#include "media/screen.h"

namespace zensora {

inline constexpr int kMinWholeScaleShare = 85;

// Where the 640 x 480 picture lands in an output, centred with black bars on the
// remaining sides: a whole multiple of its size when that keeps at least
// kMinWholeScaleShare percent of the largest size with its aspect, else that size.
struct PictureRect {
    int x = 0;
    int y = 0;
    int width = kScreenWidth;
    int height = kScreenHeight;
    bool operator==(const PictureRect&) const = default;

    // True when every play pixel becomes a square block of whole output pixels.
    bool IntegerScale() const {
        return width % kScreenWidth == 0 && width / kScreenWidth * kScreenHeight == height;
    }
};

PictureRect FitPicture(int outputWidth, int outputHeight);

// A window pixel in play coordinates, always within 0..639 x 0..479.
Point WindowToPlay(const PictureRect& picture, int windowX, int windowY);

// The first window pixel that shows a play pixel: WindowToPlay takes it back to that play
// pixel whenever the picture is at least 640 x 480.
Point PlayToWindow(const PictureRect& picture, Point play);

}  // namespace zensora
