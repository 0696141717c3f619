#pragma once
// Shows the picture through an SDL renderer: a streaming texture, scaled to the window by
// the renderer (on the graphics card where there is one), black bars around it. A sharp
// picture is first enlarged with nearest pixels into a texture of a whole multiple of its
// size, which is then scaled smoothly to its place.
#include <cstdint>
#include <memory>

#include "media/codecs/sdl_handles.h"
#include "media/sdl/picture_presenter.h"
#include "media/sdl/sdl_input.h"

struct SDL_Window;

namespace zensora {

class RendererPresenter final : public PicturePresenter {
  public:
    // A renderer for the window, with vsync where it can be had; none when no renderer
    // can be made (SDL_GetError says why).
    static std::unique_ptr<RendererPresenter> Create(SDL_Window* window, ScaleMode mode);
    RendererPresenter(SdlRendererPtr renderer, ScaleMode mode);

    bool Present(const Surface& picture) override;
    bool Repaint() override;
    bool HasPicture() const override { return hasPicture_; }
    OutputSize Output() override;
    void UpdateLayout() override;
    bool Restore() override;
    bool WaitsForRetrace() const override;
    void StopWaitingForRetrace() override;

    // Where the picture lies in the renderer's output pixels.
    PictureRect Picture() const { return picture_; }

  private:
    bool CreateTexture();
    // The texture of the nearest enlargement, for a picture that is not a whole multiple;
    // none when the renderer cannot draw into one, so that the picture is scaled directly.
    void PrepareEnlargement();

    SdlRendererPtr renderer_;
    ScaleMode mode_;
    SdlTexturePtr texture_;
    SdlTexturePtr enlarged_;
    PixelMark textureMark_;  // of the surface the texture was last updated from
    PictureRect picture_;    // in renderer output pixels
    int outputWidth_ = 0;
    int outputHeight_ = 0;
    bool hasPicture_ = false;
};

}  // namespace zensora
