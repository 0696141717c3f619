#include "stage/display.h"

#include <future>
#include <utility>

#include "media/display_check.h"
#include "media/trace/trace_events.h"

namespace zensora {

namespace {
constexpr int kLostWaitMs = 10;
}  // namespace

std::optional<FontSpec> Display::MissingFont() {
    const FontSpec textFonts[] = {kMenuFont, kStatusLineFont};
    for (const FontSpec& font : textFonts) {
        if (!fonts_.Available(font))
            return font;
    }
    return std::nullopt;
}

Result<void> Display::TakeScreen() {
    // While the platform opens the window, which mostly waits on the desktop, the surfaces
    // are made and the fonts opened: the platform touches neither.
    std::future<void> prepared = std::async(std::launch::async, [this] {
        primary_ = Surface(kScreenWidth, kScreenHeight);
        menuBuffer_ = Surface(kMenuBufferWidth, kMenuBufferHeight);
        AttachFonts();
        OpenFonts();
    });
    Result<void> taken = platform_.TakeDisplay();
    prepared.get();
    if (!taken)
        return taken;
    primary_.BltColorFill(kScreenRect, 0);
    return Success();
}

void Display::OpenFonts() {
    // A surface draws in this font until one is set: the loading screen's.
    const FontSpec loadingFont;
    fonts_.Available(loadingFont);
    // Opens the screens' fonts; which one is missing is answered after.
    MissingFont();
}

void Display::NewPlayBuffer() {
    playBuffer_ = Surface(kScreenWidth, kScreenHeight);
    AttachFonts();
    primary_.BltColorFill(kScreenRect, 0);
}

Display::Display(Platform& platform, Tracer tracer, FontResolver fonts)
    : platform_(platform), tracer_(tracer), fonts_(std::move(fonts)) {
    AttachFonts();
}

void Display::AttachFonts() {
    primary_.SetTextRenderer(&fonts_);
    menuBuffer_.SetTextRenderer(&fonts_);
    playBuffer_.SetTextRenderer(&fonts_);
}

void Display::Release() {
    platform_.RestoreDisplayMode();
}

DisplayCheck Display::CheckLost(MusicUpkeep& music, UnfocusedWindow unfocused) {
    platform_.ProcessMessages();
    music.TestMusic();
    const int level = platform_.TestCooperativeLevel();
    if (level == kDisplayOurs)
        return DisplayCheck::Ours;
    if (level == kDisplayWindowUnfocused && unfocused == UnfocusedWindow::Report)
        return DisplayCheck::Unfocused;
    do {
        platform_.Idle(kLostWaitMs);
        platform_.ProcessMessages();
        music.TestMusic();
    } while (platform_.TestCooperativeLevel() != kDisplayOurs);
    platform_.RestoreAllSurfaces();
    tracer_.Trace(trace::Restored);
    presentedGeneration_ = ~std::uint64_t{0};
    return DisplayCheck::Restored;
}

void Display::Present() {
    platform_.Present(primary_);
    presentedGeneration_ = primary_.Generation();
}

void Display::PresentStep() {
    platform_.PresentStep(primary_);
    presentedGeneration_ = primary_.Generation();
}

void Display::PresentPlayBuffer() {
    // Both are screen-sized once a game has begun; before that, what there is is copied.
    if (!primary_.SwapPixels(playBuffer_))
        primary_.BltFast(0, 0, playBuffer_, kScreenRect, DDBLTFAST_WAIT);
    Present();
}

void Display::WaitTurn() {
    // Presents only after a change, so an idle wait does not show the same picture over and over.
    if (primary_.Generation() != presentedGeneration_)
        Present();
    platform_.Idle(1);
}

}  // namespace zensora
