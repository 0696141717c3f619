#include "media/drawing/surface.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "media/drawing/page_mapping.h"
#include "media/drawing/text_renderer.h"

namespace zensora {
namespace {

// The colour laid over a pixel with the given coverage, each channel rounded. Red and
// blue are worked on side by side in one word: 255 * 255 still fits in their 16 bits.
std::uint32_t Blend(std::uint32_t under, std::uint32_t color, std::uint32_t alpha) {
    const std::uint32_t rest = 255 - alpha;
    std::uint32_t redBlue = (color & 0xFF00FF) * alpha + (under & 0xFF00FF) * rest + 0x800080;
    redBlue = ((redBlue + ((redBlue >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
    std::uint32_t green = (color & 0xFF00) * alpha + (under & 0xFF00) * rest + 0x8000;
    green = ((green + ((green >> 8) & 0xFF00)) >> 8) & 0xFF00;
    return redBlue | green;
}

// Copies a run of pixels. The keyed blits copy many runs of a few pixels (a pencil is five
// wide); for those a call to memcpy costs more than the copy, so they are moved in
// fixed-size pieces that the compiler writes out in place.
void CopyPixels(std::uint32_t* to, const std::uint32_t* from, int count) {
    constexpr int kShortRun = 16;
    if (count >= kShortRun) {
        std::memcpy(to, from, static_cast<size_t>(count) * sizeof(std::uint32_t));
        return;
    }
    for (; count >= 4; count -= 4, to += 4, from += 4) std::memcpy(to, from, 4 * sizeof(*to));
    if (count >= 2) {
        std::memcpy(to, from, 2 * sizeof(*to));
        count -= 2;
        to += 2;
        from += 2;
    }
    if (count == 1)
        *to = *from;
}

}  // namespace

Surface::Surface(int width, int height)
    : width_(width), height_(height), pixels_(BlackPixels(static_cast<size_t>(width) * height)) {}

Surface Surface::InMemoryOf(Surface&& previous, int width, int height) {
    Surface surface;
    surface.width_ = width;
    surface.height_ = height;
    const size_t count = static_cast<size_t>(width) * height;
    surface.pixels_ = std::move(previous.pixels_);
    // New memory is mapped in at once, as for a new surface.
    if (surface.pixels_.capacity() < count)
        surface.pixels_ = BlackPixels(count);
    surface.pixels_.resize(count);
    previous = Surface();
    return surface;
}

std::uint32_t* Surface::MutablePixels() {
    ++generation_;
    Changed(Whole());
    return pixels_.data();
}

PixelMark Surface::Mark() const {
    changes_.NoteMark(generation_);
    return PixelMark{identity_.Get(), generation_};
}

RectList Surface::ChangedSince(const PixelMark& mark) const {
    if (!identity_.Is(mark.surface)) {
        RectList whole;
        whole.Add(Whole());
        return whole;
    }
    return changes_.Since(mark.generation);
}

bool Surface::SwapPixels(Surface& other) {
    if (other.width_ != width_ || other.height_ != height_)
        return false;
    pixels_.swap(other.pixels_);
    ++generation_;
    ++other.generation_;
    Changed(Whole());
    other.Changed(other.Whole());
    return true;
}

void Surface::SetColorKey(std::uint32_t key) {
    colorKey_ = key;
}

Surface::BlitArea Surface::ClipToSource(int x, int y, Rect sourceRect, const Surface& source) {
    if (sourceRect.IsZero())
        sourceRect = Rect{0, 0, source.width_, source.height_};
    // A rectangle reaching left of or above the source moves the target with its cut.
    if (sourceRect.left < 0) {
        x -= sourceRect.left;
        sourceRect.left = 0;
    }
    if (sourceRect.top < 0) {
        y -= sourceRect.top;
        sourceRect.top = 0;
    }
    sourceRect.right = std::min(sourceRect.right, source.width_);
    sourceRect.bottom = std::min(sourceRect.bottom, source.height_);
    return BlitArea{sourceRect.left, sourceRect.top, x, y, sourceRect.Width(), sourceRect.Height()};
}

std::optional<Surface::BlitArea> Surface::ClipToTarget(BlitArea area) const {
    if (area.x < 0) {
        area.sourceX -= area.x;
        area.width += area.x;
        area.x = 0;
    }
    if (area.y < 0) {
        area.sourceY -= area.y;
        area.height += area.y;
        area.y = 0;
    }
    area.width = std::min(area.width, width_ - area.x);
    area.height = std::min(area.height, height_ - area.y);
    if (area.width <= 0 || area.height <= 0)
        return std::nullopt;
    return area;
}

void Surface::BltFast(int x, int y, const Surface& source, Rect sourceRect, std::uint32_t flags) {
    const std::optional<BlitArea> area = ClipToTarget(ClipToSource(x, y, sourceRect, source));
    if (!area)
        return;
    ++generation_;
    const Rect target = MakeRect(area->x, area->y, area->width, area->height);
    const bool keyed = (flags & DDBLTFAST_SRCCOLORKEY) != 0 && source.colorKey_.has_value();
    if (keyed) {
        CopyOpaqueRuns(source, *area);
        Changed(target);
        return;
    }
    if (&source == this) {
        CopyArea(source, *area);
        Changed(target);
        return;
    }
    if (CopyOnlyChanges(source, *area))
        return;
    const bool again =
        lastCopy_ && lastCopy_->area == *area && source.identity_.Is(lastCopy_->source.surface);
    CopyArea(source, *area);
    Changed(target);
    lastCopy_ = LastCopy{source.Mark(), *area, generation_};
    // Only a copy done again is marked, so that what is written over it is told apart from
    // it: a mark keeps the later writes apart, which would cost a play frame whose floor
    // moves every time.
    if (again)
        changes_.NoteMark(generation_);
}

void Surface::CopyArea(const Surface& source, const BlitArea& area) {
    const bool wholeRows = area.sourceX == 0 && area.width == width_ && area.width == source.width_;
    if (wholeRows) {
        CopyWholeRows(source, area);
        return;
    }
    CopyRows(source, area);
}

bool Surface::CopyOnlyChanges(const Surface& source, const BlitArea& area) {
    if (!lastCopy_ || !(lastCopy_->area == area) || !source.identity_.Is(lastCopy_->source.surface))
        return false;
    const Rect target = MakeRect(area.x, area.y, area.width, area.height);
    const int shiftX = area.x - area.sourceX;
    const int shiftY = area.y - area.sourceY;
    // What was written here since, and where the source's changes since land.
    RectList redo;
    for (const Rect& rect : changes_.Since(lastCopy_->generation))
        redo.Add(Intersection(rect, target));
    for (const Rect& rect : source.changes_.Since(lastCopy_->source.generation)) {
        const Rect moved{rect.left + shiftX, rect.top + shiftY, rect.right + shiftX,
                         rect.bottom + shiftY};
        redo.Add(Intersection(moved, target));
    }
    if (redo.Area() >= static_cast<std::int64_t>(area.width) * area.height)
        return false;
    for (const Rect& rect : redo) {
        CopyRows(source, BlitArea{rect.left - shiftX, rect.top - shiftY, rect.left, rect.top,
                                  rect.Width(), rect.Height()});
        Changed(rect);
    }
    lastCopy_->source = source.Mark();
    lastCopy_->generation = generation_;
    changes_.NoteMark(generation_);
    return true;
}

void Surface::CopyWholeRows(const Surface& source, const BlitArea& area) {
    // Whole rows on both sides lie end to end: one copy (the play floor every frame).
    std::memcpy(pixels_.data() + static_cast<size_t>(area.y) * width_,
                source.pixels_.data() + static_cast<size_t>(area.sourceY) * source.width_,
                static_cast<size_t>(area.width) * area.height * sizeof(std::uint32_t));
}

void Surface::CopyRows(const Surface& source, const BlitArea& area) {
    for (int row = 0; row < area.height; ++row) {
        const std::uint32_t* from = source.pixels_.data() +
                                    static_cast<size_t>(area.sourceY + row) * source.width_ +
                                    area.sourceX;
        std::uint32_t* to = pixels_.data() + static_cast<size_t>(area.y + row) * width_ + area.x;
        std::memcpy(to, from, static_cast<size_t>(area.width) * sizeof(std::uint32_t));
    }
}

void Surface::CopyOpaqueRuns(const Surface& source, const BlitArea& area) {
    const OpaqueRuns& opaque = source.OpaqueRunsFor(*source.colorKey_);
    // Target column = source column + shift; the shift is applied to column numbers,
    // never to a row pointer, which would then point before its row when x < sourceX.
    const int shift = area.x - area.sourceX;
    const int sourceEnd = area.sourceX + area.width;
    for (int row = 0; row < area.height; ++row) {
        const int sourceRow = area.sourceY + row;
        const std::uint32_t* from =
            source.pixels_.data() + static_cast<size_t>(sourceRow) * source.width_;
        std::uint32_t* toRow = pixels_.data() + static_cast<size_t>(area.y + row) * width_;
        for (auto run = opaque.rowStart[sourceRow]; run < opaque.rowStart[sourceRow + 1]; ++run) {
            const int begin = std::max(opaque.runs[run].begin, area.sourceX);
            const int end = std::min(opaque.runs[run].end, sourceEnd);
            if (begin < end)
                CopyPixels(toRow + (begin + shift), from + begin, end - begin);
        }
    }
}

const Surface::OpaqueRuns& Surface::OpaqueRunsFor(std::uint32_t key) const {
    if (opaqueRuns_.generation == generation_ && opaqueRuns_.key == key)
        return opaqueRuns_;
    opaqueRuns_.generation = generation_;
    opaqueRuns_.key = key;
    opaqueRuns_.rowStart.assign(static_cast<size_t>(height_) + 1, 0);
    opaqueRuns_.runs.clear();
    for (int y = 0; y < height_; ++y) {
        opaqueRuns_.rowStart[y] = static_cast<std::uint32_t>(opaqueRuns_.runs.size());
        const std::uint32_t* row = pixels_.data() + static_cast<size_t>(y) * width_;
        int x = 0;
        while (x < width_) {
            while (x < width_ && row[x] == key) ++x;
            const int begin = x;
            while (x < width_ && row[x] != key) ++x;
            if (begin < x)
                opaqueRuns_.runs.push_back({begin, x});
        }
    }
    opaqueRuns_.rowStart[height_] = static_cast<std::uint32_t>(opaqueRuns_.runs.size());
    return opaqueRuns_;
}

void Surface::BltColorFill(Rect rect, std::uint32_t value) {
    if (rect.IsZero())
        rect = Rect{0, 0, width_, height_};
    const int left = std::max(rect.left, 0);
    const int top = std::max(rect.top, 0);
    const int right = std::min(rect.right, width_);
    const int bottom = std::min(rect.bottom, height_);
    if (left >= right || top >= bottom)
        return;
    ++generation_;
    Changed(Rect{left, top, right, bottom});
    for (int y = top; y < bottom; ++y) {
        std::uint32_t* row = pixels_.data() + static_cast<size_t>(y) * width_;
        std::fill(row + left, row + right, value);
    }
}

void Surface::DrawText(int x, int y, std::string_view utf8) {
    if (text_)
        DrawText(x, y, utf8, *text_);
}

void Surface::DrawText(int x, int y, std::string_view utf8, TextRenderer& text) {
    const auto coverage = text.Render(font_, utf8);
    if (coverage)
        BlendCoverage(x, y, *coverage, PixelOf(foreColor_));
}

void Surface::BlendCoverage(int x, int y, const TextCoverage& coverage, std::uint32_t color) {
    const int fromX = std::max(0, -x);
    const int fromY = std::max(0, -y);
    const int toX = std::min(coverage.width, width_ - x);
    const int toY = std::min(coverage.height, height_ - y);
    if (fromX >= toX || fromY >= toY)
        return;
    ++generation_;
    Changed(Rect{x + fromX, y + fromY, x + toX, y + toY});
    for (const TextCoverage::Run& run : coverage.runs) {
        if (run.row < fromY || run.row >= toY)
            continue;
        const int begin = std::max(run.begin, fromX);
        const int end = std::min(run.end, toX);
        std::uint32_t* line = pixels_.data() + static_cast<size_t>(y + run.row) * width_ + x;
        const std::uint8_t* alpha = &coverage.alpha[static_cast<size_t>(run.row) * coverage.width];
        if (run.solid) {
            std::fill(line + begin, line + std::max(begin, end), color);
            continue;
        }
        for (int col = begin; col < end; ++col) line[col] = Blend(line[col], color, alpha[col]);
    }
}

void Surface::DrawLine(int x1, int y1, int x2, int y2) {
    // A square pen of drawWidth_ pixels moved along the line. An even pen has no centre
    // pixel; like a wide GDI pen it is centred on the point's top-left corner.
    const std::uint32_t value = PixelOf(foreColor_);
    const int pen = std::max(drawWidth_, 1);
    const int before = pen / 2;
    const Rect reach{std::min(x1, x2) - before, std::min(y1, y2) - before,
                     std::max(x1, x2) - before + pen, std::max(y1, y2) - before + pen};
    if (reach.right <= 0 || reach.bottom <= 0 || reach.left >= width_ || reach.top >= height_) {
        return;
    }
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int stepX = x1 < x2 ? 1 : -1;
    const int stepY = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    int x = x1;
    int y = y1;
    for (;;) {
        BltColorFill(Rect{x - before, y - before, x - before + pen, y - before + pen}, value);
        if (x == x2 && y == y2)
            break;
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
    // The box covers x1..x2-1 and y1..y2-1, as a GDI rectangle does.
    const int left = std::min(x1, x2);
    const int right = std::max(x1, x2);
    const int top = std::min(y1, y2);
    const int bottom = std::max(y1, y2);
    const double rx = std::clamp(rw, 0, right - left) / 2.0;
    const double ry = std::clamp(rh, 0, bottom - top) / 2.0;
    const int pen = std::max(drawWidth_, 1);
    const std::uint32_t outline = PixelOf(foreColor_);
    const std::uint32_t fill = PixelOf(fillColor_);
    // How far the corner ellipses push the sides in at height y.
    auto inset = [&](double y) {
        if (rx <= 0 || ry <= 0)
            return 0.0;
        const double cy = std::clamp(y, top + ry, bottom - ry);
        const double d = (y - cy) / ry;
        if (std::abs(d) >= 1)
            return rx;
        return rx - rx * std::sqrt(1 - d * d);
    };
    // Rows are independent, so those outside the surface are skipped.
    for (int y = std::max(top, 0); y < std::min(bottom, height_); ++y) {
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
        const int edge = std::max(pen, static_cast<int>(std::lround(innerIn - in)) + pen);
        BltColorFill(Rect{rowLeft, y, rowLeft + edge, y + 1}, outline);
        BltColorFill(Rect{rowLeft + edge, y, rowRight - edge, y + 1}, fill);
        BltColorFill(Rect{rowRight - edge, y, rowRight, y + 1}, outline);
    }
}

}  // namespace zensora
