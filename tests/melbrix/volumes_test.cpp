/*
 * Checks how a mount table becomes the list of volumes, and which volume a folder belongs to. Both
 * tests work on text and paths alone, so the mounts of the machine running them play no part. The
 * result of the second is an index into the list, or no value when nothing contains the folder.
 */
#include "musicsetup/volumes.h"

#include <gtest/gtest.h>

#include <string>

namespace zensora {
namespace {

namespace fs = std::filesystem;

TEST(Volumes, RootHomeAndRealMediaMountsWithoutPseudoFilesystems) {
    const std::string mounts =
        "proc /proc proc rw 0 0\n"
        "/dev/vda / ext4 rw 0 0\n"
        "/dev/sdb1 /media/anna/USB\\040STICK vfat rw 0 0\n"
        "/dev/sr0 /run/media/anna/CD iso9660 ro 0 0\n"
        "server:/music /mnt/nas nfs4 rw 0 0\n"
        "anna@host:/x /mnt/ssh fuse.sshfs rw 0 0\n"
        "tmpfs /mnt/scratch tmpfs rw 0 0\n"
        "tmpfs /media tmpfs rw 0 0\n"
        "cgroup /mnt/cgroup cgroup rw 0 0\n"
        "gvfsd-fuse /mnt/gvfs fuse.gvfsd-fuse rw 0 0\n"
        "/dev/sdc1 /srv/data ext4 rw 0 0\n"
        "/dev/sdd1 /mntx ext4 rw 0 0\n"
        "/dev/sdb1 /media/anna/USB\\040STICK vfat rw 0 0\n"
        "/dev/sde1 /mnt/backup/ ext4 rw 0 0\n"
        "broken line\n";
    // Root and home lead, the rest is sorted. "\040" is octal 32, a space; the repeated stick
    // appears once and /mnt/backup/ loses its slash. /srv/data lies outside the media folders, and
    // /mntx only resembles /mnt.
    const VolumeList expected = {"/",        "/home/anna", "/media/anna/USB STICK", "/mnt/backup",
                                 "/mnt/nas", "/mnt/ssh",   "/run/media/anna/CD"};
    EXPECT_EQ(ParseVolumes(mounts, "/home/anna"), expected);
    // A home folder equal to the root is not listed twice.
    EXPECT_EQ(ParseVolumes("", "/"), VolumeList{"/"});
}

TEST(Volumes, TheFolderBelongsToTheLongestWholeComponentPrefix) {
    const VolumeList volumes = {"/", "/home/anna", "/mnt/usb", "/mnt/usb/inner"};
    struct Case {
        fs::path folder;
        std::optional<std::size_t> volume;
    };
    // /home/annabel starts with the letters of /home/anna but not with its components, so it falls
    // to the root. The ".." is resolved before matching, giving /mnt/usb/inner.
    const Case cases[] = {
        {"/home/anna/Musik", 1},
        {"/home/anna", 1},
        {"/home/annabel", 0},
        {"/mnt/usb2/x", 0},
        {"/mnt/usb/inner/x", 3},
        {"/mnt/usb/x/../inner", 3},
        {"/", 0},
        {"C:\\Musik", std::nullopt},
        {"none", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(VolumeIndexOf(volumes, c.folder), c.volume);
    }
    // Without "/" in the list, an absolute folder can belong to no volume.
    EXPECT_EQ(VolumeIndexOf(VolumeList{"/mnt/usb"}, "/home"), std::nullopt);
}

}  // namespace
}  // namespace zensora
