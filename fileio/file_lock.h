#pragma once
// An exclusive lock that programs changing one file hold in turn, from reading the file to
// renaming its replacement over it, so that no change is lost between the two. The lock is an
// flock on a lock file of its own: the file itself is replaced by rename, and a lock on it would
// stay with the old one. The lock file stays after use; removing it would let one program lock
// the removed file while another locks a new one. Uses only POSIX, for Melbrix as for the game.
#include <chrono>
#include <filesystem>
#include <utility>

#include "base/result.h"
#include "fileio/regular_file.h"

namespace zensora {

class FileLock {
  public:
    // Takes the lock on `lockFile`, made when missing, waiting up to `wait` while another holds
    // it. An error when the lock file cannot be opened, is a symbolic link (never followed) or
    // the wait runs out.
    static Result<FileLock> Acquire(const std::filesystem::path& lockFile,
                                    std::chrono::milliseconds wait);

  private:
    explicit FileLock(UniqueFd fd) : fd_(std::move(fd)) {}

    UniqueFd fd_;  // closing it lets the lock go
};

}  // namespace zensora
