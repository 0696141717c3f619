#pragma once
// The settings that Zensora and Melbrix share, above all the music folder. Stored per user in
// ${XDG_CONFIG_HOME:-$HOME/.config}/VOK2003/settings.ini, group [Settings], key MusicPath.
// Uses only GLib and POSIX, so that Melbrix can compile this file without the game.
//
// How a folder is stored (path_escaping.h):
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
// Reading is lenient with files made by hand or by other tools (key_file_repair.h): a UTF-8
// byte order mark is skipped, `;` comment lines count as comments, and a `MusicPath` value with
// raw non-UTF-8 bytes or with an unknown escape such as `C:\Musik` is taken as it stands. A line
// that is neither a group, a key nor a comment, and every line of a group whose name cannot be
// read, is passed over.
//
// A save changes the file line by line (settings_lines.h) and keeps every other byte: other
// keys with their blanks, comments, CRLF line ends, the lines readers pass over, NUL bytes. A
// key it sets changes in the line that readers take (of a key listed twice the last, a group
// listed twice counting as one) or is added to its group, a missing group at the end; a key it
// removes loses all its lines. Values are escaped as GKeyFile writes them.
//
// Saves by the game and by Melbrix take turns: each holds an flock on `settings.ini.lock`
// beside the file as named (beside a link, not its target) from reading the file to renaming
// the new one over it, and fails, leaving the file as it is, when another keeps the lock longer
// than kSettingsLockWait. The lock file stays. When `VOK2003` or a folder above it is a file,
// a save fails naming it.
//
// The file is opened only when it is a regular file (links followed), without blocking, and read
// only up to kSettingsFileLimit. A FIFO, folder, device or link loop reads as no settings, and a
// save refuses to write through it. A regular file that cannot be read (too large, no read
// permission) reads as no settings too; a save first keeps it under a second name,
// `settings.ini.unreadable-<UTC time>`. Saving replaces the file atomically with a new one beside
// the link target, in the old file's mode; a file without write permission for its owner is
// refused and left as it is. Temporaries that an interrupted save left behind
// (`settings.ini.saving-XXXXXX`) are removed by the next save.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "base/result.h"
#include "base/volume.h"
#include "settings/key_file_unref.h"
#include "settings/settings_lines.h"

namespace zensora {

// ${XDG_CONFIG_HOME:-$HOME/.config}/VOK2003/settings.ini, read from the environment on every
// call. A relative XDG_CONFIG_HOME counts as unset, as the XDG base-directory rules say.
std::filesystem::path SettingsFilePath();

// Far above any real settings file; a larger file is not read.
inline constexpr std::size_t kSettingsFileLimit = 1u << 20;
// How long a save waits for another program's save to end; a save takes milliseconds.
inline constexpr std::chrono::milliseconds kSettingsLockWait{2000};

// The settings as the file held them when it was read, once. A value that is absent or cannot
// be read gives its default. Changes are remembered and applied by Save to the file as it is
// then, so that whatever else another program stored meanwhile stays.
class Settings {
  public:
    static Settings Read(const std::filesystem::path& file = SettingsFilePath());

    // The music folder; the empty text for none.
    std::string MusicPath() const;
    // [Display] Fullscreen; true when absent.
    bool Fullscreen() const;
    // [Settings] MusicVolume and EffectsVolume, 0 to kFullVolume; kFullVolume when absent.
    int MusicVolume() const;
    int EffectsVolume() const;
    // [Settings] RecordSessions: whether the game keeps a recording of each session; true
    // when absent or unreadable.
    bool RecordSessions() const;
    // [Settings] Scale, the picture's scale mode by name ("sharp"); the empty text when
    // absent or unreadable. The game takes a name it does not know as its default.
    std::string Scale() const;

    void SetMusicPath(const std::string& path);
    void SetFullscreen(bool on);
    // Held to 0..kFullVolume.
    void SetMusicVolume(int volume);
    void SetEffectsVolume(int volume);

    // Writes the changes, keeping everything else in the file. An error when they cannot be
    // stored, also when another save keeps the lock longer than `lockWait`; the file is then
    // unchanged.
    Result<void> Save(std::chrono::milliseconds lockWait = kSettingsLockWait) const;

  private:
    Settings(std::filesystem::path file, KeyFilePtr keys);
    void Apply(KeyEdit change);

    std::filesystem::path file_;
    KeyFilePtr keys_;
    std::vector<KeyEdit> changes_;
};

// The stored folder; the empty text when the file, group or key is absent or unreadable.
std::string ReadMusicPath();
std::string ReadMusicPath(const std::filesystem::path& settingsFile);

// Stores the folder, keeping everything else in the file. An error when it cannot be written.
Result<void> WriteMusicPath(const std::string& path);
Result<void> WriteMusicPath(const std::filesystem::path& settingsFile, const std::string& path);

}  // namespace zensora
