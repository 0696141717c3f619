#pragma once
// Reads settings files made by hand or by other tools, which GKeyFile would refuse whole for
// one line it does not know. Uses only GLib, for Melbrix as for the game.
//
// Before GKeyFile reads the text, a UTF-8 byte order mark is skipped and `;` comment lines
// become `#` ones. When it still refuses the text, every line it would refuse becomes a `#`
// comment: a line that is neither a group, a key nor a comment, a key before the first group,
// and a group whose name cannot be read together with all its keys (they must not fall into
// the group before it). GKeyFile itself judges the lines, under their group's header.
#include <optional>
#include <string>
#include <string_view>

using GKeyFile = struct _GKeyFile;

namespace zensora {

// Loads `text`, repaired where needed, into `keys`. The text line for line as it was loaded
// (for settings_lines.h); nothing when even the repaired text does not load, and `keys` then
// hold what was parsed before the failure.
std::optional<std::string> LoadRepaired(GKeyFile* keys, std::string_view text);

}  // namespace zensora
