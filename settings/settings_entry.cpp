/*
 * Reads the shared settings file into a GKeyFile, answers the getters from it and writes changes
 * back without disturbing the rest of the file. Load and Parse give a usable key set in every
 * case, so a missing or broken file reads as defaults. Setters go through Settings::Apply, which
 * updates the set in memory and queues the edit. Save then takes the lock, loads the file anew and
 * applies the queue to that text, so the keys from Settings::Read serve the getters and are not
 * written out.
 */
#include "settings/settings_entry.h"

#include <glib.h>
#include <glib/gstdio.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "fileio/file_lock.h"
#include "fileio/file_replacement.h"
#include "fileio/regular_file.h"
#include "settings/key_file_repair.h"
#include "settings/path_escaping.h"

namespace zensora {
namespace {

namespace fs = std::filesystem;

constexpr const char* kGroup = "Settings";
constexpr const char* kPlainKey = "MusicPath";
constexpr const char* kEscapedKey = "MusicPathEscaped";
constexpr const char* kMusicVolumeKey = "MusicVolume";
constexpr const char* kEffectsVolumeKey = "EffectsVolume";
constexpr const char* kRecordSessionsKey = "RecordSessions";
constexpr bool kDefaultRecordSessions = true;
constexpr const char* kScaleKey = "Scale";
constexpr const char* kDisplayGroup = "Display";
constexpr const char* kFullscreenKey = "Fullscreen";
constexpr bool kDefaultFullscreen = true;

constexpr mode_t kPermissionBits = 07777;
constexpr int kNewFolderMode = 0700;

struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
struct GFree {
    void operator()(gchar* text) const { g_free(text); }
};
using ErrorPtr = std::unique_ptr<GError, ErrorFree>;
using TextPtr = std::unique_ptr<gchar, GFree>;

enum class FileState {
    Missing,
    Parsed,
    Unreadable,  // a regular file that cannot be read or parsed: kept aside when written
    NotAFile,    // a folder, FIFO, device, link loop: never read or written through
};

struct LoadedSettings {
    KeyFilePtr keys;
    FileState state;
    std::string text;    // the file's bytes, when Parsed
    std::string asRead;  // the same, line for line as `keys` were loaded from it
};

LoadedSettings Parse(std::string raw) {
    KeyFilePtr keys(g_key_file_new());
    std::optional<std::string> asRead = LoadRepaired(keys.get(), raw);
    if (asRead)
        return {std::move(keys), FileState::Parsed, std::move(raw), std::move(*asRead)};
    // A failed load keeps what it parsed so far: start from nothing instead.
    return {KeyFilePtr(g_key_file_new()), FileState::Unreadable, {}, {}};
}

LoadedSettings Load(const fs::path& file) {
    const OpenedFile opened = OpenRegularFile(file.string());
    switch (opened.state) {
        case Opening::Opened:
            break;
        case Opening::Missing:
            return {KeyFilePtr(g_key_file_new()), FileState::Missing, {}, {}};
        case Opening::NotRegular:
            return {KeyFilePtr(g_key_file_new()), FileState::NotAFile, {}, {}};
        case Opening::Failed:
            return {KeyFilePtr(g_key_file_new()), FileState::Unreadable, {}, {}};
    }
    std::optional<std::string> text = ReadAtMost(opened.fd.get(), kSettingsFileLimit);
    if (!text)
        return {KeyFilePtr(g_key_file_new()), FileState::Unreadable, {}, {}};
    return Parse(std::move(*text));
}

// The key's text, unescaped; nothing when the key is absent.
std::optional<std::string> ValueOf(GKeyFile* keys, const char* key) {
    // Tells an absent key from an empty value: MusicPathOf goes on to the escaped key only when
    // the plain one is absent, so an empty `MusicPath` still wins.
    if (!g_key_file_has_key(keys, kGroup, key, nullptr))
        return std::nullopt;
    GError* raw_error = nullptr;
    const TextPtr text(g_key_file_get_string(keys, kGroup, key, &raw_error));
    const ErrorPtr error(raw_error);
    if (!error && text)
        return std::string(text.get());
    // The strict read failed, so the value is taken as written and unescaped here: `C:\Musik`
    // comes back unchanged.
    const TextPtr raw(g_key_file_get_value(keys, kGroup, key, nullptr));
    return raw ? UnescapeLeniently(raw.get()) : std::string();
}

std::string MusicPathOf(GKeyFile* keys) {
    if (auto plain = ValueOf(keys, kPlainKey))
        return *plain;
    if (auto escaped = ValueOf(keys, kEscapedKey))
        return PercentDecode(*escaped);
    return {};
}

// The text GKeyFile writes for a string value, with its escapes.
std::string EscapedValue(const std::string& value) {
    // A throwaway set lets GLib do the escaping; the group and key are mere carriers. c_str() ends
    // at the first NUL, but none gets here: IsValidUtf8 refuses a path with one and
    // PercentEncodeInvalid writes it as `%00`.
    const KeyFilePtr scratch(g_key_file_new());
    g_key_file_set_string(scratch.get(), kGroup, kPlainKey, value.c_str());
    const TextPtr text(g_key_file_get_value(scratch.get(), kGroup, kPlainKey, nullptr));
    return text.get();
}

// Clamps in 64 bits before narrowing: 4294967297 becomes kFullVolume, where a cast to int first
// would make it 1.
int ClampVolume(std::int64_t volume) {
    return static_cast<int>(std::clamp<std::int64_t>(volume, 0, kFullVolume));
}

int VolumeOf(GKeyFile* keys, const char* key) {
    GError* raw_error = nullptr;
    const gint64 volume = g_key_file_get_int64(keys, kGroup, key, &raw_error);
    const ErrorPtr error(raw_error);
    // GLib returns 0 together with an error, so without this test a missing or non-numeric volume
    // would mean silence.
    return error ? kFullVolume : ClampVolume(volume);
}

// The first of the folders leading to `folder` that is something else, such as a file.
std::optional<fs::path> NoFolderOnTheWay(const fs::path& folder) {
    // Grows one part at a time: `/a/b` is tried as `/`, `/a` and `/a/b`. Parts that do not exist
    // are passed over, since they block nothing.
    fs::path way;
    for (const fs::path& part : folder) {
        way /= part;
        std::error_code code;
        const fs::file_status status = fs::status(way, code);
        if (fs::exists(status) && !fs::is_directory(status))
            return way;
    }
    return std::nullopt;
}

Result<void> CreateFolderOf(const fs::path& file) {
    const fs::path folder = file.parent_path();
    if (folder.empty() || g_mkdir_with_parents(folder.c_str(), kNewFolderMode) == 0)
        return Success();
    // Saved at once, because the checks in NoFolderOnTheWay make system calls that can change
    // errno.
    const int code = errno;
    if (const std::optional<fs::path> blocker = NoFolderOnTheWay(folder))
        return Error{blocker->string() + " is not a folder; nothing was stored"};
    return Error{"cannot create the folder " + folder.string() + ": " + g_strerror(code)};
}

// A file of its own, because Save replaces the settings file: a lock on that one would stay with
// the old file and not hold back the next save.
fs::path LockFileOf(const fs::path& file) {
    return file.string() + ".lock";
}

// The XDG base-directory rules: a relative XDG_CONFIG_HOME is not valid and is ignored.
// Read here on every call rather than through GLib, which keeps its first answer.
fs::path ConfigFolder() {
    const char* config = g_getenv("XDG_CONFIG_HOME");
    if (config && g_path_is_absolute(config))
        return config;
    const char* home = g_getenv("HOME");
    // An empty HOME counts as unset, since it would make the path a relative `.config`.
    return fs::path(home && *home ? home : g_get_home_dir()) / ".config";
}

// The file for a message, with where its links lead.
std::string Naming(const fs::path& file, const fs::path& target) {
    if (file == target)
        return file.string();
    return file.string() + " (a link to " + target.string() + ")";
}

}  // namespace

Settings::Settings(fs::path file, KeyFilePtr keys)
    : file_(std::move(file)), keys_(std::move(keys)) {}

Settings Settings::Read(const std::filesystem::path& file) {
    LoadedSettings loaded = Load(file);
    return Settings(file, std::move(loaded.keys));
}

std::string Settings::MusicPath() const {
    return MusicPathOf(keys_.get());
}

bool Settings::Fullscreen() const {
    GError* raw_error = nullptr;
    const gboolean on =
        g_key_file_get_boolean(keys_.get(), kDisplayGroup, kFullscreenKey, &raw_error);
    const ErrorPtr error(raw_error);
    return error ? kDefaultFullscreen : on != FALSE;
}

int Settings::MusicVolume() const {
    return VolumeOf(keys_.get(), kMusicVolumeKey);
}

int Settings::EffectsVolume() const {
    return VolumeOf(keys_.get(), kEffectsVolumeKey);
}

bool Settings::RecordSessions() const {
    GError* raw_error = nullptr;
    const gboolean on = g_key_file_get_boolean(keys_.get(), kGroup, kRecordSessionsKey, &raw_error);
    const ErrorPtr error(raw_error);
    return error ? kDefaultRecordSessions : on != FALSE;
}

std::string Settings::Scale() const {
    const TextPtr text(g_key_file_get_string(keys_.get(), kGroup, kScaleKey, nullptr));
    return text ? std::string(text.get()) : std::string();
}

// Queues two edits, one key set and the other removed. The removal is queued even if the key is
// absent here, because another program may have added it to the file by the time Save runs.
void Settings::SetMusicPath(const std::string& path) {
    if (IsValidUtf8(path)) {
        Apply({kGroup, kPlainKey, EscapedValue(path)});
        Apply({kGroup, kEscapedKey, std::nullopt});
        return;
    }
    // Percent form first, keyfile escapes second; MusicPathOf undoes them in reverse order. A lone
    // byte 0xFC is stored as `%FC`.
    Apply({kGroup, kEscapedKey, EscapedValue(PercentEncodeInvalid(path))});
    Apply({kGroup, kPlainKey, std::nullopt});
}

void Settings::SetFullscreen(bool on) {
    Apply({kDisplayGroup, kFullscreenKey, on ? "true" : "false"});
}

void Settings::SetMusicVolume(int volume) {
    Apply({kGroup, kMusicVolumeKey, std::to_string(ClampVolume(volume))});
}

void Settings::SetEffectsVolume(int volume) {
    Apply({kGroup, kEffectsVolumeKey, std::to_string(ClampVolume(volume))});
}

// Changes the keys at once, so getters show the new value before a save. Edits stay in call order,
// so a later one for the same key wins. Removing an absent key is harmless, which is why GLib's
// error for it is not asked for.
void Settings::Apply(KeyEdit change) {
    if (change.value) {
        g_key_file_set_value(keys_.get(), change.group.c_str(), change.key.c_str(),
                             change.value->c_str());
    } else {
        g_key_file_remove_key(keys_.get(), change.group.c_str(), change.key.c_str(), nullptr);
    }
    changes_.push_back(std::move(change));
}

// The checks that can refuse the save come before ReplaceFile, the step that puts new text in
// place. The queue is kept afterwards, so a second Save applies the same edits to the file as it
// is then.
Result<void> Settings::Save(std::chrono::milliseconds lockWait) const {
    // The folder first, for the lock beside the file.
    if (Result<void> made = CreateFolderOf(file_); !made)
        return made;
    // Held until the new file is in place: a save running meanwhile would be lost otherwise.
    const Result<FileLock> lock = FileLock::Acquire(LockFileOf(file_), lockWait);
    if (!lock)
        return lock.GetError();
    const Result<fs::path> linked = LinkTarget(file_);
    if (!linked)
        return linked.GetError();
    const fs::path& target = linked.Value();
    // Must be loaded while the lock is held: text read earlier could miss another program's save
    // and put old values back.
    const LoadedSettings current = Load(target);
    if (current.state == FileState::NotAFile)
        return Error{Naming(file_, target) + " is not a regular file; it was left as it is"};
    struct stat info {};
    // With no file there is nothing to stat; `info` then stays zeroed and the mode passed on is 0.
    const bool exists = current.state != FileState::Missing && stat(target.c_str(), &info) == 0;
    if (exists && IsReadOnly(target, info))
        return Error{Naming(file_, target) + " is read-only; it was left as it is"};
    // A link may lead into another folder, which the first call did not create.
    if (Result<void> made = CreateFolderOf(target); !made)
        return made;
    // An unreadable file is kept aside and replaced by the changes alone.
    const std::string text = EditKeyFileLines(current.text, current.asRead, changes_);
    const OldFile old{exists, info.st_mode & kPermissionBits,
                      current.state == FileState::Unreadable};
    return ReplaceFile(target, text, old);
}

std::filesystem::path SettingsFilePath() {
    return ConfigFolder() / "VOK2003" / "settings.ini";
}

std::string ReadMusicPath() {
    return ReadMusicPath(SettingsFilePath());
}

std::string ReadMusicPath(const std::filesystem::path& settingsFile) {
    return Settings::Read(settingsFile).MusicPath();
}

Result<void> WriteMusicPath(const std::string& path) {
    return WriteMusicPath(SettingsFilePath(), path);
}

Result<void> WriteMusicPath(const std::filesystem::path& settingsFile, const std::string& path) {
    // What is read here is not what gets written; Save loads the file again under the lock.
    Settings settings = Settings::Read(settingsFile);
    settings.SetMusicPath(path);
    return settings.Save();
}

}  // namespace zensora
