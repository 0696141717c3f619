#include "fileio/output_file.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>

namespace zensora {
namespace {

// Readable and writable by all, less the umask, as any file a program makes.
constexpr mode_t kNewFileMode = 0666;
// Enough for the first line of any output of ours; a longer one is cut and judged as far
// as it goes.
constexpr std::size_t kFirstLineLimit = 4096;

Error Refused(const std::string& path, const std::string& why) {
    return Error{path + ": " + why};
}

Error Failed(const std::string& path, const char* doing, int code) {
    return Error{"cannot " + std::string(doing) + " " + path + ": " + g_strerror(code)};
}

Result<UniqueFd> CreateNew(const std::string& path) {
    UniqueFd fd(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                     kNewFileMode));
    if (!fd.valid())
        return Failed(path, "create", errno);
    return fd;
}

// Whether a missing file could be made: its folder is there and writable. Judged before any
// file of the run is emptied, so that a run refused at the second file leaves the first.
Result<UniqueFd> CouldCreate(const std::string& path) {
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty())
        folder = ".";
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0)
        return Failed(path, "create", errno);
    if (!S_ISDIR(info.st_mode))
        return Failed(path, "create", ENOTDIR);
    if (access(folder.c_str(), W_OK | X_OK) != 0)
        return Failed(path, "create", errno);
    return UniqueFd();
}

// The file's first line, cut at kFirstLineLimit; nothing when it cannot be read.
std::optional<std::string> FirstLine(int fd) {
    std::array<char, kFirstLineLimit> head{};
    ssize_t got = 0;
    do {
        got = pread(fd, head.data(), head.size(), 0);
    } while (got < 0 && errno == EINTR);
    if (got < 0)
        return std::nullopt;
    const std::string_view text(head.data(), static_cast<std::size_t>(got));
    return std::string(text.substr(0, text.find('\n')));
}

// What to do with a file that may be written: look only, or empty it and keep it open.
enum class Taking { JudgeOnly, Take };

Result<UniqueFd> ReplaceOurs(const std::string& path, const OutputKind& kind,
                             const struct stat& looked, Taking taking) {
    // Not followed, not blocking: the name may have been changed since it was looked at.
    UniqueFd fd(open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.valid() && errno == ELOOP)
        return Refused(path, "a symbolic link; name the file itself");
    if (!fd.valid())
        return Failed(path, "open", errno);
    struct stat info {};
    if (fstat(fd.get(), &info) != 0)
        return Failed(path, "look at", errno);
    if (!S_ISREG(info.st_mode) || info.st_dev != looked.st_dev || info.st_ino != looked.st_ino)
        return Refused(path, "was replaced while being opened; left as it is");
    if (info.st_size > 0) {
        const std::optional<std::string> first = FirstLine(fd.get());
        if (!first)
            return Failed(path, "read", errno);
        if (!kind.ours(*first)) {
            return Refused(path, "exists and is not a " + std::string(kind.name) +
                                     " of ours; left as it is (only an empty file or an "
                                     "earlier " +
                                     std::string(kind.name) + " is replaced)");
        }
    }
    if (taking == Taking::Take && ftruncate(fd.get(), 0) != 0)
        return Failed(path, "empty", errno);
    return fd;
}

Result<UniqueFd> Open(const std::string& path, const OutputKind& kind, Taking taking) {
    if (path == kStandardOutputName) {
        UniqueFd fd(fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0));
        if (!fd.valid())
            return Failed("standard output", "write to", errno);
        return fd;
    }
    struct stat looked {};
    if (lstat(path.c_str(), &looked) != 0) {
        if (errno == ENOENT)
            return taking == Taking::Take ? CreateNew(path) : CouldCreate(path);
        return Failed(path, "look at", errno);
    }
    if (S_ISLNK(looked.st_mode))
        return Refused(path, "a symbolic link; name the file itself");
    if (!S_ISREG(looked.st_mode))
        return Refused(path, "exists and is not a regular file; left as it is");
    return ReplaceOurs(path, kind, looked, taking);
}

}  // namespace

Result<void> JudgeOutputFile(const std::string& path, const OutputKind& kind) {
    if (Result<UniqueFd> judged = Open(path, kind, Taking::JudgeOnly); !judged)
        return judged.GetError();
    return Success();
}

Result<UniqueFd> OpenOutputFile(const std::string& path, const OutputKind& kind) {
    return Open(path, kind, Taking::Take);
}

FileIdentity IdentityOf(const std::string& path) {
    FileIdentity identity;
    struct stat info {};
    const int found =
        path == kStandardOutputName ? fstat(STDOUT_FILENO, &info) : stat(path.c_str(), &info);
    if (found == 0) {
        identity.exists = true;
        identity.device = info.st_dev;
        identity.inode = info.st_ino;
        return identity;
    }
    std::error_code ignored;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
    identity.path = std::filesystem::weakly_canonical(absolute, ignored).string();
    if (identity.path.empty())
        identity.path = absolute.lexically_normal().string();
    return identity;
}

Result<void> CheckDistinct(std::span<const NamedFile> files) {
    for (std::size_t i = 0; i < files.size(); ++i) {
        const FileIdentity first = IdentityOf(files[i].path);
        for (std::size_t j = i + 1; j < files.size(); ++j) {
            if (IdentityOf(files[j].path) == first) {
                return Error{files[i].option + " " + files[i].path + " and " + files[j].option +
                             " " + files[j].path + " name the same file"};
            }
        }
    }
    return Success();
}

}  // namespace zensora
