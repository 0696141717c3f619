#pragma once
// The window-free part of the real game's input: where the pointer is in play
// coordinates when the picture is letterboxed into a window of any size.

#include <optional>

#include "media/drawing/rect.h"
#include "media/drawing/screen.h"
#include "media/scale_mode.h"

namespace zensora {

inline constexpr int kMinWholeScaleShare = 85;

// Where the 640 x 480 picture lands in an output, centred with black bars on the
// remaining sides, and how it is drawn there: first enlarged `nearest` times with nearest
// pixels, then, where that is not yet its size, scaled smoothly (bilinear) once to it.
struct PictureRect {
    int x = 0;
    int y = 0;
    int width = kScreenWidth;
    int height = kScreenHeight;
    int nearest = 1;
    bool operator==(const PictureRect&) const = default;

    // True when every play pixel becomes a square block of whole output pixels.
    bool IntegerScale() const {
        return width == nearest * kScreenWidth && height == nearest * kScreenHeight;
    }
};

// The picture's place and drawing in an output of this size, by the mode's rule
// (scale_mode.h). Auto keeps a whole multiple when it has at least kMinWholeScaleShare
// percent of the largest size with the picture's aspect.
PictureRect FitPicture(int outputWidth, int outputHeight, ScaleMode mode);

// The same place in other units: a picture placed in `pixels` of a drawable, given in
// coordinates of a window `points` large (they differ on a high-density screen).
struct OutputSize {
    int width = 0;
    int height = 0;
};
PictureRect InWindowUnits(const PictureRect& picture, OutputSize pixels, OutputSize points);

// A window pixel in play coordinates, always within 0..639 x 0..479.
Point WindowToPlay(const PictureRect& picture, int windowX, int windowY);

// The first window pixel that shows a play pixel: WindowToPlay takes it back to that play
// pixel whenever the picture is at least 640 x 480.
Point PlayToWindow(const PictureRect& picture, Point play);

// Readings of the system pointer (the mouse) place the game's pointer only when they
// changed since the last one, so that where the system pointer cannot be warped (native
// Wayland) a mouse that stands still does not undo what the pad's stick moved.
class SystemPointerReadings {
  public:
    // The reading when it differs from the last one (or is the first); nothing else.
    std::optional<Point> Moved(Point reading) {
        if (last_ == reading)
            return std::nullopt;
        last_ = reading;
        return reading;
    }

  private:
    std::optional<Point> last_;
};

}  // namespace zensora
