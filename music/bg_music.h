#pragma once
// The background music: the files of the folder chosen with Melbrix, one after the
// other from a random first one, kept going by the surface checks.
#include <string>

#include "media/display.h"
#include "media/platform.h"

namespace zensora {

class BgMusic final : public MusicUpkeep {
public:
    // Reads nothing itself: the caller passes the stored folder (read once at start).
    BgMusic(Platform& platform, std::string musicFolder);

    void StartMusic();
    void TestMusic() override;
    void StopMusic();

    bool MusicOn() const { return musicOn_; }

private:
    Platform& platform_;
    std::string musicFolder_;
    bool musicOn_;
};

}  // namespace zensora
