// Plays the game's effects overlapping as in fast firing with hits (a shot every 10 ms, a
// hit every 30 ms, the other three now and then) for the given seconds through SDL's disk
// audio driver, and tells how the loudest stretches were held: the peak, how many frames
// sit at it, and the longest run of neighbouring frames there (1 for a limiter, many for a
// clipper). With a music level, a sine tune at that level (dBFS, RMS) plays under the
// effects, 2 s alone before and 3 s alone after the firing, and its level is told while
// the effects sound and while they do not. It also tells how far the output sits off
// centre (an offset the effects carry adds up when many sound at once), and with "storm"
// as the music level plays bursts of nine hits at once every 300 ms instead.
// Usage: zensora-effect-clipping OUTPUT.raw [SECONDS] [MUSIC_DBFS | storm]
#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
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
constexpr int kRate = 44100;
constexpr double kFullScale = 32768;
constexpr double kMusicHertz = 110;  // 55 whole periods in each half-second window
constexpr std::size_t kWindowFrames = kRate / 2;
constexpr auto kMusicAloneBefore = std::chrono::seconds(2);
constexpr auto kMusicAloneAfter = std::chrono::seconds(3);
constexpr std::size_t kOffsetWindowFrames = kRate / 20;  // 50 ms
constexpr int kStormHits = 9;
constexpr int kStormEverySteps = 30;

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

// A hit storm: nine hits in the same step, every 300 ms.
std::vector<int> StormAt(int step) {
    if (step % kStormEverySteps != 0)
        return {};
    return std::vector<int>(kStormHits, 1);
}

void Put(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>(value >> (8 * i)));
}

// A 16-bit mono WAV of a sine at `dbfs` (RMS).
void WriteMusic(const std::string& path, double dbfs, double seconds) {
    const auto frames = static_cast<std::uint32_t>(seconds * kRate);
    const double amplitude = kFullScale * std::sqrt(2.0) * std::pow(10.0, dbfs / 20);
    std::ofstream out(path, std::ios::binary);
    out << "RIFF";
    Put(out, 36 + 2 * frames, 4);
    out << "WAVEfmt ";
    Put(out, 16, 4);
    Put(out, 1, 2);  // PCM
    Put(out, 1, 2);  // mono
    Put(out, kRate, 4);
    Put(out, 2 * kRate, 4);
    Put(out, 2, 2);
    Put(out, 16, 2);
    out << "data";
    Put(out, 2 * frames, 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double v = amplitude * std::sin(2 * M_PI * kMusicHertz * i / kRate);
        Put(out, static_cast<std::uint16_t>(std::lrint(std::clamp(v, -32768.0, 32767.0))), 2);
    }
}

void PlayEffects(zensora::SdlAudio& audio, int seconds, bool storm) {
    int copy = 0;
    auto next = std::chrono::steady_clock::now();
    for (int step = 0; step < seconds * 100; ++step) {
        for (const int effect : storm ? StormAt(step) : EffectsAt(step)) {
            copy = (copy + 1) % kCopies;
            audio.PlayEffect(copy, effect);
        }
        next += kStep;
        std::this_thread::sleep_until(next);
        audio.MusicPlaying();
    }
}

void Wait(zensora::SdlAudio& audio, std::chrono::steady_clock::duration duration) {
    const auto end = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < end) {
        audio.MusicPlaying();
        std::this_thread::sleep_for(kStep);
    }
}

std::vector<std::int16_t> ReadSamples(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::int16_t> samples;
    std::int16_t sample = 0;
    while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) samples.push_back(sample);
    return samples;
}

void ReportPeaks(const std::vector<std::int16_t>& samples) {
    int peak = 0;
    long fullScale = 0;
    for (const std::int16_t s : samples) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
        fullScale += s == INT16_MAX || s == INT16_MIN;
    }
    long atPeak = 0, inRuns = 0, atCeiling = 0;
    int run = 0, longest = 0;
    for (std::size_t at = 0; at + 1 < samples.size(); at += 2) {
        const int loudest = std::max(std::abs(samples[at]), std::abs(samples[at + 1]));
        atCeiling += loudest == zensora::kMixCeiling;
        run = loudest == peak ? run + 1 : 0;
        atPeak += run > 0;
        inRuns += run == 2 ? 2 : run > 2;
        longest = std::max(longest, run);
    }
    std::printf(
        "%zu frames, peak %d: %ld frames at it, %ld of them in runs of 2 or more, "
        "longest run %d; %ld frames at %d, %ld samples at full scale\n",
        samples.size() / 2, peak, atPeak, inRuns, longest, atCeiling, zensora::kMixCeiling,
        fullScale);
}

// The output's offset from centre: the largest mean of a 50 ms window (left channel), as
// a fraction of full scale, and the mean of the whole run.
void ReportOffset(const std::vector<std::int16_t>& samples) {
    const std::size_t frames = samples.size() / 2;
    double largest = 0, total = 0;
    for (std::size_t w = 0; (w + 1) * kOffsetWindowFrames <= frames; ++w) {
        double sum = 0;
        for (std::size_t i = w * kOffsetWindowFrames; i < (w + 1) * kOffsetWindowFrames; ++i)
            sum += samples[2 * i];
        total += sum;
        largest = std::max(largest, std::abs(sum) / kOffsetWindowFrames / kFullScale);
    }
    std::printf("off centre: largest 50 ms mean %.4f of full scale, whole run %.5f\n", largest,
                frames > 0 ? total / static_cast<double>(frames) / kFullScale : 0.0);
}

// The music's level in each half-second window (from the strength of its frequency), and
// whether anything else sounded in it; the median of each kind, in dBFS (RMS).
void ReportMusic(const std::vector<std::int16_t>& samples) {
    std::vector<double> alone, withEffects;
    const double coefficient = 2 * std::cos(2 * M_PI * kMusicHertz / kRate);
    for (std::size_t w = 0; (w + 1) * kWindowFrames * 2 <= samples.size(); ++w) {
        double s1 = 0, s2 = 0, energy = 0;
        for (std::size_t i = w * kWindowFrames; i < (w + 1) * kWindowFrames; ++i) {
            const double left = samples[2 * i];
            const double s0 = left + coefficient * s1 - s2;
            s2 = s1;
            s1 = s0;
            energy += left * left;
        }
        const double power = std::max(s1 * s1 + s2 * s2 - coefficient * s1 * s2, 0.0);
        const double musicRms = std::sqrt(2 * power) / kWindowFrames;
        const double totalRms = std::sqrt(energy / kWindowFrames);
        if (musicRms < 1)
            continue;  // before the music
        (totalRms > 1.05 * musicRms ? withEffects : alone).push_back(musicRms);
    }
    const auto median = [](std::vector<double> levels) {
        if (levels.empty())
            return std::nan("");
        std::ranges::sort(levels);
        return 20 * std::log10(levels[levels.size() / 2] / kFullScale);
    };
    std::printf("music: %.2f dBFS alone (%zu windows), %.2f dBFS under the effects (%zu)\n",
                median(alone), alone.size(), median(withEffects), withEffects.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.raw [SECONDS] [MUSIC_DBFS]\n", argv[0]);
        return 2;
    }
    const std::string output = argv[1];
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 10;
    const bool storm = argc > 3 && std::string(argv[3]) == "storm";
    const bool withMusic = argc > 3 && !storm;
    const double musicDbfs = withMusic ? std::atof(argv[3]) : 0;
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
        if (withMusic) {
            const std::string music = output + ".music.wav";
            WriteMusic(music, musicDbfs, seconds + 8);
            audio.PlayMusic(music);
            Wait(audio, kMusicAloneBefore);
        }
        PlayEffects(audio, seconds, storm);
        if (withMusic)
            Wait(audio, kMusicAloneAfter);
    }
    const std::vector<std::int16_t> samples = ReadSamples(output);
    ReportPeaks(samples);
    ReportOffset(samples);
    if (withMusic)
        ReportMusic(samples);
    return 0;
}
