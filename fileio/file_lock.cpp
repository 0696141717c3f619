#include "fileio/file_lock.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <thread>
#include <utility>

namespace zensora {
namespace {

// Short against a save, which holds the lock for a few milliseconds.
constexpr std::chrono::milliseconds kLockRetryPause{2};
// Readable by all, less the umask: any program of the user's may take the lock, even when
// another user (root) made the file.
constexpr mode_t kLockFileMode = 0666;

Result<UniqueFd> OpenLockFile(const std::filesystem::path& lockFile) {
    // Read-only suffices for flock; non-blocking in case the name holds a FIFO. A link is
    // not followed: one to the settings file would lock the file that a save replaces, and
    // two saves would run at once.
    UniqueFd fd(open(lockFile.c_str(),
                     O_RDONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW,
                     kLockFileMode));
    if (!fd.valid() && errno == ELOOP) {
        return Error{"the lock file " + lockFile.string() +
                     " is a symbolic link; remove it, and a lock file of its own is made"};
    }
    if (!fd.valid()) {
        const int code = errno;
        return Error{"cannot open the lock file " + lockFile.string() + ": " + g_strerror(code)};
    }
    struct stat info {};
    if (fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return Error{"the lock file " + lockFile.string() + " is not a regular file"};
    return fd;
}

// Polled rather than waited for in flock: a blocking flock cannot be given a time limit.
// 0 when locked, else why not: EWOULDBLOCK when the wait ran out.
int LockWithin(int fd, std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0)
            return 0;
        const int code = errno;
        if (code != EWOULDBLOCK && code != EINTR)
            return code;
        if (std::chrono::steady_clock::now() >= deadline)
            return EWOULDBLOCK;
        std::this_thread::sleep_for(kLockRetryPause);
    }
}

}  // namespace

Result<FileLock> FileLock::Acquire(const std::filesystem::path& lockFile,
                                   std::chrono::milliseconds wait) {
    Result<UniqueFd> fd = OpenLockFile(lockFile);
    if (!fd)
        return fd.GetError();
    const int code = LockWithin(fd.Value().get(), wait);
    if (code == 0)
        return FileLock(std::move(fd).Value());
    if (code == EWOULDBLOCK) {
        return Error{"another program held the lock file " + lockFile.string() + " for over " +
                     std::to_string(wait.count()) + " ms"};
    }
    return Error{"cannot lock " + lockFile.string() + ": " + g_strerror(code)};
}

}  // namespace zensora
