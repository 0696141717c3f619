#pragma once
// The five sound effects of play, played by number; each play is a fresh copy mixed
// with everything else that sounds.
#include <functional>

#include "media/platform.h"

namespace zensora {

class Effects {
  public:
    // Plays go round a ring of this many copies: a play stops the copy made this many
    // plays earlier if it still sounds.
    static constexpr int kEffectCopies = 100;

    explicit Effects(Platform& platform) : platform_(platform) {}

    // Sets up the effects at the start of every game, reporting each of its steps (for
    // the game loading screen): seven with a sound device, one without. The device
    // stays open.
    void InitSoundEffects(const std::function<void()>& step);
    // Plays effect n (1 HIT, 2 VHIT, 3 SHOT, 4 VTAKEN, 5 TAKEN); returns at once.
    // Any other number does nothing.
    void PlayEffect(int n);

  private:
    Platform& platform_;
    bool soundReady_ = false;  // a set-up found a sound device
    int effectCopyIndex_ = 0;  // ring slot of the latest play, kept for the whole run
};

}  // namespace zensora
