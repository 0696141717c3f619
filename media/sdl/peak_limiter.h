#pragma once
// A look-ahead peak limiter over interleaved frames. Every frame comes out a fixed number
// of frames late, scaled so that no sample exceeds the ceiling: the gain goes down over
// the look-ahead, so it is down when the peak arrives and nothing is cut flat, and it comes
// back up slowly. Whatever never exceeds the ceiling comes out unchanged, only late.
// Beside it may go a bed (the music), delayed alike but never scaled: the limited signal
// then also keeps the sum of both within a second, higher ceiling, where the bed lets it.
#include <cstdint>
#include <span>
#include <vector>

namespace zensora {

struct LimiterSettings {
    int channels = 2;
    float ceiling = 1.0f;
    float total = 1.0f;          // the loudest the limited signal and the bed may be together
    int lookaheadFrames = 1;     // the delay, and how long the gain takes to go down
    float releaseFrames = 1.0f;  // time constant of the way back to full gain
    // The output's least step (1 for 16-bit samples): of two neighbouring frames that
    // would both come within it of the ceiling, as equal samples at a crest do, the second
    // is set one step lower, so that the loudest value never lasts two frames.
    float step = 1.0f;
};

class PeakLimiter {
  public:
    explicit PeakLimiter(const LimiterSettings& settings);

    // Limits whole frames in place: each sample is replaced by the one lookaheadFrames
    // frames earlier, scaled. `bed`, empty or as long as `samples`, is delayed alike and
    // kept as it is. Starts from silence.
    void Process(std::span<float> samples, std::span<float> bed = {});

  private:
    float Needed(std::span<const float> frame, std::span<const float> bed) const;
    float GainFor(float needed);
    void KeepOffTheCeilingAfter(std::span<float> frame);

    int channels_;
    float ceiling_;
    float total_;
    std::size_t lookahead_;
    float releasePerFrame_;
    float step_;
    bool lastAtCeiling_ = false;
    std::vector<float> delayed_;  // the last lookahead frames, a ring
    std::vector<float> delayedBed_;
    std::vector<float> needed_;   // the gain each of the last lookahead + 1 frames needs, a ring
    std::vector<float> planned_;  // the gains of the last lookahead frames, a ring averaged
    float released_ = 1.0f;       // the gain on its way back up
    std::uint64_t frame_ = 0;
};

}  // namespace zensora
