#pragma once
// A look-ahead peak limiter over interleaved frames. Every frame comes out a fixed number
// of frames late, scaled so that no sample exceeds the ceiling: the gain goes down over
// the look-ahead, so it is down when the peak arrives and nothing is cut flat, and it comes
// back up slowly. Whatever never exceeds the ceiling comes out unchanged, only late.
#include <cstdint>
#include <span>
#include <vector>

namespace zensora {

struct LimiterSettings {
    int channels = 2;
    float ceiling = 1.0f;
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
    // frames earlier, scaled. Starts from silence.
    void Process(std::span<float> samples);

  private:
    float GainFor(float needed);
    void KeepOffTheCeilingAfter(std::span<float> frame);

    int channels_;
    float ceiling_;
    std::size_t lookahead_;
    float releasePerFrame_;
    float step_;
    bool lastAtCeiling_ = false;
    std::vector<float> delayed_;  // the last lookahead frames, a ring
    std::vector<float> needed_;   // the gain each of the last lookahead + 1 frames needs, a ring
    std::vector<float> planned_;  // the gains of the last lookahead frames, a ring averaged
    float released_ = 1.0f;       // the gain on its way back up
    std::uint64_t frame_ = 0;
};

}  // namespace zensora
