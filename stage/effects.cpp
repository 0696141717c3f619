#include "stage/effects.h"

#include <string_view>

#include "media/trace_events.h"
#include "resources/resources.h"

namespace zensora {

namespace {

struct EffectResource {
    std::string_view name;
    int number;
};

// In the order they are loaded.
constexpr EffectResource kEffectResources[] = {
    {"HIT", 1}, {"SHOT", 3}, {"TAKEN", 5}, {"VHIT", 2}, {"VTAKEN", 4},
};

}  // namespace

void Effects::InitSoundEffects(const std::function<void()>& step) {
    AudioDevice& audio = platform_.Audio();
    const bool haveDevice = audio.Open();
    step();
    if (!haveDevice)
        return;
    soundReady_ = true;
    // The step in which the sound device was set to cooperate with the window: SDL
    // needs nothing of the kind, but the loading screen keeps its pencil.
    step();
    for (const EffectResource& effect : kEffectResources) {
        // A wave that cannot be decoded leaves its effect silent.
        audio.LoadEffect(effect.number, FindResource(effect.name));
        step();
    }
}

void Effects::PlayEffect(int n) {
    if (n < 1 || n > 5)
        return;
    effectCopyIndex_ = (effectCopyIndex_ + 1) % kEffectCopies;
    if (platform_.Tracing())
        platform_.Trace(trace::Effect(n));
    if (soundReady_)
        platform_.Audio().PlayEffect(effectCopyIndex_, n);
}

}  // namespace zensora
