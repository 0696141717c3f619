#pragma once
// Writes the game's screenshots on a thread of its own: encoding one takes about 10 ms and
// the pictures folder may be on a slow disk, neither of which may hold up a frame. Each
// picture asked for is written, in order, also those still waiting when it is destroyed.
#include <condition_variable>
#include <ctime>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

#include "base/result.h"
#include "media/drawing/surface.h"

namespace zensora {

class ScreenshotWriter {
  public:
    ScreenshotWriter();
    ScreenshotWriter(const ScreenshotWriter&) = delete;
    ScreenshotWriter& operator=(const ScreenshotWriter&) = delete;
    // Waits for the pictures still to be written.
    ~ScreenshotWriter();

    // Writes `picture`, taken at local time `taken`, into `Zensora/` in the pictures folder.
    void Write(Surface picture, const std::tm& taken);
    // Where the oldest picture not yet reported went, or why it could not be written;
    // nothing while none is done.
    std::optional<Result<std::filesystem::path>> TakeResult();

  private:
    struct Job {
        Surface picture;
        std::tm taken;
    };
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::deque<Result<std::filesystem::path>> results_;
    bool closing_ = false;
    std::thread thread_;  // last: starts after, and is joined before, everything above
};

}  // namespace zensora
