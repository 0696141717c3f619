#pragma once
// The five sound effects of play, played by number; each play is a fresh copy mixed
// with everything else that sounds.
#include "media/bitmaps.h"
#include "media/platform.h"

namespace zensora {

class Effects {
public:
    explicit Effects(Platform& platform) : platform_(platform) {}

    // Sets up the effects at the start of every game, adding its steps to the game
    // loading screen.
    void InitSoundEffects(Bitmaps& bitmaps);
    // Plays effect n (1 HIT, 2 VHIT, 3 SHOT, 4 VTAKEN, 5 TAKEN); returns at once.
    void PlayEffect(int n);

private:
    Platform& platform_;
    int effectCopyIndex_ = 0;  // ring slot of the latest play, kept for the whole run
};

}  // namespace zensora
