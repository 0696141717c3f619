#include "media/sdl/surface_presenter.h"

#include <SDL.h>

#include <cstring>

#include "media/page_mapping.h"

namespace zensora {

namespace {

constexpr size_t kPicturePixels = static_cast<size_t>(kScreenWidth) * kScreenHeight;
// The window's new memory is mapped in by this many cores at once.
constexpr int kMappingParts = 4;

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

bool SurfacePresenter::Present(const std::uint32_t* picture) {
    return Show(picture, false);
}

bool SurfacePresenter::Repaint() {
    return Show(hasPicture_ ? shown_.data() : nullptr, true);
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

bool SurfacePresenter::Show(const std::uint32_t* picture, bool whole) {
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
    RowSpan changed{0, kScreenHeight};
    if (picture != nullptr && !whole)
        changed = ChangedRows(picture, shown_.data(), kScreenWidth, kScreenHeight);
    RowSpan written;
    if (picture != nullptr) {
        const std::ptrdiff_t pitch = surface->pitch / 4;
        const PixelTarget target{
            static_cast<std::uint32_t*>(surface->pixels) + picture_.y * pitch + picture_.x, pitch};
        written = scaler_->Scale(picture, changed, target);
        if (picture != shown_.data() && !changed.Empty()) {
            const size_t at = static_cast<size_t>(changed.first) * kScreenWidth;
            std::memcpy(shown_.data() + at, picture + at,
                        static_cast<size_t>(changed.end - changed.first) * kScreenWidth * 4);
        }
        hasPicture_ = true;
    }
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    if (whole)
        return SDL_UpdateWindowSurface(window_) == 0;
    if (written.Empty())
        return true;
    const SDL_Rect rows{picture_.x, picture_.y + written.first, picture_.width,
                        written.end - written.first};
    return SDL_UpdateWindowSurfaceRects(window_, &rows, 1) == 0;
}

}  // namespace zensora
