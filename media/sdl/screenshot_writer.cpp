/*
 * Passes pictures through WriteScreenshot one at a time on a worker thread. Write queues a job and
 * wakes Run, which queues each outcome for TakeResult to poll. One mutex guards both queues and
 * the closing flag.
 */
#include "media/sdl/screenshot_writer.h"

#include <utility>

#include "media/sdl/screenshot_files.h"

namespace zensora {

namespace {

constexpr const char* kGameFolder = "Zensora";

}  // namespace

ScreenshotWriter::ScreenshotWriter() : thread_([this] { Run(); }) {}

ScreenshotWriter::~ScreenshotWriter() {
    {
        const std::lock_guard lock(mutex_);
        closing_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void ScreenshotWriter::Write(Surface picture, const std::tm& taken) {
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back(Job{std::move(picture), taken});
    }
    wake_.notify_one();
}

std::optional<Result<std::filesystem::path>> ScreenshotWriter::TakeResult() {
    const std::lock_guard lock(mutex_);
    if (results_.empty())
        return std::nullopt;
    Result<std::filesystem::path> result = std::move(results_.front());
    results_.pop_front();
    return result;
}

void ScreenshotWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return closing_ || !jobs_.empty(); });
        // The wait ends only for a job or for closing, so an empty queue here means closing, and
        // jobs still queued then are written first.
        if (jobs_.empty())
            return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // Unlocked during the write, so that Write and TakeResult need not wait for the disk.
        lock.unlock();
        Result<std::filesystem::path> written =
            WriteScreenshot(job.picture, PicturesFolder() / kGameFolder, job.taken);
        lock.lock();
        results_.push_back(std::move(written));
    }
}

}  // namespace zensora
