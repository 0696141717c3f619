#pragma once
// The recordings the game keeps of its sessions in its state folder (session_names.h says
// where and how they are named): the new session's file, made without ever replacing one and
// locked for the whole session, so that another game starting meanwhile neither removes nor
// reports it; the pruning of the oldest; the report of an earlier session that did not finish.
// Only files named as sessions, regular and holding a recording (or nothing) are ever removed
// or reported: anything else in the folder is left alone.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "base/result.h"
#include "fileio/regular_file.h"

namespace zensora {

// The new session's file, open for writing and locked as long as this lives.
class SessionRecording {
  public:
    SessionRecording(std::filesystem::path path, UniqueFd fd, std::uint64_t sizeCap)
        : path_(std::move(path)), fd_(std::move(fd)), sizeCap_(sizeCap) {}

    const std::filesystem::path& Path() const { return path_; }
    int Fd() const { return fd_.get(); }
    // The most the recording may write, so that the kept sessions stay within their budget.
    std::uint64_t SizeCap() const { return sizeCap_; }

  private:
    std::filesystem::path path_;
    UniqueFd fd_;  // holds the lock
    std::uint64_t sizeCap_;
};

// The folder from the environment (XDG_STATE_HOME, HOME), made with mode 0700 where missing.
Result<std::filesystem::path> MakeSessionFolder();
Result<std::filesystem::path> MakeSessionFolder(const std::filesystem::path& folder);

// The newest earlier session that no running game writes, when its last whole line is not
// "end" and it was not reported before; it counts as reported from now on.
std::optional<std::filesystem::path> UnfinishedToReport(const std::filesystem::path& folder);

// Makes the file of a session started at `start`, locks it, and removes the oldest
// earlier sessions beyond what is kept.
Result<SessionRecording> StartSessionRecording(const std::filesystem::path& folder,
                                               std::chrono::system_clock::time_point start);

}  // namespace zensora
