#pragma once
// SDL_mixer opened on SDL's dummy driver: it decodes music and waves as the real game
// would, but plays nothing. The simulator judges its sounds with it.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "media/codecs/music_file.h"

namespace zensora {

class DecodingMixer {
  public:
    DecodingMixer() = default;
    DecodingMixer(const DecodingMixer&) = delete;
    DecodingMixer& operator=(const DecodingMixer&) = delete;
    ~DecodingMixer();

    // Opens the mixer on first use; false when it cannot be opened.
    bool Open();
    // Whether the bytes decode as a sound effect.
    bool DecodesWave(std::span<const std::uint8_t> wav);
    // How long the music file plays, as far as its decoder can tell: nothing when it
    // cannot be played (a file that failed once fails at once until it changes), 0 or
    // less when its length is unknown.
    std::optional<double> MusicSeconds(const std::string& path);

  private:
    std::optional<bool> open_;
    FailedMusicFiles failed_;
};

}  // namespace zensora
