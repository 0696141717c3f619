/*
 * Sends bytes to a descriptor with no buffer in between, while Write keeps two atomic flags, a cut
 * line and a failed write, up to date for a signal handler that may interrupt it.
 */
#include "fileio/fd_writer.h"

#include <glib.h>
#include <unistd.h>

#include <cerrno>

namespace zensora {

// The number is read before the move; as arguments of one call the two could be evaluated in
// either order.
FdWriter::FdWriter(UniqueFd fd) : FdWriter(UniqueFd(), fd.get()) {
    owned_ = std::move(fd);
}

FdWriter FdWriter::Borrowing(int fd) {
    return FdWriter(UniqueFd(), fd);
}

FdWriter::FdWriter(FdWriter&& other) noexcept
    : owned_(std::move(other.owned_)),
      fd_(other.fd_),
      lineOpen_(other.lineOpen_.load()),
      broken_(other.broken_.load()) {}

Result<void> FdWriter::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t wrote = write(fd_, bytes.data(), bytes.size());
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            const int code = errno;
            broken_.store(true);
            return Error{wrote < 0 ? g_strerror(code) : "the file takes no more"};
        }
        const auto count = static_cast<std::size_t>(wrote);
        // After a partial write the flag follows the last byte taken: of "ab\ncd", 3 bytes taken
        // leave it false, the other 2 set it.
        lineOpen_.store(bytes[count - 1] != '\n');
        bytes.remove_prefix(count);
    }
    return Success();
}

Result<void> FdWriter::Finish() {
    while (fsync(fd_) != 0) {
        // A pipe, a terminal or a device keeps nothing to sync.
        if (errno == EINVAL || errno == EROFS)
            return Success();
        if (errno != EINTR)
            return Error{g_strerror(errno)};
    }
    return Success();
}

}  // namespace zensora
