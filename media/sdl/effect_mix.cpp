/*
 * Sums the sounding effect voices, scales the music already in the stream, passes both through the
 * limiter and writes their sum back as 16-bit samples. Gains, starts and stops may come from other
 * threads while MixInto runs, so one mutex guards the voices, the gains and the working buffers.
 * Voices hold only spans, so whoever owns the samples must call Stop before freeing them.
 */
#include "media/sdl/effect_mix.h"

#include <algorithm>
#include <cmath>

namespace zensora {

namespace {

// The way back to full gain after a peak: about 1/e of it each 80 ms at 44.1 kHz.
constexpr float kReleaseFrames = 0.080f * 44100.0f;

}  // namespace

// limiter_ takes its channel count from channels_, which must therefore stay declared before it in
// the class.
EffectMix::EffectMix(int voices, int channels)
    : voices_(static_cast<std::size_t>(std::max(voices, 0))),
      channels_(std::max(channels, 1)),
      limiter_(LimiterSettings{.channels = channels_,
                               .ceiling = static_cast<float>(kMixCeiling),
                               .total = static_cast<float>(kMixTotal),
                               .lookaheadFrames = kEffectDelayFrames,
                               .releaseFrames = kReleaseFrames}) {}

void EffectMix::SetGain(float gain) {
    const std::lock_guard lock(mutex_);
    gain_ = std::clamp(gain, 0.0f, 1.0f);
}

void EffectMix::SetMusicGain(float gain) {
    const std::lock_guard lock(mutex_);
    musicGain_ = std::clamp(gain, 0.0f, 1.0f);
}

void EffectMix::Start(int voice, std::span<const std::int16_t> samples) {
    // Tested without the lock, as voices_ keeps its size after construction.
    if (voice < 0 || static_cast<std::size_t>(voice) >= voices_.size())
        return;
    const std::lock_guard lock(mutex_);
    voices_[static_cast<std::size_t>(voice)] = Voice{samples, 0};
}

// Voices are matched by where their samples begin, not by length. MixInto holds the same mutex, so
// a mix in progress ends before this clears anything.
void EffectMix::Stop(std::span<const std::int16_t> samples) {
    const std::lock_guard lock(mutex_);
    for (Voice& voice : voices_) {
        if (voice.samples.data() == samples.data())
            voice = Voice{};
    }
}

int EffectMix::Sounding() const {
    const std::lock_guard lock(mutex_);
    return static_cast<int>(std::ranges::count_if(
        voices_, [](const Voice& v) { return v.position < v.samples.size(); }));
}

void EffectMix::MixInto(std::span<std::int16_t> stream) {
    const std::lock_guard lock(mutex_);
    sum_.assign(stream.size(), 0.0f);
    for (Voice& voice : voices_) {
        // With 1000 samples, position 900 and a stream of 256, the last 100 are added and position
        // becomes 1000; from then on the voice adds nothing.
        const std::size_t left =
            voice.samples.size() - std::min(voice.position, voice.samples.size());
        const std::size_t count = std::min(left, sum_.size());
        for (std::size_t i = 0; i < count; ++i)
            sum_[i] += gain_ * voice.samples[voice.position + i];
        voice.position += count;
    }
    music_.resize(stream.size());
    std::ranges::transform(stream, music_.begin(),
                           [this](std::int16_t sample) { return musicGain_ * sample; });
    limiter_.Process(sum_, music_);
    // The sum is brought into the range of int16 before the cast, which could not represent a
    // larger value.
    constexpr auto kLowest = static_cast<float>(INT16_MIN);
    constexpr auto kHighest = static_cast<float>(INT16_MAX);
    for (std::size_t i = 0; i < stream.size(); ++i) {
        const float out = std::clamp(music_[i] + sum_[i], kLowest, kHighest);
        stream[i] = static_cast<std::int16_t>(std::lrint(out));
    }
    // Counts frames, not samples: 1024 samples in 2 channels add 512.
    framesMixed_.fetch_add(stream.size() / static_cast<std::size_t>(channels_),
                           std::memory_order_relaxed);
}

}  // namespace zensora
