// What presenting one whole new picture costs at a non-whole scale (640x480 to 1024x768,
// as on a 1366x768 screen), sharp (the same from a 2x nearest enlargement, and 1440x1080
// from 3x as on a 1920x1080 screen) and at a whole one (to 1280x960), next to the floor:
// writing the 1024x768 target once.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "media/sdl/picture_scaler.h"

namespace zensora {
namespace {

constexpr int kSourceWidth = 640;
constexpr int kSourceHeight = 480;

// A picture with detail everywhere, 0x00RRGGBB.
std::vector<std::uint32_t> Noise(std::uint32_t seed) {
    std::vector<std::uint32_t> pixels(static_cast<size_t>(kSourceWidth) * kSourceHeight);
    for (std::uint32_t& pixel : pixels) {
        seed = seed * 1664525u + 1013904223u;
        pixel = (seed >> 8) & 0xFFFFFF;
    }
    return pixels;
}

void ScaleWholePicture(benchmark::State& state, int targetWidth, int targetHeight, ScalerPath path,
                       int nearest = 1) {
    const std::vector<ScalerPath> runnable = RunnablePaths();
    if (std::find(runnable.begin(), runnable.end(), path) == runnable.end()) {
        state.SkipWithError("this processor cannot run the path");
        return;
    }
    const std::vector<std::uint32_t> source = Noise(1);
    std::vector<std::uint32_t> target(static_cast<size_t>(targetWidth) * targetHeight);
    PictureScaler scaler(kSourceWidth, kSourceHeight, targetWidth, targetHeight, path, nearest);
    for (auto _ : state) {
        scaler.Scale(source.data(), RowSpan{0, kSourceHeight},
                     PixelTarget{target.data(), targetWidth});
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(target.size()) * 4);
}

// By path: 0 plain, 1 SSE2, 2 SSSE3, 3 AVX2.
void BM_ScaleTo1024x768(benchmark::State& state) {
    ScaleWholePicture(state, 1024, 768, static_cast<ScalerPath>(state.range(0)));
}
BENCHMARK(BM_ScaleTo1024x768)->ArgName("path")->DenseRange(0, 3);

void BM_ScaleSharpTo1024x768(benchmark::State& state) {
    ScaleWholePicture(state, 1024, 768, FastestPath(), 2);
}
BENCHMARK(BM_ScaleSharpTo1024x768);

void BM_ScaleTo1440x1080(benchmark::State& state) {
    ScaleWholePicture(state, 1440, 1080, FastestPath());
}
BENCHMARK(BM_ScaleTo1440x1080);

void BM_ScaleSharpTo1440x1080(benchmark::State& state) {
    ScaleWholePicture(state, 1440, 1080, FastestPath(), 3);
}
BENCHMARK(BM_ScaleSharpTo1440x1080);

void BM_ScaleTo1280x960(benchmark::State& state) {
    ScaleWholePicture(state, 1280, 960, FastestPath());
}
BENCHMARK(BM_ScaleTo1280x960);

// The yardstick: a 1024x768 target written once from a picture of its size.
void BM_Copy1024x768(benchmark::State& state) {
    const std::vector<std::uint32_t> source(1024 * 768, 0x123456);
    std::vector<std::uint32_t> target(source.size());
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size() * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(target.size()) * 4);
}
BENCHMARK(BM_Copy1024x768);

}  // namespace
}  // namespace zensora
