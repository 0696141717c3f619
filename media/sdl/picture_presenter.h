#pragma once
// How the window shows the 640 x 480 picture, letterboxed: through a renderer
// (RendererPresenter) or straight into the window's own memory (SurfacePresenter).
#include <cstdint>

#include "media/drawing/surface.h"
#include "media/sdl/sdl_input.h"

namespace zensora {

class PicturePresenter {
  public:
    virtual ~PicturePresenter() = default;

    // Shows a new picture, kScreenWidth x kScreenHeight; false when nothing could show it.
    // Only what changed since the picture last shown is sent, when that was the same
    // surface (Surface::ChangedSince).
    virtual bool Present(const Surface& picture) = 0;
    // Shows the last picture again whole, bars and all (black before the first).
    virtual bool Repaint() = 0;
    // Whether there is a picture to show again.
    virtual bool HasPicture() const = 0;
    // The size in pixels of what the picture is placed into, which on a high-density
    // screen is larger than the window's size in its own coordinates.
    virtual OutputSize Output() = 0;
    // The window's size may have changed: place the picture anew.
    virtual void UpdateLayout() {}
    // Makes again what the picture is kept in, after the display came back.
    virtual bool Restore() { return Repaint(); }
    // Whether a present waits for the display's retrace.
    virtual bool WaitsForRetrace() const { return false; }
    // Presents return at once from now on.
    virtual void StopWaitingForRetrace() {}
};

}  // namespace zensora
