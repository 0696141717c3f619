#include "music/settings_entry.h"

namespace zensora {

// Not stored yet: no folder.
std::string ReadMusicPath() { return {}; }

bool WriteMusicPath(const std::string&, std::string* error) {
    if (error) *error = "settings are not stored yet";
    return false;
}

}  // namespace zensora
