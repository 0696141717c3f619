#pragma once
// How the music folder is written in the settings file and read back (the rules are in
// settings_entry.h): a keyfile's escapes for `MusicPath`, read leniently, and the %HH form of
// `MusicPathEscaped` for a path that is not valid UTF-8. Uses only GLib.
#include <string>
#include <string_view>

namespace zensora {

// Whether `text` can be stored as it is: valid UTF-8 without a NUL byte.
bool IsValidUtf8(std::string_view text);

// The keyfile's escapes undone, for a value GKeyFile refuses to unescape (raw non-UTF-8 bytes,
// or an unknown escape such as the `\M` of `C:\Musik`): unknown escapes stay as they are.
std::string UnescapeLeniently(std::string_view raw);

// Every `%` and every byte outside a valid UTF-8 sequence as `%` and two upper-case hex digits.
std::string PercentEncodeInvalid(std::string_view text);
// Every `%HH` (either case) as its byte; a `%` without two hex digits stays.
std::string PercentDecode(std::string_view text);

}  // namespace zensora
