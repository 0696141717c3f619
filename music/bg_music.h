#pragma once
// The background music: the files of the folder chosen with Melbrix, one after the
// other from a random first one, kept going by the surface checks.
#include <cstdint>
#include <optional>
#include <string>

#include "base/random.h"
#include "media/music_upkeep.h"
#include "media/platform.h"
#include "media/trace/tracer.h"
#include "music/folder_listing.h"

namespace zensora {

class BgMusic final : public MusicUpkeep {
  public:
    static constexpr int kFilesPerCheck = 100;
    static constexpr std::int64_t kRelistMs = 3000;

    // Reads nothing itself: the caller passes the stored folder (read once at start).
    BgMusic(Platform& platform, Tracer tracer, std::string musicFolder);

    // Once when the main menu starts: plays a file drawn at random.
    void StartMusic();
    // Once per pass of every checking loop: when the track has ended or failed, plays
    // the next file of the listing, starting the listing again after its last file.
    // Files that fail at once (not music, or failed before and unchanged) are passed over
    // in the same check, up to kFilesPerCheck of them. After a whole pass of the listing
    // in which nothing played, the folder is listed again only every kRelistMs.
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
    std::optional<std::string> NextFile();
    void PlayFile(const std::string& path);
    std::string FullPath(const std::string& name) const { return musicFolder_ + "/" + name; }

    Platform& platform_;
    const Tracer tracer_;
    const std::string musicFolder_;
    const bool musicOn_;
    FolderListing folderListing_;
    int trackCount_ = 0;
    Random random_;
    bool playedThisPass_ = true;  // the first pass starts at a random file: not a whole one
    std::int64_t listedAt_ = 0;
};

}  // namespace zensora
