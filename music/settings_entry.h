#pragma once
// The one setting that Zensora and Melbrix share: the music folder. Stored per user in
// ${XDG_CONFIG_HOME:-$HOME/.config}/VOK2003/settings.ini, group [Settings], key MusicPath.
// Uses only GLib, so that Melbrix can compile this file without the game.
//
// How a folder is stored:
// - A path that is valid UTF-8 goes to `MusicPath` as plain text (`MusicPath=/home/anna/Musik`),
//   with the keyfile's own escapes only where the format needs them: `\s` for a leading blank,
//   `\n`, `\t`, `\r` and `\\`.
// - A path that is not valid UTF-8 cannot be held by a keyfile as it is. It goes to the key
//   `MusicPathEscaped` instead, and `MusicPath` is removed: every byte that is not part of a
//   valid UTF-8 sequence, and every `%`, is written as `%` and two upper-case hex digits;
//   everything else stays as it is (`MusicPathEscaped=/home/anna/M%FCsik`).
// - Writing one key always removes the other. When both are present (edited by hand),
//   `MusicPath` wins.
//
// Reading is lenient with files made by hand or by other tools: a UTF-8 byte order mark is
// skipped, `;` comment lines count as comments (they are kept, written back as `#` lines), and a
// `MusicPath` value with raw non-UTF-8 bytes or with an unknown escape such as `C:\Musik` is
// taken as it stands. A file that still cannot be parsed reads as no folder; writing then first
// keeps it beside the new one as `settings.ini.unreadable-<UTC time>`.
#include <filesystem>
#include <optional>
#include <string>

namespace zensora {

// ${XDG_CONFIG_HOME:-$HOME/.config}/VOK2003/settings.ini
std::filesystem::path SettingsFilePath();

// The stored folder; the empty text when the file, group or key is absent or unreadable.
std::string ReadMusicPath();
std::string ReadMusicPath(const std::filesystem::path& settings_file);

// Stores the folder, keeping everything else in the file. False with a reason in
// `error` when it cannot be written.
bool WriteMusicPath(const std::string& path, std::string* error);
bool WriteMusicPath(const std::filesystem::path& settings_file, const std::string& path,
                    std::string* error);

// [Display] Fullscreen: the choice of window (false) or full screen (true); nothing when
// absent or unreadable.
std::optional<bool> ReadFullscreen(const std::filesystem::path& settings_file);
// Stores it the way WriteMusicPath stores the folder.
bool WriteFullscreen(const std::filesystem::path& settings_file, bool fullscreen,
                     std::string* error);

// [Settings] MusicVolume and EffectsVolume.
inline constexpr const char* kMusicVolumeKey = "MusicVolume";
inline constexpr const char* kEffectsVolumeKey = "EffectsVolume";
inline constexpr int kFullVolume = 100;
// The level stored under `key`, held to 0..kFullVolume; kFullVolume when absent or not a
// number.
int ReadVolume(const std::filesystem::path& settings_file, const char* key);

}  // namespace zensora
