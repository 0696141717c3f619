/*
 * Hands sound levels from the caller's thread to a saving thread through a single slot, pending_,
 * guarded by mutex_ together with closing_. A newer pair overwrites one not yet taken.
 */
#include "shell/sound_level_store.h"

#include <cstdio>
#include <utility>

namespace zensora {

SoundLevelStore::SoundLevelStore(std::filesystem::path file)
    : file_(std::move(file)), thread_([this] { Run(); }) {}

SoundLevelStore::~SoundLevelStore() {
    {
        const std::lock_guard lock(mutex_);
        closing_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void SoundLevelStore::Store(int music, int effects) {
    {
        const std::lock_guard lock(mutex_);
        pending_ = Levels{music, effects};
    }
    wake_.notify_one();
}

void SoundLevelStore::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return closing_ || pending_.has_value(); });
        // The slot decides, not closing_: levels still pending at closing are saved first, and the
        // next pass finds it empty and ends.
        if (!pending_)
            return;
        const Levels levels = *pending_;
        pending_.reset();
        // Unlocked during the file work, so that Store() never waits for a save.
        lock.unlock();
        // Read anew: a save changes only its own keys in the file as it is then.
        Settings settings = Settings::Read(file_);
        settings.SetMusicVolume(levels.music);
        settings.SetEffectsVolume(levels.effects);
        if (const Result<void> saved = settings.Save(); !saved)
            std::fprintf(stderr, "zensora: the sound levels were not stored: %s\n",
                         saved.GetError().message.c_str());
        lock.lock();
    }
}

}  // namespace zensora
