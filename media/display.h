#pragma once
// The screen and the pictures every screen is composed in: the 640 x 480 primary
// surface that reaches the screen, the menu buffer (16-pixel margin) and the play
// buffer (100-pixel margin), and the check that brings a lost display back.
#include "media/platform.h"
#include "media/surface.h"

namespace zensora {

inline constexpr Rect kMenuVisibleRect{16, 16, 656, 496};
inline constexpr Rect kPlayViewRect{100, 100, 740, 580};

// What the surface checks keep going besides the display (the background music).
class MusicUpkeep {
  public:
    virtual ~MusicUpkeep() = default;
    virtual void TestMusic() = 0;
};

class Display {
  public:
    explicit Display(Platform& platform) : platform_(platform) {}

    Platform& platform() { return platform_; }
    Surface& Primary() { return primary_; }
    Surface& MenuBuffer() { return menuBuffer_; }
    Surface& PlayBuffer() { return playBuffer_; }

    // Takes the screen, creates the primary surface and the menu buffer, clears the
    // screen to black. False when no display can be had.
    bool TakeScreen();
    // A new play buffer for a game; the screen cleared to black.
    void NewPlayBuffer();
    // Gives the desktop back.
    void Release();

    // Lets pending window events run and the music go on; while the display belongs to
    // another program, waits (repeating both), then restores. True when it was restored.
    bool CheckLost(MusicUpkeep& music);

    // Shows the primary surface (one per menu pass or play frame).
    void Present();
    // One turn of a polling wait: shows what was drawn onto the primary surface since
    // the last present, then idles about 1 ms.
    void WaitTurn();

  private:
    Platform& platform_;
    Surface primary_;
    Surface menuBuffer_;
    Surface playBuffer_;
    std::uint64_t presentedGeneration_ = ~std::uint64_t{0};
};

}  // namespace zensora
