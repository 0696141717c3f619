// What one main-menu pass costs from drawing to the window, as the real game does it
// without a graphics card: the background and texts into the menu buffer, its visible part
// onto the screen, the backend's copy for screenshots and repaints, and the present into
// the window's memory at 1920x1080 (whole scale, 2x) and 1366x768 (non-whole). The pointer
// rests, the highlight pulses: the picture changes a little every pass.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "media/codecs/sdl_handles.h"
#include "media/drawing/screen.h"
#include "media/drawing/surface.h"
#include "media/sdl/surface_presenter.h"
#include "shell/menu_texts.h"
#include "tests/support/noise_surface.h"
#include "tests/support/test_fonts.h"

namespace zensora {
namespace {

constexpr int kMargin = 16;
constexpr Rect kVisible{kMargin, kMargin, kMargin + kScreenWidth, kMargin + kScreenHeight};
constexpr int kPulseSteps = 102;

void MenuPassPresented(benchmark::State& state, int windowWidth, int windowHeight) {
    // A window in memory only, as the window's shared memory is under X.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (SDL_VideoInit(nullptr) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    {
        SdlWindowPtr window(
            SDL_CreateWindow("bench", 0, 0, windowWidth, windowHeight, SDL_WINDOW_HIDDEN));
        SurfacePresenter presenter(window.get(), ScaleMode::Auto);
        const Surface background = testing::NoiseSurface(kScreenWidth, kScreenHeight, 1);
        Surface crosshair(32, 32);
        crosshair.SetColorKey(0);
        crosshair.BltColorFill(Rect{14, 0, 18, 32}, 0xFFFFFF);
        Surface buffer(kScreenWidth + 2 * kMargin, kScreenHeight + 2 * kMargin);
        buffer.SetFont(kMenuFont);
        Surface primary(kScreenWidth, kScreenHeight);
        Surface kept(kScreenWidth, kScreenHeight);
        int pass = 0;
        for (auto _ : state) {
            buffer.BltFast(kMargin, kMargin, background, Rect{}, DDBLTFAST_WAIT);
            for (size_t i = 0; i < kMenuEntries.size(); ++i) {
                const bool selected = i == 0;
                buffer.SetForeColor(selected ? RGB(0, 254 - pass % kPulseSteps, 0)
                                             : RGB(255, 255, 255));
                buffer.DrawText(kEntryTextX, kMenuEntries[i].y, kMenuEntries[i].text,
                                testing::TestFonts());
            }
            buffer.BltFast(400, 240, crosshair, Rect{}, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
            primary.BltFast(0, 0, buffer, kVisible, DDBLTFAST_WAIT);
            kept.BltFast(0, 0, primary, Rect{}, DDBLTFAST_WAIT);
            presenter.Present(kept);
            ++pass;
        }
    }
    SDL_VideoQuit();
}

void BM_MenuPassPresentedAt1920x1080(benchmark::State& state) {
    MenuPassPresented(state, 1920, 1080);
}
BENCHMARK(BM_MenuPassPresentedAt1920x1080)->Unit(benchmark::kMicrosecond);

void BM_MenuPassPresentedAt1366x768(benchmark::State& state) {
    MenuPassPresented(state, 1366, 768);
}
BENCHMARK(BM_MenuPassPresentedAt1366x768)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zensora
