/*
 * Draws into a block of 32-bit pixels in memory, stored row by row without padding. Lines and
 * rounded boxes are built from BltColorFill calls, so they rely on its clipping and may reach past
 * the edges. Copies between surfaces do their own clipping in BltFast. Whatever may change pixels
 * also raises generation_, which tells that the content may differ; one drawing call can raise it
 * many times.
 */
#include "media/surface.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zensora {

Surface::Surface(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, 0) {}

// The generation rises when the pointer is handed out, not when it is written through, so later
// writes through a kept pointer go uncounted.
std::uint32_t* Surface::MutablePixels() {
    ++generation_;
    return pixels_.data();
}

void Surface::SetColorKey(std::uint32_t key) { colorKey_ = key; }

void Surface::BltFast(int x, int y, const Surface& source, Rect sourceRect, std::uint32_t flags) {
    if (sourceRect.IsZero()) sourceRect = Rect{0, 0, source.width_, source.height_};
    // Clip the source rectangle to the source surface, moving the target with it.
    if (sourceRect.left < 0) {
        // Moving the target by the same amount keeps the visible pixels in place: with left -3 and
        // x 10, column 0 of the source lands at x 13.
        x -= sourceRect.left;
        sourceRect.left = 0;
    }
    if (sourceRect.top < 0) {
        y -= sourceRect.top;
        sourceRect.top = 0;
    }
    sourceRect.right = std::min(sourceRect.right, source.width_);
    sourceRect.bottom = std::min(sourceRect.bottom, source.height_);
    // Then the target to this surface.
    int sx = sourceRect.left;
    int sy = sourceRect.top;
    int w = sourceRect.Width();
    int h = sourceRect.Height();
    if (x < 0) {
        // x is negative here, so this skips source columns and narrows the copy: x -5 with w 20
        // becomes sx + 5, w 15, x 0.
        sx -= x;
        w += x;
        x = 0;
    }
    if (y < 0) {
        sy -= y;
        h += y;
        y = 0;
    }
    w = std::min(w, width_ - x);
    h = std::min(h, height_ - y);
    // A rectangle wholly outside either surface ends up with no width or height, and leaves the
    // generation as it was.
    if (w <= 0 || h <= 0) return;
    ++generation_;
    // The key belongs to the source, not the target; with the flag set but no key, the copy is
    // opaque.
    const bool keyed = (flags & DDBLTFAST_SRCCOLORKEY) != 0 && source.colorKey_.has_value();
    for (int row = 0; row < h; ++row) {
        const std::uint32_t* from = source.pixels_.data() + static_cast<size_t>(sy + row) * source.width_ + sx;
        std::uint32_t* to = pixels_.data() + static_cast<size_t>(y + row) * width_ + x;
        if (!keyed) {
            std::memcpy(to, from, static_cast<size_t>(w) * sizeof(std::uint32_t));
            continue;
        }
        const std::uint32_t key = *source.colorKey_;
        for (int col = 0; col < w; ++col) {
            if (from[col] != key) to[col] = from[col];
        }
    }
}

void Surface::BltColorFill(Rect rect, std::uint32_t value) {
    // A zero rectangle stands for the whole surface, while other empty ones fill nothing.
    if (rect.IsZero()) rect = Rect{0, 0, width_, height_};
    const int left = std::max(rect.left, 0);
    const int top = std::max(rect.top, 0);
    const int right = std::min(rect.right, width_);
    const int bottom = std::min(rect.bottom, height_);
    if (left >= right || top >= bottom) return;
    ++generation_;
    for (int y = top; y < bottom; ++y) {
        std::uint32_t* row = pixels_.data() + static_cast<size_t>(y) * width_;
        std::fill(row + left, row + right, value);
    }
}

void Surface::DrawText(int, int, std::string_view) {
    // Text rendering comes with the font service.
}

void Surface::DrawLine(int x1, int y1, int x2, int y2) {
    // A square pen of drawWidth_ pixels moved along the line, its centre on the line.
    const std::uint32_t value = PixelOf(foreColor_);
    const int pen = std::max(drawWidth_, 1);
    // A pen of 3 covers x - 1 to x + 1; an even pen has its extra pixel to the right and below, so
    // 4 covers x - 1 to x + 2.
    const int before = (pen - 1) / 2;
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int stepX = x1 < x2 ? 1 : -1;
    const int stepY = y1 < y2 ? 1 : -1;
    // Bresenham's algorithm with dy kept negative, so one error term serves every direction. From
    // (0,0) to (4,2) it starts at 2 and visits (1,1), (2,1), (3,2), (4,2).
    int error = dx + dy;
    int x = x1;
    int y = y1;
    ++generation_;
    for (;;) {
        BltColorFill(Rect{x - before, y - before, x - before + pen, y - before + pen}, value);
        if (x == x2 && y == y2) break;
        // Both tests use the value from before either step, which is what allows a diagonal move.
        const int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            x += stepX;
        }
        if (doubled <= dx) {
            error += dx;
            y += stepY;
        }
    }
}

void Surface::DrawRoundedBox(int x1, int y1, int x2, int y2, int rw, int rh) {
    const int left = std::min(x1, x2);
    const int right = std::max(x1, x2);  // exclusive, as a GDI rectangle
    const int top = std::min(y1, y2);
    const int bottom = std::max(y1, y2);
    // rw and rh are whole ellipse widths and heights, halved to radii here and limited to the box
    // so that opposite corners do not overlap.
    const double rx = std::min(rw, right - left) / 2.0;
    const double ry = std::min(rh, bottom - top) / 2.0;
    const int pen = std::max(drawWidth_, 1);
    const std::uint32_t outline = PixelOf(foreColor_);
    const std::uint32_t fill = PixelOf(fillColor_);
    // How far row y is inset from the sides by the corner ellipses.
    auto inset = [&](double y) {
        const double cy = y < top + ry ? top + ry : (y > bottom - ry ? bottom - ry : y);
        const double d = (y - cy) / ry;
        // The radius test also covers the division by zero above, whose result is then not used.
        if (ry <= 0 || std::abs(d) >= 1) return rx;
        return rx - rx * std::sqrt(1 - d * d);
    };
    ++generation_;
    for (int y = top; y < bottom; ++y) {
        // Rows are measured at their pixel centres: with both radii 10, the top row is inset by
        // 6.88, rounded to 7.
        const double in = inset(y + 0.5);
        const int rowLeft = left + static_cast<int>(std::lround(in));
        const int rowRight = right - static_cast<int>(std::lround(in));
        const bool edgeRow = y < top + pen || y >= bottom - pen;
        if (edgeRow) {
            BltColorFill(Rect{rowLeft, y, rowRight, y + 1}, outline);
            continue;
        }
        // The outline is as thick as the pen measured across the curve.
        const double innerIn = std::max(inset(y + 0.5 - pen), inset(y + 0.5 + pen));
        // Where the curve is flat the outline must run further sideways to join the next row. With
        // radii 10 and pen 2, row 2 is inset 3.39 and the row a pen above 6.88, giving 3 + 2 = 5
        // pixels; on straight sides it is just the pen.
        const int edge = std::max(pen, static_cast<int>(std::lround(innerIn - in)) + pen);
        BltColorFill(Rect{rowLeft, y, rowLeft + edge, y + 1}, outline);
        BltColorFill(Rect{rowLeft + edge, y, rowRight - edge, y + 1}, fill);
        BltColorFill(Rect{rowRight - edge, y, rowRight, y + 1}, outline);
    }
}

}  // namespace zensora
