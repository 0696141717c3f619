/*
 * Copies the music folder, both volumes and the window mode from the stored settings into the
 * game's own.
 */
#include "shell/stored_settings.h"

namespace zensora {

GameSettings GameSettingsOf(const Settings& stored) {
    GameSettings settings;
    settings.musicFolder = stored.MusicPath();
    settings.musicVolume = stored.MusicVolume();
    settings.effectsVolume = stored.EffectsVolume();
    settings.fullScreen = stored.Fullscreen();
    return settings;
}

}  // namespace zensora
