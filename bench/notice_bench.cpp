// What the backend's own pictures cost: keeping each shown picture (every present), the
// notice box laid over a copy of it (each present while one shows), the first notice of a
// run, and one screenshot written as a PNG (why it is written off the game's thread).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#include "media/codecs/fonts.h"
#include "media/drawing/screen.h"
#include "media/sdl/notice_box.h"
#include "media/sdl/screenshot_files.h"
#include "tests/support/noise_surface.h"
#include "tests/support/test_fonts.h"

namespace zensora {
namespace {

Surface Noise() {
    return testing::NoiseSurface(kScreenWidth, kScreenHeight, 7);
}

void BM_KeepShownPicture(benchmark::State& state) {
    const Surface picture = Noise();
    Surface kept(kScreenWidth, kScreenHeight);
    for (auto _ : state) {
        std::memcpy(kept.MutablePixels(), picture.Pixels(),
                    static_cast<std::size_t>(kScreenWidth) * kScreenHeight * 4);
        benchmark::DoNotOptimize(kept.Pixels());
    }
}
BENCHMARK(BM_KeepShownPicture);

void BM_ComposeNotice(benchmark::State& state) {
    const Surface picture = Noise();
    const NoticeImage notice = MakeNoticeImage("Musik 70 %", testing::TestFonts());
    Surface out;
    for (auto _ : state) {
        ComposeNotice(picture, notice, out);
        benchmark::DoNotOptimize(out.Pixels());
    }
}
BENCHMARK(BM_ComposeNotice);

// The first notice of a run: the backend's font service is made then, and opens its font.
void BM_FirstNotice(benchmark::State& state) {
    for (auto _ : state) {
        Fonts fonts;
        benchmark::DoNotOptimize(MakeNoticeImage("Musik 70 %", fonts).box.Pixels());
    }
}
BENCHMARK(BM_FirstNotice)->Unit(benchmark::kMillisecond);

// A picture of the menu's kind compresses about as well as this noise does not; the
// noise is the slow end.
void BM_WriteScreenshot(benchmark::State& state) {
    const Surface picture = Noise();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zensora-bench-" + std::to_string(getpid()));
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    for (auto _ : state) {
        const Result<std::filesystem::path> written = WriteScreenshot(picture, folder, local);
        state.PauseTiming();
        if (written)
            std::filesystem::remove(written.Value());
        state.ResumeTiming();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WriteScreenshot)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zensora
