/*
 * Uploads the changed parts of the game's picture to a texture and draws it into the window.
 * Present brings the texture up to date and ends in Repaint, which can also run alone to draw the
 * last picture again. Both rely on UpdateLayout for the picture's place, the optional enlarged
 * texture and the scale modes; Repaint calls it when the output size has changed.
 */
#include "media/sdl/renderer_presenter.h"

#include <SDL.h>

#include <utility>

#include "media/drawing/screen.h"

namespace zensora {

namespace {

constexpr int kBytesPerPixel = 4;

}  // namespace

std::unique_ptr<RendererPresenter> RendererPresenter::Create(SDL_Window* window, ScaleMode mode) {
    SdlRendererPtr renderer(SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC));
    if (!renderer)
        renderer.reset(SDL_CreateRenderer(window, -1, 0));
    if (!renderer)
        return nullptr;
    auto presenter = std::make_unique<RendererPresenter>(std::move(renderer), mode);
    // The texture must exist before UpdateLayout, which sets its scale mode.
    if (!presenter->CreateTexture())
        return nullptr;
    SDL_SetRenderDrawColor(presenter->renderer_.get(), 0, 0, 0, 255);
    presenter->UpdateLayout();
    return presenter;
}

RendererPresenter::RendererPresenter(SdlRendererPtr renderer, ScaleMode mode)
    : renderer_(std::move(renderer)), mode_(mode) {}

bool RendererPresenter::CreateTexture() {
    texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_XRGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight));
    // A new texture holds nothing yet: with the old mark, Present would send only later changes,
    // and with hasPicture_ still true, Repaint would draw undefined pixels.
    enlarged_.reset();
    hasPicture_ = false;
    textureMark_ = PixelMark{};
    return texture_ != nullptr;
}

bool RendererPresenter::Present(const Surface& picture) {
    if (!texture_ || picture.Width() != kScreenWidth || picture.Height() != kScreenHeight)
        return false;
    // Only the parts written since the texture's last update are sent to it.
    for (const Rect& rect : picture.ChangedSince(textureMark_)) {
        const SDL_Rect part{rect.left, rect.top, rect.Width(), rect.Height()};
        // The pitch is that of a whole surface row, not of the part: a part at left 10, top 2
        // starts 2 * kScreenWidth + 10 pixels in.
        const std::uint32_t* from =
            picture.Pixels() + static_cast<std::ptrdiff_t>(rect.top) * kScreenWidth + rect.left;
        SDL_UpdateTexture(texture_.get(), &part, from, kScreenWidth * kBytesPerPixel);
    }
    textureMark_ = picture.Mark();
    hasPicture_ = true;
    return Repaint();
}

bool RendererPresenter::Repaint() {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &width, &height);
    if (width != outputWidth_ || height != outputHeight_)
        UpdateLayout();
    // Clears the whole output each time, since its contents are undefined after a present; this
    // also blackens the bars.
    SDL_RenderClear(renderer_.get());
    if (hasPicture_) {
        SDL_Texture* shown = texture_.get();
        // If the enlarged texture cannot become the target, the small one is drawn straight to its
        // place.
        if (enlarged_ && SDL_SetRenderTarget(renderer_.get(), enlarged_.get()) == 0) {
            SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, nullptr);
            // Back to the window, or the next copy would land in the enlarged texture.
            SDL_SetRenderTarget(renderer_.get(), nullptr);
            shown = enlarged_.get();
        }
        const SDL_Rect target{picture_.x, picture_.y, picture_.width, picture_.height};
        SDL_RenderCopy(renderer_.get(), shown, nullptr, &target);
    }
    SDL_RenderPresent(renderer_.get());
    return true;
}

void RendererPresenter::UpdateLayout() {
    SDL_GetRendererOutputSize(renderer_.get(), &outputWidth_, &outputHeight_);
    picture_ = FitPicture(outputWidth_, outputHeight_, mode_);
    PrepareEnlargement();
    if (texture_) {
        // Needs PrepareEnlargement done first: with an enlarged texture, this one is only copied
        // at a whole multiple, and the smoothing happens in the second copy.
        const bool nearest = picture_.IntegerScale() || enlarged_;
        SDL_SetTextureScaleMode(texture_.get(),
                                nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    }
}

void RendererPresenter::PrepareEnlargement() {
    const int width = picture_.nearest * kScreenWidth;
    const int height = picture_.nearest * kScreenHeight;
    if (picture_.nearest <= 1 || picture_.IntegerScale() ||
        !SDL_RenderTargetSupported(renderer_.get())) {
        enlarged_.reset();
        return;
    }
    int madeWidth = 0;
    int madeHeight = 0;
    // A resize that keeps the multiple keeps the texture; going from 2 to 3 makes a new one.
    if (enlarged_ &&
        SDL_QueryTexture(enlarged_.get(), nullptr, nullptr, &madeWidth, &madeHeight) == 0 &&
        madeWidth == width && madeHeight == height)
        return;
    enlarged_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_XRGB8888,
                                      SDL_TEXTUREACCESS_TARGET, width, height));
    if (enlarged_)
        SDL_SetTextureScaleMode(enlarged_.get(), SDL_ScaleModeLinear);
}

OutputSize RendererPresenter::Output() {
    OutputSize size;
    SDL_GetRendererOutputSize(renderer_.get(), &size.width, &size.height);
    return size;
}

bool RendererPresenter::Restore() {
    const bool made = CreateTexture();
    // Makes the enlarged texture again, which CreateTexture dropped. Until the next Present,
    // Repaint shows only black.
    UpdateLayout();
    return made;
}

bool RendererPresenter::WaitsForRetrace() const {
    // Zeroed, so a failed query counts as not waiting.
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_.get(), &info);
    return (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

void RendererPresenter::StopWaitingForRetrace() {
    SDL_RenderSetVSync(renderer_.get(), 0);
}

}  // namespace zensora
