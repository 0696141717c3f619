#pragma once
// What the game takes from the settings file it shares with Melbrix.
#include "media/game_settings.h"
#include "settings/settings_entry.h"

namespace zensora {

// The stored music folder and levels; the window mode as stored.
GameSettings GameSettingsOf(const Settings& stored);

}  // namespace zensora
