#include "fileio/file_replacement.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <memory>
#include <system_error>
#include <utility>

#include "fileio/regular_file.h"

namespace zensora {
namespace {

namespace fs = std::filesystem;

// Names of our own temporaries: the file's name, this, and kTemporaryRandomChars letters or
// digits.
constexpr std::string_view kTemporaryInfix = ".saving-";
constexpr std::size_t kTemporaryRandomChars = 6;
constexpr std::string_view kTemporaryAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kTemporaryAttempts = 100;
// Links followed to the file before giving up, as the kernel does.
constexpr int kMaxLinks = 40;
constexpr mode_t kNewFileMode = 0666;  // less the umask

fs::path FolderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

std::string UtcStamp() {
    std::unique_ptr<GDateTime, decltype(&g_date_time_unref)> now(g_date_time_new_now_utc(),
                                                                 &g_date_time_unref);
    const std::unique_ptr<gchar, decltype(&g_free)> text(
        g_date_time_format(now.get(), "%Y%m%dT%H%M%SZ"), &g_free);
    return text.get();
}

// Keeps the old file under a second name before it is replaced, so that the file is in place at
// every moment. A hard link costs nothing even for a huge file; a copy where the file system has
// no links.
Result<void> KeepAside(const fs::path& file) {
    const std::string base = file.string() + ".unreadable-" + UtcStamp();
    for (int n = 1; n <= kTemporaryAttempts; ++n) {
        const std::string aside = n == 1 ? base : base + "-" + std::to_string(n);
        if (link(file.c_str(), aside.c_str()) == 0)
            return Success();
        if (errno == EEXIST)
            continue;
        std::error_code code;
        if (fs::copy_file(file, aside, code))
            return Success();
        if (code == std::errc::file_exists)
            continue;
        return Error{"cannot keep the unreadable " + file.string() + " aside: " + code.message()};
    }
    return Error{"cannot keep the unreadable " + file.string() + " aside: every name is taken"};
}

std::string RandomLetters() {
    std::string letters;
    for (std::size_t i = 0; i < kTemporaryRandomChars; ++i) {
        const auto pick = g_random_int_range(0, static_cast<gint32>(kTemporaryAlphabet.size()));
        letters += kTemporaryAlphabet[static_cast<std::size_t>(pick)];
    }
    return letters;
}

bool IsOurTemporary(const std::string& name, const std::string& prefix) {
    if (name.size() != prefix.size() + kTemporaryRandomChars || !name.starts_with(prefix))
        return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](char c) { return kTemporaryAlphabet.find(c) != std::string_view::npos; });
}

std::string TemporaryPrefix(const fs::path& file) {
    return file.filename().string() + std::string(kTemporaryInfix);
}

// Removes the temporaries that interrupted replacements of `file` left behind. A replacement
// holds a lock on its temporary until it is renamed, so a file that can be locked belongs to no
// running one.
void RemoveStaleTemporaries(const fs::path& file) {
    const std::string prefix = TemporaryPrefix(file);
    std::error_code code;
    fs::directory_iterator entry(FolderOf(file), code);
    for (; !code && entry != fs::directory_iterator(); entry.increment(code)) {
        const fs::path path = entry->path();
        if (!IsOurTemporary(path.filename().string(), prefix))
            continue;
        const UniqueFd fd(
            open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
        struct stat info {};
        if (!fd.valid() || fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        if (flock(fd.get(), LOCK_EX | LOCK_NB) == 0)
            unlink(path.c_str());
    }
}

// A new file beside the one it is to replace, locked while it exists; removed again unless it
// was renamed into place.
class Temporary {
  public:
    static Result<Temporary> Create(const fs::path& file) {
        int failure = EEXIST;
        for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
            fs::path path = file.string() + std::string(kTemporaryInfix) + RandomLetters();
            UniqueFd fd(open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                             kNewFileMode));
            if (!fd.valid()) {
                failure = errno;
                if (failure == EEXIST)
                    continue;
                break;
            }
            // A replacement running next to this one may have taken the file for stale between
            // its creation and the lock: then it is gone, and another name is tried.
            if (flock(fd.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
                continue;
            struct stat info {};
            if (fstat(fd.get(), &info) != 0 || info.st_nlink == 0)
                continue;
            return Temporary(std::move(path), std::move(fd));
        }
        return Error{"cannot create a file beside " + file.string() + ": " + g_strerror(failure)};
    }

    Temporary(Temporary&& other) noexcept
        : path_(std::move(other.path_)),
          fd_(std::move(other.fd_)),
          renamed_(std::exchange(other.renamed_, true)) {}
    Temporary& operator=(Temporary&&) = delete;
    ~Temporary() {
        if (!renamed_)
            unlink(path_.c_str());
    }

    int fd() const { return fd_.get(); }

    bool WriteAll(std::string_view text) const {
        while (!text.empty()) {
            const ssize_t written = write(fd_.get(), text.data(), text.size());
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return false;
            text.remove_prefix(static_cast<std::size_t>(written));
        }
        return true;
    }

    bool RenameTo(const fs::path& file) {
        renamed_ = rename(path_.c_str(), file.c_str()) == 0;
        return renamed_;
    }

  private:
    Temporary(fs::path path, UniqueFd fd) : path_(std::move(path)), fd_(std::move(fd)) {}

    fs::path path_;
    UniqueFd fd_;
    bool renamed_ = false;
};

void SyncFolderOf(const fs::path& file) {
    const UniqueFd folder(open(FolderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.valid())
        fsync(folder.get());
}

// Puts `text` in place of `file` in one step: at every moment the file is either the old one or
// the new one, complete.
Result<void> PutInPlace(const fs::path& file, std::string_view text, const OldFile& old) {
    Result<Temporary> created = Temporary::Create(file);
    if (!created)
        return created.GetError();
    Temporary& temporary = created.Value();
    const bool written = temporary.WriteAll(text) &&
                         (!old.exists || fchmod(temporary.fd(), old.mode) == 0) &&
                         fsync(temporary.fd()) == 0;
    if (!written) {
        const int code = errno;
        return Error{"cannot write beside " + file.string() + ": " + g_strerror(code)};
    }
    if (old.keepAside) {
        if (Result<void> kept = KeepAside(file); !kept)
            return kept;
    }
    if (!temporary.RenameTo(file)) {
        const int code = errno;
        return Error{"cannot replace " + file.string() + ": " + g_strerror(code)};
    }
    SyncFolderOf(file);
    return Success();
}

}  // namespace

Result<fs::path> LinkTarget(fs::path file) {
    for (int links = 0; links <= kMaxLinks; ++links) {
        struct stat info {};
        if (lstat(file.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return file;
        std::error_code code;
        const fs::path next = fs::read_symlink(file, code);
        if (code)
            return Error{"cannot follow the link " + file.string() + ": " + code.message()};
        file = next.is_absolute() ? next : FolderOf(file) / next;
    }
    return Error{"the links to " + file.string() + " do not end; nothing was changed"};
}

bool IsReadOnly(const fs::path& file, const struct stat& info) {
    if ((info.st_mode & S_IWUSR) == 0)
        return true;
    return access(file.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS);
}

Result<void> ReplaceFile(const fs::path& file, std::string_view text, const OldFile& old) {
    RemoveStaleTemporaries(file);
    return PutInPlace(file, text, old);
}

}  // namespace zensora
