/*
 * Models playing as a point in time: starting a track stores the clock reading at which it ends,
 * and later questions compare the clock with it.
 */
#include "media/headless/headless_audio.h"

#include <cmath>
#include <utility>

namespace zensora {

namespace {
constexpr double kUnknownDurationSeconds = 3.0;
}  // namespace

SimulatedAudio::SimulatedAudio(std::function<std::int64_t()> clock, bool hasDevice)
    : clock_(std::move(clock)), hasDevice_(hasDevice) {}

bool SimulatedAudio::LoadEffect(int number, std::span<const std::uint8_t> wav) {
    if (!hasDevice_ || number < 1 || number > 5)
        return false;
    return mixer_.DecodesWave(wav);
}

void SimulatedAudio::PlayMusic(const std::string& path) {
    // Cleared first, so a track that cannot start also ends the earlier one.
    musicEndsAt_.reset();
    if (!hasDevice_)
        return;
    const std::optional<double> length = mixer_.MusicSeconds(path);
    if (!length)
        return;
    double seconds = *length;
    // Negated so that a NaN length takes the default too.
    if (!(seconds > 0))
        seconds = kUnknownDurationSeconds;
    musicEndsAt_ = clock_() + std::llround(seconds * 1000);
}

bool SimulatedAudio::MusicPlaying() {
    return musicEndsAt_ && clock_() < *musicEndsAt_;
}

}  // namespace zensora
