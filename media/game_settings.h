#pragma once
// The stored settings that change play or music, read once at start and passed on; a
// recording keeps them, so that its replay does not depend on the replaying machine's.
#include <string>

#include "base/volume.h"

namespace zensora {

struct GameSettings {
    std::string musicFolder;  // empty or "none": no music
    int musicVolume = kFullVolume;
    int effectsVolume = kFullVolume;
    bool fullScreen = true;  // how the game's window opened

    bool operator==(const GameSettings&) const = default;
};

}  // namespace zensora
