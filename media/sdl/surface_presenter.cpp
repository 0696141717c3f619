#include "media/sdl/surface_presenter.h"

#include <SDL.h>

#include <array>
#include <cstring>

#include "media/drawing/page_mapping.h"
#include "media/drawing/screen.h"

namespace zensora {

namespace {

constexpr size_t kPicturePixels = static_cast<size_t>(kScreenWidth) * kScreenHeight;
// The window's new memory is mapped in by this many cores at once.
constexpr int kMappingParts = 4;
// Written parts are compared with what is shown pixel for pixel only while they cover at
// most this fraction (1 / n) of the picture.
constexpr int kCompareAtMost = 4;

bool SameLayoutAsPicture(const SDL_PixelFormat& format) {
    return format.BytesPerPixel == 4 && format.Rmask == 0xFF0000 && format.Gmask == 0x00FF00 &&
           format.Bmask == 0x0000FF;
}

}  // namespace

SurfacePresenter::SurfacePresenter(SDL_Window* window, ScaleMode mode)
    : window_(window), mode_(mode), shown_(BlackPixels(kPicturePixels)) {}

SDL_Surface* SurfacePresenter::WindowSurface() {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr || !SameLayoutAsPicture(*surface->format))
        return nullptr;
    return surface;
}

bool SurfacePresenter::Usable() {
    return WindowSurface() != nullptr;
}

OutputSize SurfacePresenter::Output() {
    const SDL_Surface* surface = WindowSurface();
    return surface == nullptr ? OutputSize{} : OutputSize{surface->w, surface->h};
}

bool SurfacePresenter::Present(const Surface& picture) {
    if (picture.Width() != kScreenWidth || picture.Height() != kScreenHeight)
        return false;
    const RectList changed = TakeChanges(picture);
    hasPicture_ = true;
    // What the window missed is sent with the next picture.
    const bool shown = Show(changed, windowBehind_);
    windowBehind_ = !shown;
    return shown;
}

bool SurfacePresenter::Repaint() {
    const bool shown = Show(RectList{}, true);
    windowBehind_ = !shown;
    return shown;
}

void SurfacePresenter::MapInAhead() {
    SDL_Surface* surface = WindowSurface();
    if (surface == nullptr || mappingAhead_.joinable())
        return;
    mappingAhead_ = std::jthread(
        [pixels = surface->pixels, bytes = static_cast<size_t>(surface->pitch) * surface->h] {
            MapPagesInAdvance(pixels, bytes, kMappingParts);
        });
}

RectList SurfacePresenter::TakeChanges(const Surface& picture) {
    const RectList written = picture.ChangedSince(shownMark_);
    shownMark_ = picture.Mark();
    // Where most of the picture was written (play) it has changed: only the unchanged rows
    // at its ends are left out, comparing until the first that changed.
    const bool fewWritten = written.Area() <= kScreenWidth * kScreenHeight / kCompareAtMost;
    RectList changed;
    for (const Rect& rect : written) {
        const Rect part = fewWritten
                              ? ChangedPart(picture.Pixels(), shown_.data(), kScreenWidth, rect)
                              : ChangedRowsIn(picture.Pixels(), shown_.data(), kScreenWidth, rect);
        if (part.Width() <= 0 || part.Height() <= 0)
            continue;
        for (int y = part.top; y < part.bottom; ++y) {
            const size_t at = static_cast<size_t>(y) * kScreenWidth + part.left;
            std::memcpy(shown_.data() + at, picture.Pixels() + at,
                        static_cast<size_t>(part.Width()) * sizeof(std::uint32_t));
        }
        changed.Add(part);
    }
    return changed;
}

bool SurfacePresenter::Show(const RectList& changed, bool whole) {
    // SDL may replace the window's memory below; none of it is being mapped in then.
    if (mappingAhead_.joinable())
        mappingAhead_.join();
    SDL_Surface* surface = WindowSurface();
    if (surface == nullptr)
        return false;
    // A new or resized window surface holds nothing of ours yet.
    if (surface != surface_ || surface->w != surfaceWidth_ || surface->h != surfaceHeight_) {
        surface_ = surface;
        surfaceWidth_ = surface->w;
        surfaceHeight_ = surface->h;
        picture_ = FitPicture(surface->w, surface->h, mode_);
        scaler_.emplace(kScreenWidth, kScreenHeight, picture_.width, picture_.height, FastestPath(),
                        picture_.nearest);
        // The first picture writes all of the window's new memory (quickly done when it
        // was mapped in ahead).
        MapPagesInAdvance(surface->pixels, static_cast<size_t>(surface->pitch) * surface->h,
                          kMappingParts);
        whole = true;
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
        return false;
    if (whole)
        SDL_FillRect(surface, nullptr, 0);
    RectList toScale;
    if (whole && hasPicture_)
        toScale.Add(kScreenRect);
    const RectList& scaled = whole ? toScale : changed;
    const std::ptrdiff_t pitch = surface->pitch / 4;
    const PixelTarget target{
        static_cast<std::uint32_t*>(surface->pixels) + picture_.y * pitch + picture_.x, pitch};
    std::array<SDL_Rect, RectList::kCapacity> sent{};
    int sentCount = 0;
    for (const Rect& rect : scaled) {
        const Rect written = scaler_->Scale(shown_.data(), rect, target);
        if (written.Width() > 0 && written.Height() > 0)
            sent[sentCount++] = SDL_Rect{picture_.x + written.left, picture_.y + written.top,
                                         written.Width(), written.Height()};
    }
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    if (whole)
        return SDL_UpdateWindowSurface(window_) == 0;
    if (sentCount == 0)
        return true;
    return SDL_UpdateWindowSurfaceRects(window_, sent.data(), sentCount) == 0;
}

}  // namespace zensora
