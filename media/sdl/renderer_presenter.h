#pragma once
// Shows the picture through an SDL renderer: a streaming texture, scaled to the window by
// the renderer (on the graphics card where there is one), black bars around it.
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
    static std::unique_ptr<RendererPresenter> Create(SDL_Window* window);
    explicit RendererPresenter(SdlRendererPtr renderer);

    bool Present(const std::uint32_t* picture) override;
    bool Repaint() override;
    bool HasPicture() const override { return hasPicture_; }
    void UpdateLayout() override;
    bool Restore() override;
    bool WaitsForRetrace() const override;
    void StopWaitingForRetrace() override;

  private:
    bool CreateTexture();

    SdlRendererPtr renderer_;
    SdlTexturePtr texture_;
    PictureRect picture_;  // in renderer output pixels
    int outputWidth_ = 0;
    int outputHeight_ = 0;
    bool hasPicture_ = false;
};

}  // namespace zensora
