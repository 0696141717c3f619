// The cost of loading both bitmap sets (done at the start of every school year) and of
// one colour-keyed 50 x 70 sprite blit into the play buffer.
#include <benchmark/benchmark.h>

#include <stdexcept>

#include "stage/bitmaps.h"
#include "stage/display.h"
#include "tests/support/fake_platform.h"

namespace zensora {
namespace {

void BM_LoadMenuAndGameBitmaps(benchmark::State& state) {
    testing::FakePlatform platform;
    Display display(platform, Tracer{});
    if (!display.TakeScreen())
        throw std::runtime_error("no screen");
    Bitmaps bitmaps(display);
    for (auto _ : state) {
        bitmaps.LoadMenuBitmaps();
        bitmaps.LoadGameBitmaps();
        benchmark::DoNotOptimize(bitmaps.pupil.Pixels());
    }
}
BENCHMARK(BM_LoadMenuAndGameBitmaps)->Unit(benchmark::kMillisecond);

void BM_LoadGameBitmaps(benchmark::State& state) {
    testing::FakePlatform platform;
    Display display(platform, Tracer{});
    if (!display.TakeScreen())
        throw std::runtime_error("no screen");
    Bitmaps bitmaps(display);
    for (auto _ : state) {
        bitmaps.LoadGameBitmaps();
        benchmark::DoNotOptimize(bitmaps.pupil.Pixels());
    }
}
BENCHMARK(BM_LoadGameBitmaps)->Unit(benchmark::kMillisecond);

// The reprimand: a 50 x 70 sheet keyed on blue, blitted onto the 640 x 480 play buffer.
void BM_KeyedSheetBlit(benchmark::State& state) {
    Surface sheet = CreateSurfaceFromResource("R08", 50, 70);
    sheet.SetColorKey(0x0000FF);
    Surface playBuffer(640, 480);
    int x = 100;
    for (auto _ : state) {
        playBuffer.BltFast(x, 300, sheet, Rect{}, DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY);
        x = x >= 500 ? 0 : x + 7;
        benchmark::DoNotOptimize(playBuffer.Pixels());
    }
}
BENCHMARK(BM_KeyedSheetBlit)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zensora
