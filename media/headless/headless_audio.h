#pragma once
// The sound device of the simulator: nothing is heard, but a music file plays when
// SDL_mixer can load it, for as long as SDL_mixer says it lasts (a MIDI file to its last
// event, as the game's player ends it; 3 s when nothing tells), on the simulator's
// virtual clock.
#include <cstdint>
#include <functional>
#include <optional>

#include "media/audio.h"
#include "media/codecs/decoding_mixer.h"

namespace zensora {

class SimulatedAudio final : public AudioDevice {
  public:
    // `clock` gives the virtual time in milliseconds. `hasDevice` false models a
    // machine without sound.
    explicit SimulatedAudio(std::function<std::int64_t()> clock, bool hasDevice = true);
    SimulatedAudio(const SimulatedAudio&) = delete;
    SimulatedAudio& operator=(const SimulatedAudio&) = delete;

    bool Open() override { return hasDevice_; }
    bool LoadEffect(int number, std::span<const std::uint8_t> wav) override;
    void PlayEffect(int, int) override {}
    void PlayMusic(const std::string& path) override;
    bool MusicPlaying() override;
    void HaltMusic() override { musicEndsAt_.reset(); }

  private:
    std::function<std::int64_t()> clock_;
    bool hasDevice_;
    DecodingMixer mixer_;
    std::optional<std::int64_t> musicEndsAt_;
};

}  // namespace zensora
