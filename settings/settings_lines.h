#pragma once
// Changes keys in the text of a keyfile line by line and keeps every other byte as it was:
// other keys with their blanks, `#` and `;` comments, blank lines, CRLF line ends, lines that
// no reader takes, NUL bytes, a missing last line break. Uses only GLib, for Melbrix as for
// the game.
//
// - A key is changed in the line that readers take: the last one of the key in its group,
//   where a group whose header appears more than once counts as one. Only the value after the
//   `=` and its leading blanks is replaced; the key, the `=` and those blanks stay as written.
// - A missing key is added after the last key of the last part of its group, or right after
//   the header when that part has none. A missing group is added at the end, after a blank
//   line. Added lines end like the line before them, or like the file's first line.
// - A removed key loses every line of it in its group.
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zensora {

// A key's new value, as the keyfile holds it (escaped), or its removal.
struct KeyEdit {
    std::string group;
    std::string key;
    std::optional<std::string> value;  // nothing removes the key
};

// `text` with `edits` applied in turn. `asRead` is the same text line for line as GKeyFile
// read it: every line it does not take as a group or a key is blank or a `#` comment (the
// settings entry comments out lines it passes over), a byte order mark may be missing. The
// lines of groups and keys must be the same in both.
std::string EditKeyFileLines(std::string_view text, std::string_view asRead,
                             std::span<const KeyEdit> edits);

}  // namespace zensora
