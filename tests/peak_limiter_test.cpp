#include "media/sdl/peak_limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zensora {
namespace {

constexpr int kStereo = 2;
constexpr float kCeiling = 1000;
constexpr int kLookahead = 8;
constexpr float kRelease = 100;
constexpr float kTotal = 1500;
constexpr LimiterSettings kSettings{.channels = kStereo,
                                    .ceiling = kCeiling,
                                    .total = kTotal,
                                    .lookaheadFrames = kLookahead,
                                    .releaseFrames = kRelease};

using Samples = std::vector<float>;

// `frames` stereo frames of a tone whose crest is `peak`; the step between samples is no
// fraction of the period, so no two neighbours are equal at a crest.
Samples Tone(int frames, float peak) {
    Samples samples;
    for (int i = 0; i < frames; ++i) {
        const float v = peak * std::sin(static_cast<float>(i) * 0.07f);
        samples.insert(samples.end(), {v, v});
    }
    return samples;
}

// Each frame twice: flat crests, as an effect recorded at half the rate has.
Samples Doubled(const Samples& samples) {
    Samples doubled;
    for (std::size_t at = 0; at + kStereo <= samples.size(); at += kStereo)
        for (int copy = 0; copy < 2; ++copy)
            doubled.insert(doubled.end(), {samples[at], samples[at + 1]});
    return doubled;
}

Samples Join(std::initializer_list<Samples> parts) {
    Samples joined;
    for (const Samples& part : parts) joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

// The input through a fresh limiter in blocks of `block` frames, followed by silence
// until the last frame is out; the look-ahead delay taken off again.
Samples Limit(const Samples& input, int block = 512) {
    PeakLimiter limiter(kSettings);
    Samples out = input;
    out.resize(input.size() + kLookahead * kStereo, 0.0f);
    const auto step = static_cast<std::size_t>(block * kStereo);
    for (std::size_t at = 0; at < out.size(); at += step)
        limiter.Process(std::span(out).subspan(at, std::min(step, out.size() - at)));
    return Samples(out.begin() + kLookahead * kStereo, out.end());
}

// As the game hears them: whole numbers.
Samples Rounded(const Samples& samples) {
    Samples rounded;
    for (const float s : samples) rounded.push_back(std::nearbyint(s));
    return rounded;
}

float PeakOf(const Samples& samples) {
    float peak = 0;
    for (const float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

// The longest run of neighbouring frames at the loudest value: 1 for a limiter, which
// scales a crest, many for a clipper, which cuts it flat.
int LongestRunAtPeak(const Samples& samples) {
    float peak = 0;
    for (const float s : samples) peak = std::max(peak, std::fabs(s));
    int run = 0, longest = 0;
    for (std::size_t at = 0; at + kStereo <= samples.size(); at += kStereo) {
        const bool atPeak = std::fabs(samples[at]) == peak || std::fabs(samples[at + 1]) == peak;
        run = atPeak ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

TEST(PeakLimiter, KeepsEverySignalBelowTheCeilingWithoutCuttingItFlat) {
    struct Case {
        const char* what;
        Samples input;
        bool unchanged;  // comes out exactly as it went in, only late
    };
    const Samples spike = [] {
        Samples tone = Tone(600, 400);
        tone[2 * 300] = tone[2 * 300 + 1] = 9000;
        return tone;
    }();
    const Case cases[] = {
        {"a quiet tone", Tone(3000, 900), true},
        {"a tone reaching the ceiling", Tone(3000, kCeiling), true},
        {"silence, then a step to twice the ceiling", Join({Samples(400, 0), Tone(3000, 2000)}),
         false},
        {"a step to forty times the ceiling", Join({Samples(400, 0), Tone(3000, 40000)}), false},
        {"one sample nine times over the ceiling in a quiet tone", spike, false},
        {"a loud burst, then a quiet tone", Join({Tone(300, 5000), Tone(3000, 300)}), false},
        {"a loud tone with every frame twice", Doubled(Tone(3000, 3000)), false},
    };
    for (const Case& c : cases) {
        const Samples out = Limit(c.input);
        const Samples heard = Rounded(out);
        EXPECT_LE(PeakOf(heard), kCeiling) << c.what;
        if (c.unchanged) {
            EXPECT_EQ(out, c.input) << c.what;
            continue;
        }
        EXPECT_GE(PeakOf(heard), kCeiling - 1) << c.what;
        EXPECT_EQ(LongestRunAtPeak(out), 1) << c.what;
        EXPECT_EQ(LongestRunAtPeak(heard), 1) << c.what << ", as heard";
        for (const int block : {1, 7, 64, 4096})
            EXPECT_EQ(Limit(c.input, block), out) << c.what << " in blocks of " << block;
    }
}

// The gain is down when a peak arrives: it goes down in even steps over the look-ahead
// before it, and the peak itself lands on the ceiling.
TEST(PeakLimiter, TurnsDownBeforeThePeakArrives) {
    constexpr float kLevel = 500, kLoud = 4000;
    Samples input(2 * 200, kLevel);
    constexpr std::size_t kPeak = 100;
    input[2 * kPeak] = input[2 * kPeak + 1] = kLoud;
    const Samples out = Limit(input);
    EXPECT_FLOAT_EQ(out[2 * kPeak], kCeiling);
    EXPECT_FLOAT_EQ(out[2 * (kPeak - kLookahead - 1)], kLevel);
    constexpr float kLow = kLevel * kCeiling / kLoud;
    EXPECT_FLOAT_EQ(out[2 * (kPeak - 1)], kLow);
    constexpr float kStep = (kLevel - kLow) / kLookahead;
    for (std::size_t frame = kPeak - kLookahead; frame < kPeak; ++frame)
        EXPECT_NEAR(out[2 * (frame - 1)] - out[2 * frame], kStep, 0.01) << frame;
}

// After a peak the gain comes back without a jump, never down again without a reason, and
// all the way: then the signal is unchanged again.
TEST(PeakLimiter, ReleasesSmoothlyAndCompletely) {
    constexpr float kQuiet = 100;
    Samples input(2 * 5000, kQuiet);
    input[2 * 10] = input[2 * 10 + 1] = 8000;
    const Samples out = Limit(input);
    float previous = 0;
    for (std::size_t frame = 10 + 1; frame < 5000; ++frame) {
        const float gain = out[2 * frame] / kQuiet;
        if (frame > 10 + kLookahead) {
            EXPECT_GE(gain, previous) << frame;
            EXPECT_LE(gain - previous, 1.0f / kRelease) << frame;
        }
        previous = gain;
    }
    EXPECT_EQ(out.back(), kQuiet);
}

// Beside a bed (the music) the signal is turned down as far as the sum needs, where the
// bed leaves room; the bed itself comes out unchanged, only late.
TEST(PeakLimiter, KeepsTheSumWithABedWithinTheTotalAndTheBedAsItIs) {
    const Samples bed = Tone(3000, 1200);
    const Samples loud = Join({Samples(2 * 1000, 0), Tone(1000, 900), Samples(2 * 1000, 0)});
    PeakLimiter limiter(kSettings);
    Samples out = loud, outBed = bed;
    out.resize(out.size() + kLookahead * kStereo, 0.0f);
    outBed.resize(out.size(), 0.0f);
    limiter.Process(out, outBed);
    EXPECT_TRUE(std::equal(bed.begin(), bed.end(), outBed.begin() + kLookahead * kStereo));
    float peak = 0;
    for (std::size_t i = 0; i < out.size(); ++i)
        peak = std::max(peak, std::fabs(out[i] + outBed[i]));
    EXPECT_LE(peak, kTotal);
    EXPECT_GT(peak, kTotal - 2);
}

// Both channels take the same gain, so a loud left side does not move the picture.
TEST(PeakLimiter, TurnsBothChannelsDownAlike) {
    Samples input;
    for (int i = 0; i < 400; ++i) input.insert(input.end(), {i % 50 == 0 ? 3000.0f : 600, 300});
    const Samples out = Limit(input);
    for (std::size_t at = 0; at < out.size(); at += 2)
        EXPECT_FLOAT_EQ(out[at + 1] / 300, out[at] / input[at]) << at / 2;
}

}  // namespace
}  // namespace zensora
