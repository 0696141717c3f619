#pragma once
// Opens a file that a user may have replaced by anything: only a regular file (links followed)
// is opened, never blocking on a FIFO and never opening a device, which could hang the program
// or hand it endless data. Uses only POSIX; the game and Melbrix both link it.
#include <sys/stat.h>

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

namespace zensora {

// Owns a file descriptor.
class UniqueFd {
  public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd();

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release() { return std::exchange(fd_, -1); }

  private:
    int fd_ = -1;
};

enum class Opening {
    Opened,
    Missing,     // nothing there, or a link that leads nowhere
    NotRegular,  // a folder, FIFO, device, socket or link loop
    Failed,      // a regular file that cannot be opened (no permission, I/O error)
};

struct OpenedFile {
    Opening state = Opening::Missing;
    UniqueFd fd;          // valid only when Opened
    struct stat info {};  // the open file's, when Opened
};

// Opens `path` for reading when it is a regular file.
OpenedFile OpenRegularFile(const std::string& path);

// The file's whole content from its start; nothing when it cannot be read or is longer than
// `limit` bytes.
std::optional<std::string> ReadAtMost(int fd, std::size_t limit);

}  // namespace zensora
