#pragma once
// The one setting that Zensora and Melbrix share: the music folder. Stored per user in
// ${XDG_CONFIG_HOME:-$HOME/.config}/VOK2003/settings.ini, group [Settings], key MusicPath.
// Uses only GLib, so that Melbrix can compile this file without the game.
#include <string>

namespace zensora {

// The stored folder; the empty text when the file, group or key is absent or unreadable.
std::string ReadMusicPath();

// Stores the folder, keeping everything else in the file. False with a reason in
// `error` when it cannot be written.
bool WriteMusicPath(const std::string& path, std::string* error);

}  // namespace zensora
