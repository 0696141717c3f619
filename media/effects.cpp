#include "media/effects.h"

namespace zensora {

// Sound is not wired up yet: the set-up takes the one step of a machine without sound.
void Effects::InitSoundEffects(Bitmaps& bitmaps) { bitmaps.ShowGameProgress(false); }

void Effects::PlayEffect(int n) {
    if (n < 1 || n > 5) return;
    effectCopyIndex_ = (effectCopyIndex_ + 1) % 100;
    if (platform_.Tracing()) platform_.Trace(TraceEvent("effect").Add("n", n));
}

}  // namespace zensora
