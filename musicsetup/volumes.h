#pragma once
// The "drives" of the drive list on Linux: the root, the home folder and the real filesystems
// mounted under /media, /run/media and /mnt.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace zensora {

using VolumeList = std::vector<std::filesystem::path>;

// Volumes from the text of /proc/self/mounts: "/" first, then `home`, then the mount points
// under the removable-media folders, sorted, without pseudo filesystems or duplicates.
VolumeList ParseVolumes(std::string_view mounts, const std::filesystem::path& home);

// The volumes of this machine.
VolumeList SystemVolumes();

// The volume that holds `folder`: the one whose path is its longest prefix, compared by whole
// path components. None for a relative folder or when no volume holds it.
std::optional<std::size_t> VolumeIndexOf(const VolumeList& volumes,
                                         const std::filesystem::path& folder);

}  // namespace zensora
