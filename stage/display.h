#pragma once
// The screen and the pictures every screen is composed in: the 640 x 480 primary
// surface that reaches the screen, the menu buffer (16-pixel margin), the play buffer
// that a play frame is composed in (as large as the screen; what overhangs it is
// clipped), and the check that brings a lost display back.
#include <optional>

#include "media/codecs/fonts.h"
#include "media/drawing/screen.h"
#include "media/drawing/surface.h"
#include "media/music_upkeep.h"
#include "media/platform.h"
#include "media/trace/tracer.h"

namespace zensora {

// What a surface check found.
enum class DisplayCheck {
    Ours,       // the display is the game's
    Restored,   // it was lost, has been waited for and is restored
    Unfocused,  // a window in sight without the focus (only when the caller asks for it)
};

// What a surface check does with a window in sight that lost the focus.
enum class UnfocusedWindow {
    Wait,    // as with a lost display: wait until it has the focus again, then restore
    Report,  // answer Unfocused at once; the caller pauses
};

class Display {
  public:
    // The surfaces draw their texts with the display's own font service.
    // `fonts` finds the texts' font files (fontconfig by default). The screens trace
    // what they show to `tracer`.
    Display(Platform& platform, Tracer tracer, FontResolver fonts = ResolveFontFile);
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    Platform& platform() { return platform_; }
    const Tracer& tracer() const { return tracer_; }
    Surface& Primary() { return primary_; }
    Surface& MenuBuffer() { return menuBuffer_; }
    Surface& PlayBuffer() { return playBuffer_; }

    // Takes the screen, creates the primary surface and the menu buffer, clears the
    // screen to black. False when no display can be had. The surfaces are made and the
    // fonts opened on another thread while the platform's TakeDisplay runs.
    Result<void> TakeScreen();
    // A new play buffer for a game; the screen cleared to black.
    void NewPlayBuffer();
    // Gives the desktop back.
    void Release();
    // The first of the fonts the screens draw their texts in that cannot be found or
    // opened; none when all can.
    std::optional<FontSpec> MissingFont();

    // Lets pending window events run and the music go on; while the display belongs to
    // another program, waits (repeating both), then restores.
    DisplayCheck CheckLost(MusicUpkeep& music, UnfocusedWindow unfocused);

    // Shows the primary surface (one per menu pass).
    void Present();
    // Shows the primary surface at once, without waiting for the loop's pace: one step
    // of a loading screen.
    void PresentStep();
    // Shows a finished play frame: the play buffer's picture becomes the primary one
    // without a copy, and the primary's old picture is what the next frame is drawn over.
    // Until then the primary surface keeps the last frame shown, whatever the play buffer
    // holds, so that a message can be drawn over that frame.
    void PresentPlayBuffer();
    // One turn of a polling wait: shows what was drawn onto the primary surface since
    // the last present, then idles about 1 ms.
    void WaitTurn();

  private:
    void AttachFonts();
    // Opens the fonts the texts are drawn in, the loading screen's too.
    void OpenFonts();

    Platform& platform_;
    const Tracer tracer_;
    Fonts fonts_;
    Surface primary_;
    Surface menuBuffer_;
    Surface playBuffer_;
    std::uint64_t presentedGeneration_ = ~std::uint64_t{0};
};

}  // namespace zensora
