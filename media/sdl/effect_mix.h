#pragma once
// The sound effects' own mix: up to 100 copies sounding over each other, held below
// kMixCeiling by a look-ahead limiter, and with what the mixer already holds (the music)
// below full scale, so that many overlapping effects never clip while one alone keeps its
// loudness; the music is never turned down.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "media/sdl/peak_limiter.h"

namespace zensora {

// The loudest the effects together may be: about 1 dB below full scale.
inline constexpr int kMixCeiling = 29000;
// The loudest the effects and the music may be together, where the music leaves room:
// just below full scale, which would cut them flat.
inline constexpr int kMixTotal = 32000;
// How late the effects, and the music with them, come out: the limiter's look-ahead,
// 1.45 ms at 44.1 kHz.
inline constexpr int kEffectDelayFrames = 64;

class EffectMix {
  public:
    // `channels` samples per frame, interleaved; `voices` copies at most.
    EffectMix(int voices, int channels);

    // 0 (silent) to 1 (as recorded).
    void SetGain(float gain);
    // The same for what the mixer already holds (the music), applied before the effects
    // are added, so that it is exact at every level.
    void SetMusicGain(float gain);
    // Starts `samples` from their start on `voice`, stopping what it played. The samples
    // must stay alive while they sound (see Stop).
    void Start(int voice, std::span<const std::int16_t> samples);
    // Stops every voice playing from `samples`, before they are freed.
    void Stop(std::span<const std::int16_t> samples);
    // Limits the sum of the sounding voices and adds it to `stream`, which is otherwise
    // left as it is. Called by the audio thread.
    void MixInto(std::span<std::int16_t> stream);
    int Sounding() const;
    // How many frames have been mixed since the mix was made: the output's own clock.
    std::uint64_t FramesMixed() const { return framesMixed_.load(std::memory_order_relaxed); }

  private:
    struct Voice {
        std::span<const std::int16_t> samples;
        std::size_t position = 0;
    };

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    std::vector<float> sum_;
    std::vector<float> music_;
    int channels_;
    float gain_ = 1.0f;
    float musicGain_ = 1.0f;
    PeakLimiter limiter_;
    std::atomic<std::uint64_t> framesMixed_ = 0;
};

}  // namespace zensora
