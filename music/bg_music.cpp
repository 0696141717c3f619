/*
 * Plays the files of a folder one after another. StartMusic picks a random first track and leaves
 * the listing just behind it; TestMusic, called repeatedly, goes on from there whenever the music
 * has ended. StopMusic keeps no stopped state, so a later TestMusic starts the next file.
 */
#include "music/bg_music.h"

#include <utility>

#include "media/trace/trace_events.h"

namespace zensora {

BgMusic::BgMusic(Platform& platform, Tracer tracer, std::string musicFolder)
    : platform_(platform),
      tracer_(tracer),
      musicFolder_(std::move(musicFolder)),
      musicOn_(musicFolder_ != "none" && !musicFolder_.empty()) {}

void BgMusic::StartMusic() {
    const Platform::MusicReads reads(platform_);
    if (!musicOn_ || !HaveSound())
        return;
    trackCount_ = CountTracks();
    if (trackCount_ == 0)
        return;
    random_.Seed(static_cast<std::uint64_t>(platform_.SecondsSinceMidnight()));
    // Counting ran the listing to its end, so it must be opened again.
    if (!folderListing_.Open(musicFolder_))
        return;
    std::optional<std::string> name = folderListing_.Next();
    // With 5 tracks and a draw of 0.5, k is 2 and the third name plays. The loop also stops if the
    // folder has become shorter since the count.
    const int k = static_cast<int>(trackCount_ * random_.Next());
    for (int i = 0; i < k && name; ++i) name = folderListing_.Next();
    if (name)
        PlayFile(FullPath(*name));
}

int BgMusic::CountTracks() {
    if (!folderListing_.Open(musicFolder_))
        return 0;
    int count = 0;
    while (folderListing_.Next()) ++count;
    return count;
}

void BgMusic::TestMusic() {
    const Platform::MusicReads reads(platform_);
    if (!musicOn_ || !HaveSound())
        return;
    if (platform_.Audio().MusicPlaying())
        return;
    for (int i = 0; i < kFilesPerCheck; ++i) {
        const std::optional<std::string> name = NextFile();
        if (!name)
            return;
        PlayFile(FullPath(*name));
        // PlayMusic reports no result here, so this is how a file that does not play is noticed
        // and the next one tried, up to kFilesPerCheck.
        if (platform_.Audio().MusicPlaying()) {
            playedThisPass_ = true;
            return;
        }
    }
}

std::optional<std::string> BgMusic::NextFile() {
    if (std::optional<std::string> name = folderListing_.Next())
        return name;
    // A folder where nothing plays is not listed again on every check.
    const std::int64_t now = platform_.TickCount();
    // After a pass in which something played, the folder is listed again at once.
    if (!playedThisPass_ && now - listedAt_ < kRelistMs)
        return std::nullopt;
    if (!folderListing_.Open(musicFolder_))
        return std::nullopt;
    playedThisPass_ = false;
    listedAt_ = now;
    return folderListing_.Next();
}

void BgMusic::StopMusic() {
    const Platform::MusicReads reads(platform_);
    if (!musicOn_)
        return;
    tracer_.Trace(trace::MusicStop);
    platform_.Audio().HaltMusic();
}

void BgMusic::PlayFile(const std::string& path) {
    tracer_.Trace(trace::Music, path);
    platform_.Audio().PlayMusic(path);
}

}  // namespace zensora
