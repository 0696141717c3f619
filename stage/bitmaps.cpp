#include "stage/bitmaps.h"

#include <memory>
#include <string>
#include <utility>

#include "media/codecs/bmp_decoding.h"
#include "media/trace_events.h"
#include "resources/resources.h"

namespace zensora {

Surface CreateSurfaceFromResource(std::string_view name, int width, int height, Surface reuse) {
    const auto bytes = FindResource(name);
    if (bytes.empty())
        throw BitmapUnavailable{std::string(name), "no such resource"};
    DecodedPicture decoded = DecodeBmp(bytes, width, height, std::move(reuse));
    if (!decoded.picture)
        throw BitmapUnavailable{std::string(name), decoded.error};
    return std::move(*decoded.picture);
}

namespace {

// Replaces the picture held with the named bitmap, in the same memory where it fits.
void Reload(Surface& held, std::string_view name, int width, int height) {
    held = CreateSurfaceFromResource(name, width, height, std::move(held));
}

}  // namespace

void Bitmaps::ShowProgress(int& x, bool loading) {
    if (!loading)
        return;
    if (x == 0 && display_.platform().Tracing()) {
        display_.platform().Trace(trace::ScreenShown(trace::Screen::Loading));
    }
    Surface& primary = display_.Primary();
    primary.SetForeColor(RGB(255, 255, 255));
    primary.DrawText(10, 200, "Loading...");
    primary.BltFast(x + 10, 230, pencil, Rect{0, 0, 5, 25}, DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY);
    x += 10;
    display_.PresentStep();
}

void Bitmaps::ShowMenuProgress() {
    ShowProgress(menuProgressX, menuLoading);
}

void Bitmaps::ShowGameProgress(bool reset) {
    if (reset)
        gameProgressX = 0;
    ShowProgress(gameProgressX, gameLoading);
}

void Bitmaps::LoadMenuBitmaps() {
    const PixelFormat format = display_.Primary().GetPixelFormat();
    const std::uint32_t white = format.redMask | format.greenMask | format.blueMask;
    Reload(pencil, "R06", 5, 25);
    pencil.SetColorKey(white);
    ShowMenuProgress();
    Reload(titleBackground, "R01", kScreenWidth, kScreenHeight);
    ShowMenuProgress();
    Reload(settingsBackground, "R02", kScreenWidth, kScreenHeight);
    ShowMenuProgress();
    Reload(crosshair, "R03", 32, 32);
    ShowMenuProgress();
    crosshair.SetColorKey(0);
    display_.MenuBuffer().SetFont(FontSpec{"Arial", 20, true});
}

void Bitmaps::LoadGameBitmaps() {
    ShowGameProgress(true);
    Reload(floor, "R04", 640, 530);
    ShowGameProgress(false);
    for (int mark = 1; mark <= 6; ++mark) {
        Reload(whiteSheet[mark], "R1" + std::to_string(mark), 50, 70);
        ShowGameProgress(false);
    }
    for (int mark = 1; mark <= 6; ++mark) {
        Reload(blackSheet[mark], "R2" + std::to_string(mark), 50, 70);
        ShowGameProgress(false);
    }
    Reload(reprimand, "R08", 50, 70);
    ShowGameProgress(false);
    Reload(book, "R05", 30, 40);
    ShowGameProgress(false);
    const PixelFormat format = display_.Primary().GetPixelFormat();
    book.SetColorKey(format.blueMask);
    reprimand.SetColorKey(format.blueMask);
    ShowGameProgress(false);
    Reload(pupil, "R07", 32, 32);
    ShowGameProgress(false);
    pupil.SetColorKey(format.redMask | format.greenMask | format.blueMask);
    ShowGameProgress(false);
}

void CheckMenuSurfaces(Display& display, Bitmaps& bitmaps, MusicUpkeep& music) {
    if (!display.CheckLost(music))
        return;
    bitmaps.LoadGameBitmaps();
    bitmaps.LoadMenuBitmaps();
}

bool CheckGameSurfaces(Display& display, Bitmaps& bitmaps, MusicUpkeep& music) {
    if (!display.CheckLost(music))
        return false;
    bitmaps.LoadMenuBitmaps();
    bitmaps.LoadGameBitmaps();
    return true;
}

}  // namespace zensora
