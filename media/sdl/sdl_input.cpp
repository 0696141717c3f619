/*
 * Places the 640 x 480 picture in an output and converts points between window and play
 * coordinates. FitPicture makes the rectangle, InWindowUnits restates it where window and drawable
 * differ in size, and WindowToPlay and PlayToWindow map through it. The rectangle and the window
 * point must be in the same units. The functions keep no state, and products are formed in long
 * long before dividing, so large sizes do not overflow int.
 */
#include "media/sdl/sdl_input.h"

#include <algorithm>

namespace zensora {

namespace {

// Division that rounds toward minus infinity, for pixels left of or above the picture.
int FloorDiv(long long numerator, long long denominator) {
    long long quotient = numerator / denominator;
    // C++ division drops the fraction toward zero, so -640 / 1280 gives 0 and is taken down to -1
    // here. This holds for a positive denominator, which WindowToPlay makes sure of.
    if (numerator % denominator != 0 && numerator < 0)
        --quotient;
    return static_cast<int>(quotient);
}

// Division that rounds toward plus infinity, for non-negative numbers.
int CeilDiv(long long numerator, long long denominator) {
    return static_cast<int>((numerator + denominator - 1) / denominator);
}

}  // namespace

PictureRect FitPicture(int outputWidth, int outputHeight, ScaleMode mode) {
    if (outputWidth <= 0 || outputHeight <= 0)
        return PictureRect{};
    // The largest size with the picture's aspect: width-limited when the output is
    // relatively narrower than 4:3.
    PictureRect fill;
    // Compares the aspects by cross-multiplying, which needs no fractions. For 1920 x 1080, 921600
    // exceeds 691200, so the height limits and the picture becomes 1440 x 1080.
    if (static_cast<long long>(outputWidth) * kScreenHeight <=
        static_cast<long long>(outputHeight) * kScreenWidth) {
        fill.width = outputWidth;
        fill.height =
            static_cast<int>(static_cast<long long>(outputWidth) * kScreenHeight / kScreenWidth);
    } else {
        fill.height = outputHeight;
        fill.width =
            static_cast<int>(static_cast<long long>(outputHeight) * kScreenWidth / kScreenHeight);
    }
    // This is 0 when the output is smaller than the picture in either direction; the modes below
    // then keep the fill size.
    const int wholeScale = std::min(outputWidth / kScreenWidth, outputHeight / kScreenHeight);
    PictureRect picture = fill;
    const PictureRect whole{0, 0, wholeScale * kScreenWidth, wholeScale * kScreenHeight,
                            wholeScale};
    switch (mode) {
        // At 1920 x 1080 the whole scale is 2, or 1280 wide: 128000 >= 85 * 1440 = 122400, so it
        // is taken. At 1000 x 750 it is 1, and 64000 < 85000 keeps the fill size.
        case ScaleMode::Auto:
            // Crisp whole-pixel blocks are worth a slightly smaller picture.
            if (wholeScale >= 1 &&
                100 * wholeScale * kScreenWidth >= kMinWholeScaleShare * fill.width)
                picture = whole;
            break;
        case ScaleMode::Sharp:
            // Rounds up, so that the smooth step only ever shrinks: a 1500 x 1125 fill is enlarged
            // 3 times to 1920 x 1440, then scaled down.
            picture.nearest = std::max(
                {CeilDiv(fill.width, kScreenWidth), CeilDiv(fill.height, kScreenHeight), 1});
            break;
        case ScaleMode::Smooth:
            break;
        case ScaleMode::Whole:
            // An output smaller than the picture can only shrink it.
            if (wholeScale >= 1)
                picture = whole;
            break;
    }
    picture.x = (outputWidth - picture.width) / 2;
    picture.y = (outputHeight - picture.height) / 2;
    return picture;
}

PictureRect InWindowUnits(const PictureRect& picture, OutputSize pixels, OutputSize points) {
    if (pixels.width <= 0 || pixels.height <= 0 ||
        (pixels.width == points.width && pixels.height == points.height))
        return picture;
    auto across = [&](int v) {
        return static_cast<int>(static_cast<long long>(v) * points.width / pixels.width);
    };
    auto down = [&](int v) {
        return static_cast<int>(static_cast<long long>(v) * points.height / pixels.height);
    };
    PictureRect scaled = picture;
    scaled.x = across(picture.x);
    scaled.y = down(picture.y);
    // Converts the far edge and subtracts, so that both edges are rounded alike. At two pixels to
    // a point, x 1 and width 3 give edges 0 and 2, hence width 2; halving the width alone would
    // give 1 and miss the edge.
    scaled.width = across(picture.x + picture.width) - scaled.x;
    scaled.height = down(picture.y + picture.height) - scaled.y;
    return scaled;
}

Point WindowToPlay(const PictureRect& picture, int windowX, int windowY) {
    if (picture.width <= 0 || picture.height <= 0)
        return Point{};
    const int x =
        FloorDiv(static_cast<long long>(windowX - picture.x) * kScreenWidth, picture.width);
    const int y =
        FloorDiv(static_cast<long long>(windowY - picture.y) * kScreenHeight, picture.height);
    // Points on the black bars go to the nearest edge of the picture.
    return Point{std::clamp(x, 0, kScreenWidth - 1), std::clamp(y, 0, kScreenHeight - 1)};
}

Point PlayToWindow(const PictureRect& picture, Point play) {
    const int x = std::clamp(play.x, 0, kScreenWidth - 1);
    const int y = std::clamp(play.y, 0, kScreenHeight - 1);
    // Rounding up finds the first pixel that maps back. In a picture 1440 wide at x 240, play x
    // 337 starts at 758.25, so offset 759 and window x 999; offset 758 would map back to 336.
    return Point{picture.x + CeilDiv(static_cast<long long>(x) * picture.width, kScreenWidth),
                 picture.y + CeilDiv(static_cast<long long>(y) * picture.height, kScreenHeight)};
}

}  // namespace zensora
