#pragma once
// The background music: the files of the folder chosen with Melbrix, one after the
// other from a random first one, kept going by the surface checks.
#include <optional>
#include <string>

#include "media/music_upkeep.h"
#include "media/platform.h"
#include "media/random.h"
#include "music/folder_listing.h"

namespace zensora {

class BgMusic final : public MusicUpkeep {
  public:
    // Reads nothing itself: the caller passes the stored folder (read once at start).
    BgMusic(Platform& platform, std::string musicFolder);

    // Once when the main menu starts: plays a file drawn at random.
    void StartMusic();
    // Once per pass of every checking loop: when the track has ended or failed, plays
    // the next file of the listing, starting the listing again after its last file.
    void TestMusic() override;
    // Once at the end of the program.
    void StopMusic();

    bool MusicOn() const { return musicOn_; }
    // The number of files StartMusic found; it bounds only the first draw.
    int TrackCount() const { return trackCount_; }

  private:
    // False without a sound device: then the player stays silent for the whole run.
    bool HaveSound() { return platform_.Audio().Open(); }
    int CountTracks();
    void PlayFile(const std::string& path);
    std::string FullPath(const std::string& name) const { return musicFolder_ + "/" + name; }

    Platform& platform_;
    const std::string musicFolder_;
    const bool musicOn_;
    FolderListing folderListing_;
    int trackCount_ = 0;
    Random random_;
};

}  // namespace zensora
