#include "shell/session_recordings.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <system_error>
#include <vector>

#include "shell/run_outputs.h"
#include "shell/session_names.h"

namespace zensora {
namespace {

namespace fs = std::filesystem;

// Private: a recording holds the music folder's path and everything the player did.
constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;
// Sessions started in one millisecond; more clashes than this mean something else is wrong.
constexpr int kMostClashes = 100;
// Holds "TIME zensora-recording VERSION" of any first line.
constexpr std::size_t kHeadBytes = 64;
// Far longer than any line of a recording, the music folder's included.
constexpr std::size_t kTailBytes = 64 * 1024;
constexpr std::string_view kEndWord = "end";
// Names the last session reported as unfinished, so that it is reported once.
constexpr const char* kReportedFile = "unfinished-reported";

struct DirClose {
    void operator()(DIR* dir) const { closedir(dir); }
};

std::string Why(int code) {
    return std::generic_category().message(code);
}

Result<UniqueFd> OpenFolder(const fs::path& folder) {
    UniqueFd fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid())
        return Error{"cannot open the folder " + folder.string() + ": " + Why(errno)};
    return fd;
}

// Reads up to `size` bytes at `offset`; what it got.
std::string ReadAt(int fd, std::size_t size, off_t offset) {
    std::string text(size, '\0');
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n =
            pread(fd, text.data() + got, size - got, offset + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    text.resize(got);
    return text;
}

// The word after the line's time: "12 end" gives "end".
std::string_view VerbOf(std::string_view line) {
    const std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos || blank == 0)
        return {};
    if (!std::all_of(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(blank),
                     [](char c) { return c >= '0' && c <= '9'; }))
        return {};
    std::string_view rest = line.substr(blank + 1);
    return rest.substr(0, rest.find(' '));
}

// A recording's first line, or nothing yet: a game may be killed before it wrote one.
bool HoldsARecording(int fd, std::uint64_t size) {
    if (size == 0)
        return true;
    const std::string head = ReadAt(fd, kHeadBytes, 0);
    return BeginsRecording(head.substr(0, head.find('\n')));
}

// The last line that has its newline is "end"; a line cut by a crash does not count.
bool Finished(int fd, std::uint64_t size) {
    const std::size_t tail = static_cast<std::size_t>(std::min<std::uint64_t>(size, kTailBytes));
    const std::string text = ReadAt(fd, tail, static_cast<off_t>(size - tail));
    const std::size_t lastBreak = text.rfind('\n');
    if (lastBreak == std::string::npos)
        return false;
    const std::string_view lines(text.data(), lastBreak);
    const std::size_t lineStart = lines.rfind('\n');
    const std::string_view line =
        lineStart == std::string_view::npos ? lines : lines.substr(lineStart + 1);
    return VerbOf(line) == kEndWord;
}

struct FoundSession {
    KeptSession kept;
    bool finished = false;
};

// An earlier session's file, when the name is one of ours and it is ours indeed.
std::optional<FoundSession> LookAt(int folder, const std::string& name) {
    if (!SessionOrderOf(name))
        return std::nullopt;
    // Never through a link, never blocking on a FIFO.
    const UniqueFd fd(
        openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.valid())
        return std::nullopt;
    struct stat info {};
    if (fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (!HoldsARecording(fd.get(), size))
        return std::nullopt;
    // A running game holds its file's lock exclusively; a look takes it shared, so that two
    // games starting at once do not take each other's looks for a session in use.
    const bool inUse = flock(fd.get(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    // An empty file holds nothing to report.
    const bool finished = inUse || size == 0 || Finished(fd.get(), size);
    return FoundSession{{name, size, inUse}, finished};
}

// The earlier sessions, newest first; `own` is left out.
std::vector<FoundSession> EarlierSessions(int folder, const std::string& own = {}) {
    std::vector<FoundSession> found;
    const int listed = dup(folder);
    if (listed < 0)
        return found;
    const std::unique_ptr<DIR, DirClose> dir(fdopendir(listed));
    if (!dir) {
        close(listed);
        return found;
    }
    while (const dirent* entry = readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name == own)
            continue;
        if (std::optional<FoundSession> session = LookAt(folder, name))
            found.push_back(std::move(*session));
    }
    std::sort(found.begin(), found.end(), [](const FoundSession& a, const FoundSession& b) {
        return SessionOrderOf(b.kept.name) < SessionOrderOf(a.kept.name);
    });
    return found;
}

std::string LastReported(int folder) {
    const UniqueFd fd(
        openat(folder, kReportedFile, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid())
        return {};
    const std::string text = ReadAt(fd.get(), kHeadBytes, 0);
    return text.substr(0, text.find('\n'));
}

void RememberReported(int folder, const std::string& name) {
    const UniqueFd fd(openat(folder, kReportedFile,
                             O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                             kFileMode));
    if (!fd.valid())
        return;
    const std::string line = name + "\n";
    // Not remembered means reported once more at the next start: nothing worse.
    [[maybe_unused]] const ssize_t written = write(fd.get(), line.data(), line.size());
}

// A file of a name never used before, made and locked; its name.
Result<std::pair<std::string, UniqueFd>> CreateSessionFile(
    int folder, std::chrono::system_clock::time_point start, const fs::path& folderPath) {
    for (int clash = 0; clash <= kMostClashes; ++clash) {
        std::string name = SessionFileName(start, clash);
        UniqueFd fd(openat(folder, name.c_str(),
                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                           kFileMode));
        if (!fd.valid() && errno == EEXIST)
            continue;
        if (!fd.valid())
            return Error{"cannot create " + (folderPath / name).string() + ": " + Why(errno)};
        if (flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
            return Error{"cannot lock " + (folderPath / name).string() + ": " + Why(errno)};
        return std::pair{std::move(name), std::move(fd)};
    }
    return Error{"cannot find a new name in " + folderPath.string()};
}

}  // namespace

Result<fs::path> MakeSessionFolder() {
    const std::optional<fs::path> folder =
        SessionFolderFrom(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
    if (!folder)
        return Error{"neither XDG_STATE_HOME nor HOME names a folder"};
    return MakeSessionFolder(*folder);
}

Result<fs::path> MakeSessionFolder(const fs::path& folder) {
    fs::path way;
    for (const fs::path& part : folder) {
        way /= part;
        if (mkdir(way.c_str(), kFolderMode) != 0 && errno != EEXIST)
            return Error{"cannot create the folder " + way.string() + ": " + Why(errno)};
    }
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return Error{folder.string() + " is not a folder"};
    return folder;
}

std::optional<fs::path> UnfinishedToReport(const fs::path& folder) {
    const Result<UniqueFd> fd = OpenFolder(folder);
    if (!fd)
        return std::nullopt;
    const std::vector<FoundSession> sessions = EarlierSessions(fd.Value().get());
    const auto newest = std::find_if(sessions.begin(), sessions.end(),
                                     [](const FoundSession& s) { return !s.kept.inUse; });
    if (newest == sessions.end() || newest->finished)
        return std::nullopt;
    if (newest->kept.name == LastReported(fd.Value().get()))
        return std::nullopt;
    RememberReported(fd.Value().get(), newest->kept.name);
    return folder / newest->kept.name;
}

Result<SessionRecording> StartSessionRecording(const fs::path& folder,
                                               std::chrono::system_clock::time_point start) {
    const Result<UniqueFd> fd = OpenFolder(folder);
    if (!fd)
        return fd.GetError();
    const int folderFd = fd.Value().get();
    auto created = CreateSessionFile(folderFd, start, folder);
    if (!created)
        return created.GetError();
    auto& [name, file] = created.Value();
    std::vector<KeptSession> earlier;
    for (FoundSession& session : EarlierSessions(folderFd, name))
        earlier.push_back(std::move(session.kept));
    const Pruning plan = PlanPruning(std::move(earlier));
    // One that cannot be removed stays until a later start manages.
    for (const std::string& old : plan.remove) unlinkat(folderFd, old.c_str(), 0);
    return SessionRecording(folder / name, std::move(file), plan.newCap);
}

}  // namespace zensora
