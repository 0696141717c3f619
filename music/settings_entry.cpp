/*
 * Reads and writes settings in a GLib key file in the user's configuration folder. Each call loads
 * the file afresh. Reads fall back to an empty path, no value or full volume when it is missing or
 * unreadable. Writes go through WriteChange, which changes one setting in the loaded file and
 * saves the whole, after moving a file it could not parse aside. The music path lives under one of
 * two keys, depending on whether it is valid UTF-8.
 */
#include "music/settings_entry.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>

namespace zensora {
namespace {

namespace fs = std::filesystem;

constexpr const char* kGroup = "Settings";
constexpr const char* kPlainKey = "MusicPath";
constexpr const char* kEscapedKey = "MusicPathEscaped";
constexpr const char* kDisplayGroup = "Display";
constexpr const char* kFullscreenKey = "Fullscreen";

// unique_ptr calls these deleters only for a pointer that is not null, so the GLib functions are
// not called with null.
struct KeyFileUnref {
    void operator()(GKeyFile* file) const { g_key_file_unref(file); }
};
struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
struct GFree {
    void operator()(gchar* text) const { g_free(text); }
};
using KeyFilePtr = std::unique_ptr<GKeyFile, KeyFileUnref>;
using ErrorPtr = std::unique_ptr<GError, ErrorFree>;
using TextPtr = std::unique_ptr<gchar, GFree>;

// Missing and Unreadable both come with an empty key file, but only Unreadable makes WriteChange
// move the old file away first.
enum class FileState { Missing, Parsed, Unreadable };

struct LoadedSettings {
    KeyFilePtr keys;
    FileState state;
};

bool IsValidUtf8(std::string_view text) {
    // A NUL byte fails too, which a keyfile could not hold either.
    return g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr);
}

// Skips a UTF-8 byte order mark and turns `;` comment lines into `#` ones: both are common in
// INI files that other tools write, and GKeyFile rejects the whole file for either.
std::string Lenient(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::string result(text);
    bool line_start = true;
    for (char& c : result) {
        // Only the first character of a line after blanks counts, so the semicolon in "a=1;2"
        // stays. One byte replaces one byte, and the length does not change.
        if (line_start && c == ';')
            c = '#';
        if (c == '\n') {
            line_start = true;
        } else if (c != ' ' && c != '\t') {
            line_start = false;
        }
    }
    return result;
}

bool Exists(const fs::path& file) {
    std::error_code error;
    // symlink_status looks at the link itself, so a dangling link counts as existing: Load then
    // reports Unreadable, and KeepAside does not take its name.
    return fs::exists(fs::symlink_status(file, error));
}

LoadedSettings Load(const fs::path& file) {
    LoadedSettings loaded{KeyFilePtr(g_key_file_new()), FileState::Parsed};
    gchar* raw_contents = nullptr;
    gsize length = 0;
    if (!g_file_get_contents(file.c_str(), &raw_contents, &length, nullptr)) {
        loaded.state = Exists(file) ? FileState::Unreadable : FileState::Missing;
        return loaded;
    }
    const TextPtr contents(raw_contents);
    const std::string text = Lenient(std::string_view(contents.get(), length));
    // Without these flags the comments and translated keys would be dropped at loading and be gone
    // after the next save.
    const auto flags =
        static_cast<GKeyFileFlags>(G_KEY_FILE_KEEP_COMMENTS | G_KEY_FILE_KEEP_TRANSLATIONS);
    if (!g_key_file_load_from_data(loaded.keys.get(), text.data(), text.size(), flags, nullptr)) {
        // A failed load keeps what it parsed so far: start from nothing instead.
        loaded.keys.reset(g_key_file_new());
        loaded.state = FileState::Unreadable;
    }
    return loaded;
}

// The keyfile escapes, for a value GKeyFile refuses to unescape (raw non-UTF-8 bytes, or an
// unknown escape such as the `\M` of `C:\Musik`): unknown escapes stay as they are.
std::string UnescapeLeniently(std::string_view raw) {
    std::string result;
    for (size_t i = 0; i < raw.size(); ++i) {
        // A backslash at the very end has no partner and is kept as it is.
        if (raw[i] != '\\' || i + 1 == raw.size()) {
            result += raw[i];
            continue;
        }
        switch (raw[i + 1]) {
            case 's':
                result += ' ';
                break;
            case 'n':
                result += '\n';
                break;
            case 't':
                result += '\t';
                break;
            case 'r':
                result += '\r';
                break;
            case '\\':
                result += '\\';
                break;
            default:
                result += raw.substr(i, 2);
                break;
        }
        // Skips the second character of the pair, so that an escaped backslash followed by n gives
        // a backslash and an n, not a line break.
        ++i;
    }
    return result;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::string PercentDecode(std::string_view text) {
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        // Two more characters must follow: "%41" has them and becomes "A", while "%4" at the end
        // is copied unchanged.
        const bool room = i + 2 < text.size();
        const int high = room ? HexValue(text[i + 1]) : -1;
        const int low = room ? HexValue(text[i + 2]) : -1;
        if (text[i] == '%' && high >= 0 && low >= 0) {
            result += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            result += text[i];
        }
    }
    return result;
}

// The byte is unsigned so that the shift gives 0 to 15; a negative char would index outside the
// digits. 0xE4 becomes %E4.
void AppendPercent(std::string& out, unsigned char byte) {
    constexpr const char* kDigits = "0123456789ABCDEF";
    out += '%';
    out += kDigits[byte >> 4];
    out += kDigits[byte & 15];
}

// Every `%` and every byte outside a valid UTF-8 sequence becomes %HH.
std::string PercentEncodeInvalid(std::string_view text) {
    std::string result;
    size_t i = 0;
    while (i < text.size()) {
        const char* at = text.data() + i;
        const auto left = static_cast<gssize>(text.size() - i);
        const gunichar c = g_utf8_get_char_validated(at, left);
        // GLib returns -1 for an invalid sequence and -2 for one cut off by the end of the text; 0
        // is a NUL byte.
        const bool valid =
            c != 0 && c != static_cast<gunichar>(-1) && c != static_cast<gunichar>(-2);
        // A percent sign is encoded as well, because PercentDecode would otherwise turn a literal
        // "%41" in a path into "A".
        if (!valid || *at == '%') {
            // Encodes just this byte and tries again at the next, so valid characters after a bad
            // byte stay readable.
            AppendPercent(result, static_cast<unsigned char>(*at));
            ++i;
            continue;
        }
        const size_t length = g_utf8_skip[static_cast<unsigned char>(*at)];
        result.append(at, length);
        i += length;
    }
    return result;
}

// The key's text, unescaped; nothing when the key is absent.
std::optional<std::string> ValueOf(GKeyFile* keys, const char* key) {
    if (!g_key_file_has_key(keys, kGroup, key, nullptr))
        return std::nullopt;
    GError* raw_error = nullptr;
    const TextPtr text(g_key_file_get_string(keys, kGroup, key, &raw_error));
    const ErrorPtr error(raw_error);
    if (!error && text)
        return std::string(text.get());
    const TextPtr raw(g_key_file_get_value(keys, kGroup, key, nullptr));
    // The key was found, so a value that cannot be fetched counts as empty and not as absent.
    return raw ? UnescapeLeniently(raw.get()) : std::string();
}

std::string MusicPathOf(GKeyFile* keys) {
    // The plain key wins even when its value is empty; the escaped one is read only when the plain
    // one is absent.
    if (auto plain = ValueOf(keys, kPlainKey))
        return *plain;
    if (auto escaped = ValueOf(keys, kEscapedKey))
        return PercentDecode(*escaped);
    return {};
}

void StoreMusicPath(GKeyFile* keys, const std::string& path) {
    if (IsValidUtf8(path)) {
        g_key_file_set_string(keys, kGroup, kPlainKey, path.c_str());
        g_key_file_remove_key(keys, kGroup, kEscapedKey, nullptr);
        return;
    }
    g_key_file_set_string(keys, kGroup, kEscapedKey, PercentEncodeInvalid(path).c_str());
    // An old plain value left here would hide the new path, since MusicPathOf looks at that key
    // first.
    g_key_file_remove_key(keys, kGroup, kPlainKey, nullptr);
}

std::string UtcStamp() {
    std::unique_ptr<GDateTime, decltype(&g_date_time_unref)> now(g_date_time_new_now_utc(),
                                                                 &g_date_time_unref);
    // The units run from year down to second, so files kept aside sort by time under their names.
    const TextPtr text(g_date_time_format(now.get(), "%Y%m%dT%H%M%SZ"));
    return text.get();
}

// Moves an unreadable settings file out of the way under a name that is not taken yet.
bool KeepAside(const fs::path& file, std::string* error) {
    const std::string base = file.string() + ".unreadable-" + UtcStamp();
    fs::path aside = base;
    // rename would replace an existing file, so a free name is sought first: a second file in the
    // same second ends in "-2", the next in "-3".
    for (int n = 2; Exists(aside); ++n) aside = base + "-" + std::to_string(n);
    std::error_code code;
    fs::rename(file, aside, code);
    if (!code)
        return true;
    if (error)
        *error = "cannot move the unreadable " + file.string() + " aside: " + code.message();
    return false;
}

bool CreateFolderOf(const fs::path& file, std::string* error) {
    const fs::path folder = file.parent_path();
    // An empty parent means a bare file name in the current folder. A folder that exists already
    // counts as success; new ones are open to the owner only.
    if (folder.empty() || g_mkdir_with_parents(folder.c_str(), 0700) == 0)
        return true;
    // Copied at once, because building the message may change errno.
    const int code = errno;
    if (error)
        *error = "cannot create the folder " + folder.string() + ": " + g_strerror(code);
    return false;
}

// Loads the file, applies `change` and saves it, keeping everything else.
bool WriteChange(const fs::path& settings_file, const std::function<void(GKeyFile*)>& change,
                 std::string* error) {
    const LoadedSettings loaded = Load(settings_file);
    if (!CreateFolderOf(settings_file, error))
        return false;
    // Saving would overwrite the unreadable file, so when it cannot be moved nothing is written
    // and it stays where it is.
    if (loaded.state == FileState::Unreadable && !KeepAside(settings_file, error))
        return false;
    // After a missing or unreadable file the key file is empty, and the saved file holds only this
    // change.
    change(loaded.keys.get());
    GError* raw_error = nullptr;
    if (g_key_file_save_to_file(loaded.keys.get(), settings_file.c_str(), &raw_error))
        return true;
    const ErrorPtr save_error(raw_error);
    if (error)
        *error = save_error ? save_error->message : "cannot write " + settings_file.string();
    return false;
}

}  // namespace

std::filesystem::path SettingsFilePath() {
    return fs::path(g_get_user_config_dir()) / "VOK2003" / "settings.ini";
}

std::string ReadMusicPath() {
    return ReadMusicPath(SettingsFilePath());
}

std::string ReadMusicPath(const std::filesystem::path& settings_file) {
    const LoadedSettings loaded = Load(settings_file);
    // The caller cannot tell this from a stored empty path: both give an empty string.
    if (loaded.state != FileState::Parsed)
        return {};
    return MusicPathOf(loaded.keys.get());
}

bool WriteMusicPath(const std::string& path, std::string* error) {
    return WriteMusicPath(SettingsFilePath(), path, error);
}

bool WriteMusicPath(const std::filesystem::path& settings_file, const std::string& path,
                    std::string* error) {
    // Capturing path by reference is enough, as WriteChange runs the function before it returns.
    return WriteChange(
        settings_file, [&path](GKeyFile* keys) { StoreMusicPath(keys, path); }, error);
}

std::optional<bool> ReadFullscreen(const std::filesystem::path& settings_file) {
    const LoadedSettings loaded = Load(settings_file);
    if (loaded.state != FileState::Parsed)
        return std::nullopt;
    GError* raw_error = nullptr;
    // FALSE is also returned for a missing key or a value that is not a boolean; only the error
    // tells these from a stored false.
    const gboolean value =
        g_key_file_get_boolean(loaded.keys.get(), kDisplayGroup, kFullscreenKey, &raw_error);
    const ErrorPtr read_error(raw_error);
    if (read_error)
        return std::nullopt;
    return value != FALSE;
}

bool WriteFullscreen(const std::filesystem::path& settings_file, bool fullscreen,
                     std::string* error) {
    return WriteChange(
        settings_file,
        [fullscreen](GKeyFile* keys) {
            g_key_file_set_boolean(keys, kDisplayGroup, kFullscreenKey, fullscreen);
        },
        error);
}

int ReadVolume(const std::filesystem::path& settings_file, const char* key) {
    const LoadedSettings loaded = Load(settings_file);
    if (loaded.state != FileState::Parsed)
        return kFullVolume;
    // Any key can be passed, but ValueOf looks for it only in the Settings group.
    const std::optional<std::string> value = ValueOf(loaded.keys.get(), key);
    if (!value)
        return kFullVolume;
    char* end = nullptr;
    const long number = std::strtol(value->c_str(), &end, 10);
    // An unmoved end means that no number was found. Text after a number is ignored, so "70abc"
    // counts as 70.
    if (end == value->c_str())
        return kFullVolume;
    // Clamped while still a long: a huge number, which strtol cuts to the largest long, gives full
    // volume instead of wrapping in the cast, and -5 gives 0.
    return static_cast<int>(std::clamp<long>(number, 0, kFullVolume));
}

}  // namespace zensora
