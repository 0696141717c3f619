#pragma once
// The one open listing of the music folder: the names of its regular files (a link to
// a regular file counts; folders, FIFOs, devices and dangling links do not), leaving out
// names that begin with ".", in the directory's own order, one name at a time.
#include <dirent.h>

#include <memory>
#include <optional>
#include <string>

namespace zensora {

class FolderListing {
  public:
    // Opens the listing of `folder` afresh, closing any earlier one. Only an absolute
    // path names a folder: anything else (a Windows path like "C:\Musik") is missing.
    // False when the folder cannot be listed.
    bool Open(const std::string& folder);
    // The next file name; nothing at the end of the listing or when none is open.
    std::optional<std::string> Next();
    bool IsOpen() const { return dir_ != nullptr; }

  private:
    struct DirCloser {
        void operator()(DIR* dir) const { closedir(dir); }
    };
    bool IsRegularFile(const dirent& entry) const;

    std::unique_ptr<DIR, DirCloser> dir_;
};

}  // namespace zensora
