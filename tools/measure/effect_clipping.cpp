// Counts the output samples at full scale while the game's effects overlap as in fast
// firing with hits: a shot every 10 ms, a hit every 30 ms, the other three now and then,
// for the given seconds, through SDL's disk audio driver.
// Usage: zensora-effect-clipping OUTPUT.raw [SECONDS]
#include <SDL.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "media/sdl/sdl_audio.h"
#include "resources/resources.h"

namespace {

constexpr int kCopies = 100;
constexpr auto kStep = std::chrono::milliseconds(10);
constexpr std::array<const char*, 6> kEffectNames{"", "HIT", "VHIT", "SHOT", "VTAKEN", "TAKEN"};

// Which effects start at step n: the shot each step, the hit each third, the rest seldom.
std::vector<int> EffectsAt(int step) {
    std::vector<int> effects{3};
    if (step % 3 == 0)
        effects.push_back(1);
    if (step % 17 == 0)
        effects.push_back(2);
    if (step % 23 == 0)
        effects.push_back(5);
    if (step % 97 == 0)
        effects.push_back(4);
    return effects;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.raw [SECONDS]\n", argv[0]);
        return 2;
    }
    const std::string output = argv[1];
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 10;
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    {
        zensora::SdlAudio audio;
        if (!audio.Open())
            return 1;
        for (int n = 1; n < static_cast<int>(kEffectNames.size()); ++n) {
            if (!audio.LoadEffect(n, zensora::FindResource(kEffectNames[n])))
                return 1;
        }
        int copy = 0;
        const int steps = seconds * 100;
        auto next = std::chrono::steady_clock::now();
        for (int step = 0; step < steps; ++step) {
            for (const int effect : EffectsAt(step)) {
                copy = (copy + 1) % kCopies;
                audio.PlayEffect(copy, effect);
            }
            next += kStep;
            std::this_thread::sleep_until(next);
        }
    }
    std::ifstream in(output, std::ios::binary);
    std::vector<std::int16_t> samples;
    std::int16_t sample = 0;
    while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) samples.push_back(sample);
    long clipped = 0;
    int peak = 0;
    for (const std::int16_t s : samples) {
        if (s == INT16_MAX || s == INT16_MIN)
            ++clipped;
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    std::printf("%zu samples, %ld at full scale, peak %d\n", samples.size(), clipped, peak);
    return 0;
}
