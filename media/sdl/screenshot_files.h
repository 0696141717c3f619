#pragma once
// Where the game's screenshots go and what they are called: `Zensora/` in the player's
// pictures folder (XDG_PICTURES_DIR of user-dirs.dirs, else ~/Pictures), one file per
// picture named by the local date and time, never over a file that is there.
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "media/drawing/surface.h"

namespace zensora {

// XDG_PICTURES_DIR as user-dirs.dirs sets it: "$HOME/Bilder" or "${HOME}/Bilder" (below
// `home`), or an absolute path, in double quotes or not; the last setting wins. Nothing
// when the file sets none that can be used (a relative path, an unknown variable).
std::optional<std::filesystem::path> PicturesFolderOf(std::string_view userDirs,
                                                      const std::filesystem::path& home);

// The pictures folder from ${XDG_CONFIG_HOME:-~/.config}/user-dirs.dirs, else ~/Pictures.
std::filesystem::path PicturesFolder();

// "2027-01-03_13.24.01.png" for attempt 1, "2027-01-03_13.24.01-2.png" for attempt 2 …
std::string ScreenshotName(const std::tm& local, int attempt);

// Writes the picture as a PNG into `folder` (made when missing) under the first name
// ScreenshotName gives that no file has; the path written, or why there is none.
Result<std::filesystem::path> WriteScreenshot(const Surface& picture,
                                              const std::filesystem::path& folder,
                                              const std::tm& local);

// The path as the player reads it: `~/…` below `home`.
std::string ShownPath(const std::filesystem::path& path, const std::filesystem::path& home);

// $HOME, else the user's home from the password database.
std::filesystem::path HomeFolder();

}  // namespace zensora
