#include "media/sdl/music_loader.h"

namespace zensora {

MusicLoader::MusicLoader() : thread_([this](std::stop_token stop) { Run(stop); }) {}

std::uint64_t MusicLoader::Request(std::string path) {
    std::lock_guard lock(mutex_);
    request_.emplace(++lastTicket_, std::move(path));
    wake_.notify_one();
    return lastTicket_;
}

std::optional<MusicPtr> MusicLoader::Take(std::uint64_t ticket) {
    std::lock_guard lock(mutex_);
    if (!result_ || result_->first != ticket)
        return std::nullopt;
    MusicPtr music = std::move(result_->second);
    result_.reset();
    return music;
}

void MusicLoader::Run(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    while (wake_.wait(lock, stop, [this] { return request_.has_value(); })) {
        auto [ticket, path] = std::move(*request_);
        request_.reset();
        lock.unlock();
        MusicPtr music = LoadMusicFile(path);
        lock.lock();
        // Replaces, and so frees, a result that nobody took.
        result_.emplace(ticket, std::move(music));
    }
}

}  // namespace zensora
