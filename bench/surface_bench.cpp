// What one main-menu pass costs, next to the bare copy of the same pixel bytes, and the
// cost of a keyed sprite and of text that misses the line cache.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "media/codecs/fonts.h"
#include "media/drawing/surface.h"
#include "shell/menu_texts.h"
#include "tests/support/noise_surface.h"
#include "tests/support/test_fonts.h"

namespace zensora {
namespace {

constexpr Rect kVisible{16, 16, 656, 496};

// A white ring and cross on black, black being the key.
Surface Crosshair() {
    Surface crosshair(32, 32);
    crosshair.SetForeColor(RGB(255, 255, 255));
    crosshair.SetFillColor(RGB(0, 0, 0));
    crosshair.DrawRoundedBox(4, 4, 28, 28, 24, 24);
    crosshair.DrawLine(16, 0, 16, 31);
    crosshair.DrawLine(0, 16, 31, 16);
    crosshair.SetColorKey(0);
    return crosshair;
}

void BM_MenuPass(benchmark::State& state) {
    const Surface background = testing::NoiseSurface(640, 480, 1);
    const Surface crosshair = Crosshair();
    Surface buffer(672, 512);
    Surface primary(640, 480);
    buffer.SetFont(kMenuFont);
    int pass = 0;
    for (auto _ : state) {
        buffer.BltFast(16, 16, background, Rect{}, DDBLTFAST_WAIT);
        for (size_t i = 0; i < kMenuEntries.size(); ++i) {
            const bool selected = i == static_cast<size_t>(pass % kEntryCount);
            buffer.SetForeColor(selected ? RGB(0, 254 - pass % 102, 0) : RGB(255, 255, 255));
            buffer.DrawText(kEntryTextX, kMenuEntries[i].y, kMenuEntries[i].text,
                            testing::TestFonts());
        }
        buffer.BltFast(pass % 640, 240, crosshair, Rect{}, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
        primary.BltFast(0, 0, buffer, kVisible, DDBLTFAST_WAIT);
        benchmark::DoNotOptimize(primary.Pixels());
        ++pass;
    }
    state.SetBytesProcessed(state.iterations() * 2 * 640 * 480 * 4);
}
BENCHMARK(BM_MenuPass);

// The floor under the menu pass: the background and the visible part copied as bytes.
void BM_MenuPassBytesMemcpy(benchmark::State& state) {
    const std::vector<std::uint32_t> background(640 * 480, 0x123456);
    std::vector<std::uint32_t> buffer(640 * 480);
    std::vector<std::uint32_t> primary(640 * 480);
    const size_t bytes = background.size() * sizeof(std::uint32_t);
    for (auto _ : state) {
        std::memcpy(buffer.data(), background.data(), bytes);
        benchmark::ClobberMemory();
        std::memcpy(primary.data(), buffer.data(), bytes);
        benchmark::DoNotOptimize(primary.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 2 * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_MenuPassBytesMemcpy);

void BM_KeyedSpriteBlit50x70(benchmark::State& state) {
    Surface sprite = testing::NoiseSurface(50, 70, 7);
    sprite.BltColorFill(Rect{0, 0, 50, 10}, 0xFF00FF);  // a keyed band, as round a sheet
    sprite.SetColorKey(0xFF00FF);
    Surface buffer(640, 480);
    int x = 0;
    for (auto _ : state) {
        buffer.BltFast(x, 300, sprite, Rect{}, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
        benchmark::DoNotOptimize(buffer.Pixels());
        x = (x + 1) % 590;
    }
}
BENCHMARK(BM_KeyedSpriteBlit50x70);

// Text drawn from the line cache, as in the menu, and text rendered anew every time.
void BM_DrawMenuEntry(benchmark::State& state) {
    const bool cached = state.range(0) != 0;
    Fonts fonts;
    std::vector<std::string> texts;
    const size_t count = cached ? 1 : 2 * Fonts::kCachedLines;  // cycling past the cache
    for (size_t i = 0; i < count; ++i) texts.push_back("Einstellungen " + std::to_string(i));
    Surface buffer(672, 512);
    buffer.SetFont(kMenuFont);
    buffer.SetForeColor(RGB(255, 255, 255));
    size_t next = 0;
    for (auto _ : state) {
        buffer.DrawText(50, 300, texts[next], fonts);
        next = (next + 1) % count;
        benchmark::DoNotOptimize(buffer.Pixels());
    }
}
BENCHMARK(BM_DrawMenuEntry)->ArgName("cached")->Arg(1)->Arg(0);

}  // namespace
}  // namespace zensora
