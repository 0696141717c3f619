/*
 * Decodes the embedded bitmaps into surfaces and draws the loading screen between the loads. Both
 * sets go through Load, which looks a picture up by name among those handed to the worker thread
 * and otherwise decodes it on the spot. The pencil doubles as the progress mark, so the menu set
 * has to be loaded before a game load that shows its progress. Colour keys are set again after
 * every load, because a load replaces the surface.
 */
#include "stage/bitmaps.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "media/codecs/bmp_decoding.h"
#include "media/trace/trace_events.h"
#include "resources/resources.h"

namespace zensora {

Surface CreateSurfaceFromResource(std::string_view name, int width, int height, Surface reuse) {
    const auto bytes = FindResource(name);
    if (bytes.empty())
        throw BitmapUnavailable{std::string(name), "no such resource"};
    Result<Surface> decoded = DecodeBmp(bytes, width, height, std::move(reuse));
    if (!decoded)
        throw BitmapUnavailable{std::string(name), decoded.GetError().message};
    return std::move(decoded).Value();
}

namespace {

// The menu set, in the order it is loaded.
constexpr PictureSize kPencil{"R06", 5, 25};
constexpr PictureSize kTitleBackground{"R01", kScreenWidth, kScreenHeight};
constexpr PictureSize kSettingsBackground{"R02", kScreenWidth, kScreenHeight};
constexpr PictureSize kCrosshair{"R03", 32, 32};
// The worker decodes in this order and LoadMenuBitmaps asks in the same one; in another order a
// load could wait for pictures it does not need yet.
constexpr PictureSize kMenuSet[] = {kPencil, kTitleBackground, kSettingsBackground, kCrosshair};

// The game set. The floor is taller than the screen: it scrolls.
constexpr PictureSize kFloor{"R04", kScreenWidth, 530};
constexpr int kSheetWidth = 50;
constexpr int kSheetHeight = 70;
constexpr PictureSize kReprimand{"R08", kSheetWidth, kSheetHeight};
constexpr PictureSize kBook{"R05", 30, 40};
constexpr PictureSize kPupil{"R07", 32, 32};

// The loading screen: its text, and a row of pencils side by side with gaps as wide.
constexpr Point kLoadingTextAt{10, 200};
constexpr int kPencilRowLeft = 10;
constexpr int kPencilRowTop = 230;
constexpr int kPencilStep = 2 * kPencil.width;

}  // namespace

void Bitmaps::DecodeMenuBitmapsAhead() {
    // One thread, in loading order: the first step also needs a core, for the X server.
    std::vector<std::promise<Surface>> promises(std::size(kMenuSet));
    // The futures are all stored before the thread starts. From then on the worker touches only
    // its own promises and the constant table, so ahead_ needs no lock.
    for (size_t i = 0; i < promises.size(); ++i)
        ahead_.push_back({kMenuSet[i].name, promises[i].get_future()});
    decoder_ = std::jthread([promises = std::move(promises)]() mutable {
        for (size_t i = 0; i < promises.size(); ++i) {
            const PictureSize& picture = kMenuSet[i];
            try {
                promises[i].set_value(
                    CreateSurfaceFromResource(picture.name, picture.width, picture.height));
            } catch (...) {
                // An exception leaving the thread's function would end the program. Stored here,
                // it is thrown again by get() in Load, on the loading thread.
                promises[i].set_exception(std::current_exception());
            }
        }
    });
}

void Bitmaps::Load(Surface& held, const PictureSize& picture) {
    const auto ahead =
        std::find_if(ahead_.begin(), ahead_.end(),
                     [&picture](const PictureAhead& a) { return a.name == picture.name; });
    if (ahead == ahead_.end()) {
        // In the same memory where it fits.
        held =
            CreateSurfaceFromResource(picture.name, picture.width, picture.height, std::move(held));
        return;
    }
    // The future is moved out before erase destroys its entry. The entry goes before get(), which
    // waits for the worker and may throw, so a later load of this name decodes afresh instead of
    // asking a spent future.
    std::future<Surface> decoded = std::move(ahead->picture);
    ahead_.erase(ahead);
    held = decoded.get();
}

void Bitmaps::ShowProgress(int& x, LoadingScreen screen) {
    if (screen == LoadingScreen::Hidden)
        return;
    // An offset of 0 marks the first step drawn in a row, so the trace gets one event per row and
    // not one per pencil.
    if (x == 0)
        display_.tracer().Trace(trace::ScreenShown, trace::Screen::Loading);
    Surface& primary = display_.Primary();
    primary.SetForeColor(kWhite);
    primary.DrawText(kLoadingTextAt.x, kLoadingTextAt.y, "Loading...");
    primary.BltFast(x + kPencilRowLeft, kPencilRowTop, pencil,
                    Rect{0, 0, kPencil.width, kPencil.height},
                    DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY);
    x += kPencilStep;
    display_.PresentStep();
}

void Bitmaps::ShowMenuProgress(LoadingScreen screen) {
    ShowProgress(menuProgressX_, screen);
}

void Bitmaps::ShowGameProgress(LoadingScreen screen) {
    ShowProgress(gameProgressX_, screen);
}

// Carries on the row where LoadGameBitmaps left it: the 19 steps of a shown load bring the offset
// to 190, so the next pencil is drawn at x = 190 + 10 = 200.
void Bitmaps::ShowGameProgress() {
    ShowGameProgress(LoadingScreen::Shown);
}

void Bitmaps::LoadMenuBitmaps(LoadingScreen screen) {
    const PixelFormat format = display_.Primary().GetPixelFormat();
    // All mask bits together are white: in a 5-6-5 format 0xF800 | 0x07E0 | 0x001F = 0xFFFF.
    const std::uint32_t white = format.redMask | format.greenMask | format.blueMask;
    Load(pencil, kPencil);
    pencil.SetColorKey(white);
    ShowMenuProgress(screen);
    Load(titleBackground, kTitleBackground);
    ShowMenuProgress(screen);
    Load(settingsBackground, kSettingsBackground);
    ShowMenuProgress(screen);
    Load(crosshair, kCrosshair);
    ShowMenuProgress(screen);
    crosshair.SetColorKey(0);
    display_.MenuBuffer().SetFont(kMenuFont);
}

void Bitmaps::LoadGameBitmaps(LoadingScreen screen) {
    gameProgressX_ = 0;
    ShowGameProgress(screen);
    Load(floor, kFloor);
    ShowGameProgress(screen);
    for (int mark = 1; mark <= 6; ++mark) {
        // The PictureSize only views the temporary name string, which lives until Load has
        // returned; Load keeps no view of it.
        Load(whiteSheet[mark], {"R1" + std::to_string(mark), kSheetWidth, kSheetHeight});
        ShowGameProgress(screen);
    }
    for (int mark = 1; mark <= 6; ++mark) {
        Load(blackSheet[mark], {"R2" + std::to_string(mark), kSheetWidth, kSheetHeight});
        ShowGameProgress(screen);
    }
    Load(reprimand, kReprimand);
    ShowGameProgress(screen);
    Load(book, kBook);
    ShowGameProgress(screen);
    const PixelFormat format = display_.Primary().GetPixelFormat();
    book.SetColorKey(format.blueMask);
    reprimand.SetColorKey(format.blueMask);
    ShowGameProgress(screen);
    Load(pupil, kPupil);
    ShowGameProgress(screen);
    pupil.SetColorKey(format.redMask | format.greenMask | format.blueMask);
    ShowGameProgress(screen);
}

// With Wait, CheckLost answers either Ours, which needs no work, or Restored, after which both
// sets are loaded without a loading screen.
void CheckMenuSurfaces(Display& display, Bitmaps& bitmaps, MusicUpkeep& music) {
    if (display.CheckLost(music, UnfocusedWindow::Wait) != DisplayCheck::Restored)
        return;
    bitmaps.LoadGameBitmaps();
    bitmaps.LoadMenuBitmaps();
}

DisplayCheck CheckGameSurfaces(Display& display, Bitmaps& bitmaps, MusicUpkeep& music) {
    const DisplayCheck check = display.CheckLost(music, UnfocusedWindow::Report);
    if (check != DisplayCheck::Restored)
        return check;
    bitmaps.LoadMenuBitmaps();
    bitmaps.LoadGameBitmaps();
    return check;
}

}  // namespace zensora
