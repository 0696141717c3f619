#pragma once
// Bytes written straight to a file descriptor with write(2): what Write was handed is in the
// kernel when it returns, so it outlives the process however that ends (a crash, a kill).
// Nothing is buffered; Finish flushes the file to the disk once, at the end.
#include <atomic>
#include <string>
#include <string_view>

#include "base/result.h"
#include "fileio/regular_file.h"

namespace zensora {

class FdWriter {
  public:
    // Owns `fd` and closes it.
    explicit FdWriter(UniqueFd fd);
    // Writes to `fd` without owning it (standard output).
    static FdWriter Borrowing(int fd);
    FdWriter(FdWriter&& other) noexcept;
    FdWriter& operator=(FdWriter&&) = delete;
    FdWriter(const FdWriter&) = delete;
    FdWriter& operator=(const FdWriter&) = delete;
    ~FdWriter() = default;

    // All of `bytes`, through interrupted and partial writes; why not otherwise.
    Result<void> Write(std::string_view bytes);
    // fsync, where the file is one that can be synced (not a pipe or a terminal).
    Result<void> Finish();

    int Fd() const { return fd_; }
    // Whether the last byte that reached the file is not a newline: a line was cut there.
    // Lock-free, for a signal handler to read, as is Broken.
    const std::atomic<bool>& LineOpen() const { return lineOpen_; }
    // Whether a write failed: what follows in the file would come after a gap.
    const std::atomic<bool>& Broken() const { return broken_; }

  private:
    FdWriter(UniqueFd owned, int fd) : owned_(std::move(owned)), fd_(fd) {}

    UniqueFd owned_;
    int fd_ = -1;
    std::atomic<bool> lineOpen_{false};
    std::atomic<bool> broken_{false};
    static_assert(std::atomic<bool>::is_always_lock_free);
};

}  // namespace zensora
