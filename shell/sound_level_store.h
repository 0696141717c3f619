#pragma once
// Stores the levels set with the game's sound keys in the settings file ([Settings]
// MusicVolume, EffectsVolume) on a thread of its own: a save holds the settings lock and
// may wait for Melbrix's, which must never hold up a frame. Levels set while a save runs
// are stored by the next one, only the latest; the last is stored before it is destroyed.
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

#include "settings/settings_entry.h"

namespace zensora {

class SoundLevelStore {
  public:
    explicit SoundLevelStore(std::filesystem::path file = SettingsFilePath());
    SoundLevelStore(const SoundLevelStore&) = delete;
    SoundLevelStore& operator=(const SoundLevelStore&) = delete;
    // Waits for the save under way and stores the latest levels not yet stored.
    ~SoundLevelStore();

    // Returns at once.
    void Store(int music, int effects);

  private:
    struct Levels {
        int music;
        int effects;
    };
    void Run();

    const std::filesystem::path file_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Levels> pending_;
    bool closing_ = false;
    std::thread thread_;  // last: starts after, and is joined before, everything above
};

}  // namespace zensora
