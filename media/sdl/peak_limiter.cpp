#include "media/sdl/peak_limiter.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace zensora {

namespace {

// Closer than this to full gain is full gain: an exponential return would never get there,
// and a quiet signal must come out unchanged again after a peak (-0.0009 dB).
constexpr float kFullGainSnap = 1e-4f;

}  // namespace

PeakLimiter::PeakLimiter(const LimiterSettings& settings)
    : channels_(std::max(settings.channels, 1)),
      ceiling_(settings.ceiling),
      total_(settings.total),
      lookahead_(static_cast<std::size_t>(std::max(settings.lookaheadFrames, 1))),
      releasePerFrame_(1.0f / std::max(settings.releaseFrames, 1.0f)),
      step_(settings.step),
      delayed_(lookahead_ * static_cast<std::size_t>(channels_), 0.0f),
      delayedBed_(delayed_.size(), 0.0f),
      needed_(lookahead_ + 1, 1.0f),
      planned_(lookahead_, 1.0f) {}

// The gain for the frame leaving the delay now. It is the mean of the last `lookahead`
// planned gains, each no more than any frame still in the delay needs, so the frame that
// leaves never exceeds the ceiling, and the gain moves down in a straight line over the
// look-ahead rather than at once.
float PeakLimiter::GainFor(float needed) {
    needed_[frame_ % needed_.size()] = needed;
    const float held = *std::ranges::min_element(needed_);
    float rising = released_ + (1.0f - released_) * releasePerFrame_;
    if (1.0f - rising < kFullGainSnap)
        rising = 1.0f;
    released_ = std::min(held, rising);
    planned_[frame_ % planned_.size()] = released_;
    const double sum = std::accumulate(planned_.begin(), planned_.end(), 0.0);
    return static_cast<float>(sum / static_cast<double>(planned_.size()));
}

void PeakLimiter::KeepOffTheCeilingAfter(std::span<float> frame) {
    float peak = 0.0f;
    for (const float sample : frame) peak = std::max(peak, std::fabs(sample));
    const bool atCeiling = peak > ceiling_ - step_ / 2;
    if (atCeiling && lastAtCeiling_) {
        const float lower = (ceiling_ - step_) / peak;
        for (float& sample : frame) sample *= lower;
    }
    lastAtCeiling_ = atCeiling && !lastAtCeiling_;
}

// The most gain the frame may have: its samples within the ceiling, and their sums with
// the bed within the total, as far as the bed leaves room (a bed of the other sign
// leaves more).
float PeakLimiter::Needed(std::span<const float> frame, std::span<const float> bed) const {
    float needed = 1.0f;
    for (std::size_t c = 0; c < frame.size(); ++c) {
        const float size = std::fabs(frame[c]);
        if (size == 0.0f)
            continue;
        const float b = bed.empty() ? 0.0f : bed[c];
        const float room = b * frame[c] >= 0 ? total_ - std::fabs(b) : total_ + std::fabs(b);
        needed = std::min(needed, std::max(std::min(ceiling_, room), 0.0f) / size);
    }
    return needed;
}

void PeakLimiter::Process(std::span<float> samples, std::span<float> bed) {
    const auto channels = static_cast<std::size_t>(channels_);
    const bool withBed = bed.size() == samples.size();
    for (std::size_t at = 0; at + channels <= samples.size(); at += channels) {
        const std::span<float> frame = samples.subspan(at, channels);
        const std::span<float> bedFrame = withBed ? bed.subspan(at, channels) : std::span<float>{};
        const float gain = GainFor(Needed(frame, bedFrame));
        float* delayed = &delayed_[(frame_ % lookahead_) * channels];
        float* delayedBed = &delayedBed_[(frame_ % lookahead_) * channels];
        for (std::size_t c = 0; c < channels; ++c) {
            const float late = std::clamp(delayed[c] * gain, -ceiling_, ceiling_);
            delayed[c] = frame[c];
            frame[c] = late;
            if (withBed)
                std::swap(delayedBed[c], bedFrame[c]);
        }
        KeepOffTheCeilingAfter(frame);
        ++frame_;
    }
}

}  // namespace zensora
