#pragma once
// The five sound effects of play, played by number; each play is a fresh copy mixed
// with everything else that sounds.
#include <functional>

#include "media/platform.h"
#include "media/trace/tracer.h"

namespace zensora {

// The five sound effects; the values are their numbers on the sound device and in the
// trace.
enum class SoundEffect {
    Hit = 1,             // HIT: a pencil hits a test or a book
    ReprimandHit = 2,    // VHIT: a pencil hits a reprimand
    Shot = 3,            // SHOT: a firing frame with the button down
    ReprimandTaken = 4,  // VTAKEN: the pupil runs into a reprimand
    Taken = 5,           // TAKEN: the pupil takes a test or a book
};

constexpr int EffectNumber(SoundEffect effect) {
    return static_cast<int>(effect);
}

class Effects {
  public:
    // Plays go round a ring of this many copies: a play stops the copy made this many
    // plays earlier if it still sounds.
    static constexpr int kEffectCopies = 100;

    Effects(Platform& platform, Tracer tracer) : platform_(platform), tracer_(tracer) {}

    // Sets up the effects at the start of every game, reporting each of its steps (for
    // the game loading screen): seven with a sound device, one without. The device
    // stays open.
    void InitSoundEffects(const std::function<void()>& step);
    // Plays the effect; returns at once. A value outside the five does nothing.
    void PlayEffect(SoundEffect effect);

  private:
    Platform& platform_;
    const Tracer tracer_;
    bool soundReady_ = false;  // a set-up found a sound device
    int effectCopyIndex_ = 0;  // ring slot of the latest play, kept for the whole run
};

}  // namespace zensora
