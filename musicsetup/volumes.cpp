/*
 * Turns the system's mount table into the list of places offered as volumes and finds the one that
 * holds a given folder. ParseVolumes works on plain text, while SystemVolumes feeds it the live
 * table and the home folder. A mount line must name a spot under a media folder and a real
 * filesystem before its normalised path joins the list. VolumeIndexOf answers with a position,
 * which is valid only for the list it was given.
 */
#include "musicsetup/volumes.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <string>

#include "musicsetup/folder_list.h"

namespace zensora {
namespace {

namespace fs = std::filesystem;

// /proc/self/mounts writes blanks, tabs, newlines and backslashes as \ooo.
std::string UnescapeOctal(std::string_view field) {
    std::string result;
    for (size_t i = 0; i < field.size(); ++i) {
        // The bounds test comes first, so three digits exist before they are read; a lone
        // backslash is copied as it is.
        const bool octal = field[i] == '\\' && i + 3 < field.size() &&
                           std::all_of(field.begin() + i + 1, field.begin() + i + 4,
                                       [](char c) { return c >= '0' && c <= '7'; });
        if (!octal) {
            result += field[i];
            continue;
        }
        // \040 gives 0 * 64 + 4 * 8 + 0 = 32, a blank.
        result += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                    (field[i + 3] - '0'));
        // Stops on the last digit; the loop's own step then passes it.
        i += 3;
    }
    return result;
}

bool IsRealFilesystem(const std::string& device, const std::string& type) {
    static constexpr std::array<std::string_view, 8> kNetworkTypes = {
        "nfs", "nfs4", "cifs", "smb3", "smbfs", "9p", "fuseblk", "davfs"};
    static constexpr std::array<std::string_view, 4> kFusePseudo = {
        "fuse.gvfsd-fuse", "fuse.portal", "fuse.lxcfs", "fusectl"};
    // Must come first: fuse.portal would otherwise pass the prefix test at the end.
    if (std::find(kFusePseudo.begin(), kFusePseudo.end(), type) != kFusePseudo.end())
        return false;
    if (device.starts_with("/"))
        return true;  // a block device or an image file
    if (std::find(kNetworkTypes.begin(), kNetworkTypes.end(), type) != kNetworkTypes.end()) {
        return true;
    }
    return type.starts_with("fuse.");  // sshfs and the like
}

bool IsUnderMediaFolder(const std::string& mountPoint) {
    for (std::string_view top : {"/media", "/run/media", "/mnt"}) {
        // The added slash keeps /mnt2 from counting as /mnt.
        if (mountPoint == top || mountPoint.starts_with(std::string(top) + "/"))
            return true;
    }
    return false;
}

bool Holds(const fs::path& volume, const std::string& folder) {
    const std::string top = volume.string();
    // The root already ends in a slash, so adding another would match no normal folder.
    if (top == "/")
        return true;
    return folder == top || folder.starts_with(top + "/");
}

}  // namespace

VolumeList ParseVolumes(std::string_view mounts, const fs::path& home) {
    VolumeList volumes = {"/"};
    const auto add = [&volumes](const fs::path& path) {
        if (std::find(volumes.begin(), volumes.end(), path) == volumes.end()) {
            volumes.push_back(path);
        }
    };
    if (const auto normalHome = NormalFolder(home))
        add(*normalHome);

    VolumeList mounted;
    std::istringstream lines{std::string(mounts)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string device, mountPoint, type;
        if (!(fields >> device >> mountPoint >> type))
            continue;
        // Unescaped only after the split, or a blank in the path would break the fields.
        mountPoint = UnescapeOctal(mountPoint);
        if (!IsUnderMediaFolder(mountPoint))
            continue;
        if (!IsRealFilesystem(UnescapeOctal(device), type))
            continue;
        if (const auto normal = NormalFolder(mountPoint))
            mounted.push_back(*normal);
    }
    // Sorted apart from the result so that / and home stay in front.
    std::sort(mounted.begin(), mounted.end());
    for (const auto& path : mounted) add(path);
    return volumes;
}

VolumeList SystemVolumes() {
    std::ifstream in("/proc/self/mounts");
    std::ostringstream text;
    // If the table cannot be opened, the text stays empty and no mount points are added.
    text << in.rdbuf();
    return ParseVolumes(text.str(), g_get_home_dir());
}

std::optional<std::size_t> VolumeIndexOf(const VolumeList& volumes, const fs::path& folder) {
    const auto normal = NormalFolder(folder);
    if (!normal)
        return std::nullopt;
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < volumes.size(); ++i) {
        // For /media/usb/a, /media/usb (10 characters) replaces / (1).
        const bool longer = !best || volumes[i].string().size() > volumes[*best].string().size();
        if (longer && Holds(volumes[i], normal->string()))
            best = i;
    }
    return best;
}

}  // namespace zensora
