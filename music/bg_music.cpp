#include "music/bg_music.h"

#include <utility>

#include "media/trace_events.h"

namespace zensora {

BgMusic::BgMusic(Platform& platform, std::string musicFolder)
    : platform_(platform),
      musicFolder_(std::move(musicFolder)),
      musicOn_(musicFolder_ != "none" && !musicFolder_.empty()) {}

void BgMusic::StartMusic() {
    if (!musicOn_ || !HaveSound())
        return;
    trackCount_ = CountTracks();
    if (trackCount_ == 0)
        return;
    random_.Seed(static_cast<std::uint64_t>(platform_.SecondsSinceMidnight()));
    if (!folderListing_.Open(musicFolder_))
        return;
    std::optional<std::string> name = folderListing_.Next();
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
    if (!musicOn_ || !HaveSound())
        return;
    if (platform_.Audio().MusicPlaying())
        return;
    std::optional<std::string> name = folderListing_.Next();
    if (!name && folderListing_.Open(musicFolder_))
        name = folderListing_.Next();
    if (name)
        PlayFile(FullPath(*name));
}

void BgMusic::StopMusic() {
    if (!musicOn_)
        return;
    if (platform_.Tracing())
        platform_.Trace(trace::MusicStop());
    platform_.Audio().HaltMusic();
}

void BgMusic::PlayFile(const std::string& path) {
    if (platform_.Tracing())
        platform_.Trace(trace::Music(path));
    platform_.Audio().PlayMusic(path);
}

}  // namespace zensora
