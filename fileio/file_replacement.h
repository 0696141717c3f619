#pragma once
// Replaces a file's whole content so that nothing can be lost: the new content is written to a
// temporary beside the file and renamed over it, so that at every moment the file is either the
// old one or the new one, complete. Uses only POSIX and GLib, for Melbrix as for the game.
//
// Temporaries are named `<file name>.saving-XXXXXX` (six letters or digits) and locked with
// flock until they are renamed; a replacement first removes those it can lock, which only
// interrupted ones can be.
#include <sys/stat.h>

#include <filesystem>
#include <string_view>

#include "base/result.h"

namespace zensora {

// Where `file`'s symbolic links lead, link by link: `file` itself when it is no link, a path
// that need not exist when the last link leads nowhere. An error when a link cannot be read or
// the links do not end.
Result<std::filesystem::path> LinkTarget(std::filesystem::path file);

// Whether the owner took the write permission away from `file` (`info` is its stat), or the
// file system is read-only. Root may write such a file anyway, but must not.
bool IsReadOnly(const std::filesystem::path& file, const struct stat& info);

// What a replacement keeps of the file it replaces.
struct OldFile {
    bool exists = false;
    mode_t mode = 0;         // its permission bits, kept when it exists
    bool keepAside = false;  // first keep it as `<file>.unreadable-<UTC time>[-N]`
};

// Puts `text` in place of `file`, a regular file or none (not a link: pass its LinkTarget).
// An error when it cannot; `file` is then unchanged.
Result<void> ReplaceFile(const std::filesystem::path& file, std::string_view text,
                         const OldFile& old);

}  // namespace zensora
