/*
 * Uploads each picture into one screen-sized texture and draws that into a rectangle fitted to the
 * renderer's output. Present fills the texture and hands over to Repaint, which can also redraw
 * the last upload by itself. Restore swaps in an empty texture, so Repaint then shows only black
 * until the next Present.
 */
#include "media/sdl/renderer_presenter.h"

#include <SDL.h>

#include <utility>

#include "media/screen.h"

namespace zensora {

namespace {

constexpr int kBytesPerPixel = 4;

}  // namespace

std::unique_ptr<RendererPresenter> RendererPresenter::Create(SDL_Window* window) {
    SdlRendererPtr renderer(SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC));
    if (!renderer)
        renderer.reset(SDL_CreateRenderer(window, -1, 0));
    if (!renderer)
        return nullptr;
    auto presenter = std::make_unique<RendererPresenter>(std::move(renderer));
    if (!presenter->CreateTexture())
        return nullptr;
    // SDL_RenderClear fills with this colour, which makes the bars black.
    SDL_SetRenderDrawColor(presenter->renderer_.get(), 0, 0, 0, 255);
    presenter->UpdateLayout();
    return presenter;
}

RendererPresenter::RendererPresenter(SdlRendererPtr renderer) : renderer_(std::move(renderer)) {}

bool RendererPresenter::CreateTexture() {
    texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_XRGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight));
    // Keeps Repaint from copying a texture that is missing or not yet filled.
    hasPicture_ = false;
    return texture_ != nullptr;
}

bool RendererPresenter::Present(const std::uint32_t* picture) {
    if (!texture_)
        return false;
    // The pitch is in bytes, so the picture's rows must follow each other without padding.
    SDL_UpdateTexture(texture_.get(), nullptr, picture, kScreenWidth * kBytesPerPixel);
    hasPicture_ = true;
    return Repaint();
}

bool RendererPresenter::Repaint() {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &width, &height);
    // Catches a changed output size even when nobody called UpdateLayout.
    if (width != outputWidth_ || height != outputHeight_)
        UpdateLayout();
    SDL_RenderClear(renderer_.get());
    if (hasPicture_) {
        const SDL_Rect target{picture_.x, picture_.y, picture_.width, picture_.height};
        SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, &target);
    }
    SDL_RenderPresent(renderer_.get());
    return true;
}

void RendererPresenter::UpdateLayout() {
    SDL_GetRendererOutputSize(renderer_.get(), &outputWidth_, &outputHeight_);
    picture_ = FitPicture(outputWidth_, outputHeight_);
    if (texture_) {
        // The scale mode belongs to the texture, so Restore must create the new one before it
        // calls UpdateLayout.
        SDL_SetTextureScaleMode(
            texture_.get(), picture_.IntegerScale() ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    }
}

bool RendererPresenter::Restore() {
    const bool made = CreateTexture();
    UpdateLayout();
    return made;
}

bool RendererPresenter::WaitsForRetrace() const {
    // Zeroed, so a failed query reads as no vsync.
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_.get(), &info);
    return (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

void RendererPresenter::StopWaitingForRetrace() {
    SDL_RenderSetVSync(renderer_.get(), 0);
}

}  // namespace zensora
