/*
 * Walks one folder with opendir and readdir, keeping the directory open between calls so that Next
 * can go on where it stopped.
 */
#include "music/folder_listing.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace zensora {

bool FolderListing::Open(const std::string& folder) {
    // Closed first, so after a failed Open there is no old listing left for Next to read.
    dir_.reset();
    if (folder.empty() || folder.front() != '/')
        return false;
    dir_.reset(opendir(folder.c_str()));
    return IsOpen();
}

std::optional<std::string> FolderListing::Next() {
    if (!dir_)
        return std::nullopt;
    while (const dirent* entry = readdir(dir_.get())) {
        if (entry->d_name[0] == '.')
            continue;
        if (IsRegularFile(*entry))
            return std::string(entry->d_name);
    }
    return std::nullopt;
}

bool FolderListing::IsRegularFile(const dirent& entry) const {
    if (entry.d_type == DT_REG)
        return true;
    // Some file systems report no type, so DT_UNKNOWN needs the stat below just as a link does.
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN)
        return false;
    // Follows a link to what it names; a dangling link fails here.
    struct stat target {};
    if (fstatat(dirfd(dir_.get()), entry.d_name, &target, 0) != 0)
        return false;
    return S_ISREG(target.st_mode);
}

}  // namespace zensora
