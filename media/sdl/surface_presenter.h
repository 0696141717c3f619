#pragma once
// Shows the picture through the window's own pixel memory (shared with the X server where
// it can be) instead of a renderer: the picture is scaled straight into it, black bars are
// painted only when the window's size changes, and only the parts that changed since the
// last picture are scaled and sent. Used where nothing on a graphics card could scale.
#include <cstdint>
#include <optional>
#include <thread>
#include <vector>

#include "media/sdl/picture_presenter.h"
#include "media/sdl/picture_scaler.h"
#include "media/sdl/sdl_input.h"

struct SDL_Window;
struct SDL_Surface;

namespace zensora {

class SurfacePresenter final : public PicturePresenter {
  public:
    // The picture is kScreenWidth x kScreenHeight 32-bit pixels, 0x00RRGGBB.
    SurfacePresenter(SDL_Window* window, ScaleMode mode);

    // Whether the window's memory holds pixels laid out as the picture's; false also when
    // it cannot be had.
    bool Usable();
    // Shows the picture; false when the window's memory cannot be had.
    bool Present(const Surface& picture) override;
    // Shows the last picture again whole (black before the first), bars and all.
    bool Repaint() override;
    bool HasPicture() const override { return hasPicture_; }
    OutputSize Output() override;
    // Where the picture lies in the window's pixels.
    PictureRect Picture() const { return picture_; }
    // Starts mapping in the window's memory on other threads while the caller goes on; the
    // next present waits for it. The first picture then writes into memory already there.
    // Should SDL replace that memory before (a late resize), the mapping writes nothing:
    // at worst it faults in pages of a range that is gone or mapped anew.
    void MapInAhead();

  private:
    SDL_Surface* WindowSurface();
    // Takes the new picture's changes into shown_; gives where the picture changed.
    RectList TakeChanges(const Surface& picture);
    bool Show(const RectList& changed, bool whole);

    SDL_Window* window_;
    ScaleMode mode_;
    SDL_Surface* surface_ = nullptr;  // what the last present drew into; owned by SDL
    int surfaceWidth_ = 0;
    int surfaceHeight_ = 0;
    PictureRect picture_;
    std::optional<PictureScaler> scaler_;
    std::vector<std::uint32_t> shown_;  // the last picture, to find what changed
    PixelMark shownMark_;               // of the surface shown_ was last taken from
    bool hasPicture_ = false;
    bool windowBehind_ = false;  // a present failed: the window lacks some of shown_
    std::jthread mappingAhead_;  // last: joined before the rest goes
};

}  // namespace zensora
