/*
 * Hands each request to one worker thread and keeps its result until the matching ticket collects
 * it. The mutex guards the request, the running load's cancel flag and the result, but is released
 * while a file decodes, so Request and Take need not wait for it.
 */
#include "media/sdl/music_loader.h"

namespace zensora {

MusicLoader::MusicLoader() : thread_([this](const std::stop_token& stop) { Run(stop); }) {}

MusicLoader::~MusicLoader() {
    std::lock_guard lock(mutex_);
    // With no request left, the wait in Run returns false once the thread's destructor asks it to
    // stop; a waiting job would otherwise still be loaded.
    request_.reset();
    if (loading_)
        loading_->store(true);
}

std::uint64_t MusicLoader::Request(OpenedMusic music, CancelFlag cancel) {
    std::lock_guard lock(mutex_);
    request_.emplace(Job{++lastTicket_, std::move(music), std::move(cancel)});
    wake_.notify_one();
    return lastTicket_;
}

std::optional<LoadedMusic> MusicLoader::Take(std::uint64_t ticket) {
    std::lock_guard lock(mutex_);
    if (!result_ || result_->first != ticket)
        return std::nullopt;
    LoadedMusic music = std::move(result_->second);
    result_.reset();
    return music;
}

void MusicLoader::Run(const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    while (wake_.wait(lock, stop, [this] { return request_.has_value(); })) {
        Job job = std::move(*request_);
        request_.reset();
        loading_ = job.cancel;
        lock.unlock();
        // Must come before the decode, which moves the music away.
        const std::optional<double> seconds = MidiLength(job.music);
        MusicPtr music = DecodeMusic(std::move(job.music), std::move(job.cancel));
        lock.lock();
        loading_.reset();
        // Replaces, and so frees, a result that nobody took.
        result_.emplace(job.ticket, LoadedMusic{std::move(music), seconds});
    }
}

}  // namespace zensora
