#include "stage/bitmaps.h"

#include <memory>
#include <string>
#include <utility>

#include "media/codecs/bmp_decoding.h"
#include "media/trace_events.h"
#include "resources/resources.h"

namespace zensora {

Surface CreateSurfaceFromResource(std::string_view name, int width, int height) {
    const auto bytes = FindResource(name);
    if (bytes.empty())
        throw BitmapUnavailable{std::string(name), "no such resource"};
    DecodedPicture decoded = DecodeBmp(bytes, width, height);
    if (!decoded.picture)
        throw BitmapUnavailable{std::string(name), decoded.error};
    return std::move(*decoded.picture);
}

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
    pencil = CreateSurfaceFromResource("R06", 5, 25);
    pencil.SetColorKey(white);
    ShowMenuProgress();
    titleBackground = CreateSurfaceFromResource("R01", kScreenWidth, kScreenHeight);
    ShowMenuProgress();
    settingsBackground = CreateSurfaceFromResource("R02", kScreenWidth, kScreenHeight);
    ShowMenuProgress();
    crosshair = CreateSurfaceFromResource("R03", 32, 32);
    ShowMenuProgress();
    crosshair.SetColorKey(0);
    display_.MenuBuffer().SetFont(FontSpec{"Arial", 20, true});
}

void Bitmaps::LoadGameBitmaps() {
    ShowGameProgress(true);
    floor = CreateSurfaceFromResource("R04", 640, 530);
    ShowGameProgress(false);
    for (int mark = 1; mark <= 6; ++mark) {
        whiteSheet[mark] = CreateSurfaceFromResource("R1" + std::to_string(mark), 50, 70);
        ShowGameProgress(false);
    }
    for (int mark = 1; mark <= 6; ++mark) {
        blackSheet[mark] = CreateSurfaceFromResource("R2" + std::to_string(mark), 50, 70);
        ShowGameProgress(false);
    }
    reprimand = CreateSurfaceFromResource("R08", 50, 70);
    ShowGameProgress(false);
    book = CreateSurfaceFromResource("R05", 30, 40);
    ShowGameProgress(false);
    const PixelFormat format = display_.Primary().GetPixelFormat();
    book.SetColorKey(format.blueMask);
    reprimand.SetColorKey(format.blueMask);
    ShowGameProgress(false);
    pupil = CreateSurfaceFromResource("R07", 32, 32);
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
