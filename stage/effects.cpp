#include "stage/effects.h"

#include <string_view>

#include "media/trace/trace_events.h"
#include "resources/resources.h"

namespace zensora {

namespace {

struct EffectResource {
    std::string_view name;
    SoundEffect effect;
};

// In the order they are loaded.
constexpr EffectResource kEffectResources[] = {
    {"HIT", SoundEffect::Hit},
    {"SHOT", SoundEffect::Shot},
    {"TAKEN", SoundEffect::Taken},
    {"VHIT", SoundEffect::ReprimandHit},
    {"VTAKEN", SoundEffect::ReprimandTaken},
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
        audio.LoadEffect(EffectNumber(effect.effect), FindResource(effect.name));
        step();
    }
}

void Effects::PlayEffect(SoundEffect effect) {
    const int n = EffectNumber(effect);
    if (n < EffectNumber(SoundEffect::Hit) || n > EffectNumber(SoundEffect::Taken))
        return;
    effectCopyIndex_ = (effectCopyIndex_ + 1) % kEffectCopies;
    tracer_.Trace(trace::Effect, n);
    if (soundReady_)
        platform_.Audio().PlayEffect(effectCopyIndex_, n);
}

}  // namespace zensora
