#pragma once
// The stored settings that change play or music, read once at start and passed on; a
// recording keeps them, so that its replay does not depend on the replaying machine's.
#include <string>
#include <vector>

#include "base/volume.h"

namespace zensora {

// The file a font of the texts is drawn from: the family as the game names it, bold or not.
struct FontFile {
    std::string family;
    bool bold = false;
    std::string path;

    bool operator==(const FontFile&) const = default;
};

struct GameSettings {
    std::string musicFolder;  // empty or "none": no music
    int musicVolume = kFullVolume;
    int effectsVolume = kFullVolume;
    bool fullScreen = true;  // how the game's window opened
    // The texts' font files chosen at start; none: each looked up when first drawn.
    std::vector<FontFile> fontFiles;

    bool operator==(const GameSettings&) const = default;
};

}  // namespace zensora
