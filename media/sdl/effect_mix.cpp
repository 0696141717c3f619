#include "media/sdl/effect_mix.h"

#include <algorithm>
#include <cmath>

namespace zensora {

namespace {

// How fast the limiter lets go after a peak: about 1/e of the way back each 80 ms at
// 44.1 kHz. It never lets a peak through: it closes on the very frame that needs it.
constexpr float kReleasePerFrame = 1.0f / (0.080f * 44100.0f);

}  // namespace

EffectMix::EffectMix(int voices, int channels)
    : voices_(static_cast<std::size_t>(std::max(voices, 0))), channels_(std::max(channels, 1)) {}

void EffectMix::SetGain(float gain) {
    const std::lock_guard lock(mutex_);
    gain_ = std::clamp(gain, 0.0f, 1.0f);
}

void EffectMix::Start(int voice, std::span<const std::int16_t> samples) {
    if (voice < 0 || static_cast<std::size_t>(voice) >= voices_.size())
        return;
    const std::lock_guard lock(mutex_);
    voices_[static_cast<std::size_t>(voice)] = Voice{samples, 0};
}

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
    sum_.assign(stream.begin(), stream.end());
    for (Voice& voice : voices_) {
        const std::size_t left =
            voice.samples.size() - std::min(voice.position, voice.samples.size());
        const std::size_t count = std::min(left, sum_.size());
        for (std::size_t i = 0; i < count; ++i)
            sum_[i] += gain_ * voice.samples[voice.position + i];
        voice.position += count;
    }
    const auto channels = static_cast<std::size_t>(channels_);
    constexpr auto kCeiling = static_cast<float>(kMixCeiling);
    for (std::size_t frame = 0; frame + channels <= sum_.size(); frame += channels) {
        float peak = 0.0f;
        for (std::size_t c = 0; c < channels; ++c)
            peak = std::max(peak, std::fabs(sum_[frame + c]));
        limiterGain_ = std::min(limiterGain_ + (1.0f - limiterGain_) * kReleasePerFrame, 1.0f);
        if (peak * limiterGain_ > kCeiling)
            limiterGain_ = kCeiling / peak;
        for (std::size_t c = 0; c < channels; ++c) {
            const float out = std::clamp(sum_[frame + c] * limiterGain_, -kCeiling, kCeiling);
            stream[frame + c] = static_cast<std::int16_t>(std::lrint(out));
        }
    }
}

}  // namespace zensora
