#include "media/sdl/effect_mix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace zensora {
namespace {

constexpr int kStereo = 2;

// A stereo tone of `frames` frames whose peak is `peak`.
std::vector<std::int16_t> Tone(int frames, int peak) {
    std::vector<std::int16_t> samples;
    for (int i = 0; i < frames; ++i) {
        const auto v = static_cast<std::int16_t>(std::lrint(peak * std::sin(i * 0.07)));
        samples.push_back(v);
        samples.push_back(v);
    }
    return samples;
}

int Peak(const std::vector<std::int16_t>& samples) {
    int peak = 0;
    for (const std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// Mixes `frames` frames in blocks of 512, as the audio thread asks for them.
std::vector<std::int16_t> MixFrames(EffectMix& mix, int frames,
                                    const std::vector<std::int16_t>& music = {}) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * kStereo, 0);
    std::copy_n(music.begin(), std::min(music.size(), out.size()), out.begin());
    constexpr std::size_t kBlock = 512 * kStereo;
    for (std::size_t at = 0; at < out.size(); at += kBlock) {
        mix.MixInto(std::span(out).subspan(at, std::min(kBlock, out.size() - at)));
    }
    return out;
}

// The effects come out this many samples late: the limiter's look-ahead.
constexpr auto kDelay = static_cast<std::ptrdiff_t>(kEffectDelayFrames * kStereo);

TEST(EffectMix, OneEffectBelowTheCeilingComesOutAsRecordedOnlyLate) {
    const std::vector<std::int16_t> tone = Tone(4000, 26000);
    EffectMix mix(100, kStereo);
    mix.Start(7, tone);
    const std::vector<std::int16_t> out = MixFrames(mix, 5000);
    EXPECT_TRUE(
        std::all_of(out.begin(), out.begin() + kDelay, [](std::int16_t s) { return s == 0; }));
    EXPECT_TRUE(std::equal(tone.begin(), tone.end(), out.begin() + kDelay));
    EXPECT_TRUE(std::all_of(out.begin() + kDelay + static_cast<std::ptrdiff_t>(tone.size()),
                            out.end(), [](std::int16_t s) { return s == 0; }));
}

// The longest run of neighbouring frames at the loudest value.
int LongestRunAtPeak(const std::vector<std::int16_t>& samples) {
    const int peak = Peak(samples);
    int run = 0, longest = 0;
    for (std::size_t at = 0; at + kStereo <= samples.size(); at += kStereo) {
        const bool atPeak = std::abs(samples[at]) == peak || std::abs(samples[at + 1]) == peak;
        run = atPeak ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// Twenty copies at once are turned down to the ceiling, not cut flat at it.
TEST(EffectMix, OverlappingCopiesAreTurnedDownNotCutFlat) {
    for (const int peak : {8000, 20000, 32767}) {
        const std::vector<std::int16_t> tone = Tone(6000, peak);
        EffectMix mix(100, kStereo);
        for (int copy = 0; copy < 20; ++copy) mix.Start(copy, tone);
        const std::vector<std::int16_t> out = MixFrames(mix, 8000);
        EXPECT_EQ(Peak(out), kMixCeiling) << "peak " << peak;
        EXPECT_EQ(LongestRunAtPeak(out), 1) << "peak " << peak;
    }
}

// The music is never turned down: not when it is loud by itself, and not after effects
// were turned down over it. It comes out as late as the effects.
TEST(EffectMix, MusicPassesUnchangedBesideTheEffects) {
    const std::vector<std::int16_t> music = Tone(30000, 32000);
    const auto late = [&](const std::vector<std::int16_t>& out, std::ptrdiff_t from) {
        return std::equal(out.begin() + from + kDelay, out.end(), music.begin() + from);
    };
    {
        EffectMix mix(100, kStereo);
        EXPECT_TRUE(late(MixFrames(mix, 30000, music), 0)) << "loud music alone";
    }
    const std::vector<std::int16_t> tone = Tone(6000, 20000);
    EffectMix mix(100, kStereo);
    for (int copy = 0; copy < 20; ++copy) mix.Start(copy, tone);
    const std::vector<std::int16_t> out = MixFrames(mix, 30000, music);
    EXPECT_TRUE(late(out, static_cast<std::ptrdiff_t>(tone.size()))) << "music after the effects";
}

// Loud effects over loud music are turned down as far as the sum needs: it never reaches
// full scale, where it would be cut flat.
TEST(EffectMix, EffectsOverLoudMusicLeaveTheSumBelowFullScale) {
    for (const int level : {16000, 26000}) {
        const std::vector<std::int16_t> music = Tone(20000, level);
        const std::vector<std::int16_t> tone = Tone(6000, 20000);
        EffectMix mix(100, kStereo);
        for (int copy = 0; copy < 20; ++copy) mix.Start(copy, tone);
        const std::vector<std::int16_t> out = MixFrames(mix, 20000, music);
        EXPECT_EQ(Peak(out), kMixTotal) << "music at " << level;
    }
}

TEST(EffectMix, ANewCopyOnAVoiceStopsTheOldOne) {
    const std::vector<std::int16_t> longTone = Tone(8000, 10000);
    const std::vector<std::int16_t> shortTone = Tone(100, 10000);
    EffectMix mix(100, kStereo);
    mix.Start(3, longTone);
    MixFrames(mix, 512);
    EXPECT_EQ(mix.Sounding(), 1);
    mix.Start(3, shortTone);
    const std::vector<std::int16_t> out = MixFrames(mix, 512);
    // What was mixed before comes out first.
    EXPECT_TRUE(std::equal(shortTone.begin(), shortTone.end(), out.begin() + kDelay));
    EXPECT_EQ(Peak(std::vector<std::int16_t>(out.begin() + kDelay + 200, out.end())), 0);
    EXPECT_EQ(mix.Sounding(), 0);
}

TEST(EffectMix, StopSilencesEveryCopyOfThoseSamplesAndGainScales) {
    const std::vector<std::int16_t> a = Tone(8000, 10000);
    const std::vector<std::int16_t> b = Tone(8000, 10000);
    EffectMix mix(100, kStereo);
    mix.Start(0, a);
    mix.Start(1, a);
    mix.Start(2, b);
    mix.Stop(a);
    EXPECT_EQ(mix.Sounding(), 1);
    mix.SetGain(0.5f);
    const std::vector<std::int16_t> out = MixFrames(mix, 512);
    EXPECT_NEAR(Peak(out), 5000, 1);
    mix.SetGain(0.0f);
    const std::vector<std::int16_t> silenced = MixFrames(mix, 512);
    EXPECT_EQ(Peak(std::vector<std::int16_t>(silenced.begin() + kDelay, silenced.end())), 0);
    mix.Start(100, a);  // no such voice
    mix.Start(-1, a);
    EXPECT_EQ(mix.Sounding(), 1);
}

}  // namespace
}  // namespace zensora
