// The cost of loading both bitmap sets (done at the start of every school year) and of
// one colour-keyed 50 x 70 sprite blit into the play buffer.
#include <benchmark/benchmark.h>

#include "media/bitmaps.h"
#include "media/display.h"

namespace zensora {
namespace {

// A display that is always there and shows nothing.
class BenchPlatform final : public Platform {
  public:
    bool TakeDisplay() override { return true; }
    void RestoreDisplayMode() override {}
    void ShowStartupError(std::string_view, std::string_view) override {}
    int TestCooperativeLevel() override { return 0; }
    void RestoreAllSurfaces() override {}
    std::int64_t TickCount() override { return 0; }
    int SecondsSinceMidnight() override { return 0; }
    AudioDevice& Audio() override { return audio_; }

  private:
    void DoPresent(const Surface&) override {}
    void DoProcessMessages() override {}
    void DoIdle(int) override {}
    std::uint16_t DoGetAsyncKeyState(int) override { return 0; }
    Point DoGetCursorPos() override { return {}; }
    SilentAudio audio_;
};

void BM_LoadMenuAndGameBitmaps(benchmark::State& state) {
    BenchPlatform platform;
    Display display(platform);
    display.TakeScreen();
    Bitmaps bitmaps(display);
    for (auto _ : state) {
        bitmaps.LoadMenuBitmaps();
        bitmaps.LoadGameBitmaps();
        benchmark::DoNotOptimize(bitmaps.pupil.Pixels());
    }
}
BENCHMARK(BM_LoadMenuAndGameBitmaps)->Unit(benchmark::kMillisecond);

void BM_LoadGameBitmaps(benchmark::State& state) {
    BenchPlatform platform;
    Display display(platform);
    display.TakeScreen();
    Bitmaps bitmaps(display);
    for (auto _ : state) {
        bitmaps.LoadGameBitmaps();
        benchmark::DoNotOptimize(bitmaps.pupil.Pixels());
    }
}
BENCHMARK(BM_LoadGameBitmaps)->Unit(benchmark::kMillisecond);

// The reprimand: a 50 x 70 sheet keyed on blue, blitted onto the 840 x 680 play buffer.
void BM_KeyedSheetBlit(benchmark::State& state) {
    Surface sheet = CreateSurfaceFromResource("R08", 50, 70);
    sheet.SetColorKey(0x0000FF);
    Surface playBuffer(840, 680);
    int x = 100;
    for (auto _ : state) {
        playBuffer.BltFast(x, 300, sheet, Rect{}, DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY);
        x = x >= 600 ? 100 : x + 7;
        benchmark::DoNotOptimize(playBuffer.Pixels());
    }
}
BENCHMARK(BM_KeyedSheetBlit)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zensora
