#include "music/bg_music.h"

#include <utility>

namespace zensora {

BgMusic::BgMusic(Platform& platform, std::string musicFolder)
    : platform_(platform),
      musicFolder_(std::move(musicFolder)),
      musicOn_(musicFolder_ != "none" && !musicFolder_.empty()) {}

// Playback is not wired up yet: the player stays silent.
void BgMusic::StartMusic() {}
void BgMusic::TestMusic() {}
void BgMusic::StopMusic() {}

}  // namespace zensora
