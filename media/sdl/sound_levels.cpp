/*
 * Turns level keys into new sound levels, a level into a sample factor, and a key into its notice.
 * Nothing is kept here: AfterKey returns a changed copy, and LevelNotice words the levels it is
 * given, so it needs the copy made after the key.
 */
#include "media/sdl/sound_levels.h"

#include <algorithm>
#include <cmath>

#include "base/volume.h"

namespace zensora {

namespace {

int Stepped(int level, int steps) {
    return std::clamp(level + steps * kLevelStep, 0, kFullVolume);
}

}  // namespace

float GainOfLevel(int level) {
    // The formula alone would give 0 a faint 0.01 (-40 dB), not silence.
    if (level <= 0)
        return 0.0f;
    const int below = kFullVolume - std::min(level, kFullVolume);
    // Level 70 is 30 below full: -4.0 * 30 / 10 = -12 dB, a factor of about 0.25.
    const double decibels = -kDecibelsPerStep * below / kLevelStep;
    return static_cast<float>(std::pow(10.0, decibels / 20.0));
}

SoundLevels AfterKey(const SoundLevels& levels, BackendKey key) {
    SoundLevels after = levels;
    switch (key) {
        case BackendKey::MusicDown:
            after.music = Stepped(levels.music, -1);
            break;
        case BackendKey::MusicUp:
            after.music = Stepped(levels.music, 1);
            break;
        case BackendKey::EffectsDown:
            after.effects = Stepped(levels.effects, -1);
            break;
        case BackendKey::EffectsUp:
            after.effects = Stepped(levels.effects, 1);
            break;
        case BackendKey::Mute:
            after.muted = !levels.muted;
            // Returns early, since the line after the switch would undo the mute.
            return after;
        case BackendKey::ToggleFullScreen:
        case BackendKey::Screenshot:
            return after;
    }
    // Even at the end of the range, where the level stays put, the key unmutes.
    after.muted = false;
    return after;
}

std::string LevelNotice(const SoundLevels& levels, BackendKey key) {
    switch (key) {
        case BackendKey::MusicDown:
        case BackendKey::MusicUp:
            return "Musik " + std::to_string(levels.music) + " %";
        case BackendKey::EffectsDown:
        case BackendKey::EffectsUp:
            return "Effekte " + std::to_string(levels.effects) + " %";
        case BackendKey::Mute:
            return levels.muted ? "Ton aus" : "Ton an";
        case BackendKey::ToggleFullScreen:
        case BackendKey::Screenshot:
            break;
    }
    return {};
}

}  // namespace zensora
