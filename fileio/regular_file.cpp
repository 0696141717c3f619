/*
 * Hands out a descriptor only for a path that proves to be a regular file, and reads content from
 * a descriptor up to a byte limit. The type is checked twice, by path and then on the open
 * descriptor, and the second answer is the one returned. A UniqueFd carries the descriptor
 * throughout, so early returns close it without cleanup code.
 */
#include "fileio/regular_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace zensora {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    // Moving onto itself would otherwise close the descriptor and keep its number.
    if (this != &other) {
        if (fd_ >= 0)
            close(fd_);
        fd_ = other.release();
    }
    return *this;
}

UniqueFd::~UniqueFd() {
    if (fd_ >= 0)
        close(fd_);
}

OpenedFile OpenRegularFile(const std::string& path) {
    OpenedFile result;
    // Looked at before opening: opening a FIFO waits for a writer, and opening some devices
    // does things.
    if (stat(path.c_str(), &result.info) != 0) {
        result.state = errno == ENOENT ? Opening::Missing : Opening::NotRegular;
        return result;
    }
    if (!S_ISREG(result.info.st_mode)) {
        result.state = Opening::NotRegular;
        return result;
    }
    UniqueFd fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.valid()) {
        // A file removed since the stat counts as missing, not as a failure.
        result.state = errno == ENOENT ? Opening::Missing : Opening::Failed;
        return result;
    }
    // It may have been replaced between the two looks.
    if (fstat(fd.get(), &result.info) != 0) {
        result.state = Opening::Failed;
        return result;
    }
    if (!S_ISREG(result.info.st_mode)) {
        result.state = Opening::NotRegular;
        return result;
    }
    result.state = Opening::Opened;
    result.fd = std::move(fd);
    return result;
}

std::optional<std::string> ReadAtMost(int fd, std::size_t limit) {
    constexpr std::size_t kChunk = 16 * 1024;
    std::array<char, kChunk> chunk{};
    std::string text;
    for (;;) {
        // Reading at an explicit offset neither uses nor moves the descriptor's own position.
        const ssize_t got = pread(fd, chunk.data(), chunk.size(), static_cast<off_t>(text.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            return text;
        text.append(chunk.data(), static_cast<std::size_t>(got));
        // Checked after appending: with a limit of 10, a file of 10 bytes is returned and one of
        // 11 is not.
        if (text.size() > limit)
            return std::nullopt;
    }
}

}  // namespace zensora
