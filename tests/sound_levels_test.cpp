/*
 * Checks how sound levels from 0 to 100 become amplitude gains, and how the volume keys change
 * those levels. Gains are compared in decibels, where equal steps of level are equal differences.
 * The key cases form a table: AfterKey computes the new levels from the old ones, and LevelNotice
 * words the message from that result and the same key.
 */
#include "media/sdl/sound_levels.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zensora {
namespace {

// The gain must be above zero, since log10 of 0 is minus infinity; level 0 is therefore checked as
// a plain gain.
double Decibels(float gain) {
    return 20 * std::log10(static_cast<double>(gain));
}

TEST(SoundLevels, EveryStepOfTenIsTheSameChangeInLoudness) {
    EXPECT_EQ(GainOfLevel(0), 0.0f);
    EXPECT_EQ(GainOfLevel(-5), 0.0f);
    EXPECT_FLOAT_EQ(GainOfLevel(100), 1.0f);
    EXPECT_FLOAT_EQ(GainOfLevel(130), 1.0f);
    for (int level = 10; level < 100; level += 10) {
        EXPECT_NEAR(Decibels(GainOfLevel(level + 10)) - Decibels(GainOfLevel(level)),
                    kDecibelsPerStep, 1e-4)
            << level;
    }
    // What a stored value means: 50, once half the amplitude (6 dB down), is now 20 dB.
    EXPECT_NEAR(Decibels(GainOfLevel(50)), -20.0, 1e-4);
    // Ten levels are 4 dB, so level 10 lies nine steps below full gain: 9 * 4 = 36 dB down.
    EXPECT_NEAR(Decibels(GainOfLevel(10)), -36.0, 1e-4);
    EXPECT_NEAR(Decibels(GainOfLevel(1)), -39.6, 1e-4);
    for (int level = 1; level < 100; ++level) EXPECT_LT(GainOfLevel(level), GainOfLevel(level + 1));
}

TEST(SoundLevels, KeysStepWithinTheRangeAndALevelKeyTurnsTheSoundBackOn) {
    struct Case {
        SoundLevels before;
        BackendKey key;
        SoundLevels after;
        const char* notice;
    };
    // Keys move a level by 10 and stop at the ends, so 95 goes to 100 and 5 to 0. A level key
    // clears mute even when the level is already at its limit.
    const Case cases[] = {
        {{100, 100, false}, BackendKey::MusicDown, {90, 100, false}, "Musik 90 %"},
        {{80, 50, false}, BackendKey::MusicUp, {90, 50, false}, "Musik 90 %"},
        {{95, 50, false}, BackendKey::MusicUp, {100, 50, false}, "Musik 100 %"},
        {{100, 50, false}, BackendKey::MusicUp, {100, 50, false}, "Musik 100 %"},
        {{5, 50, false}, BackendKey::MusicDown, {0, 50, false}, "Musik 0 %"},
        {{0, 50, false}, BackendKey::MusicDown, {0, 50, false}, "Musik 0 %"},
        {{70, 50, false}, BackendKey::EffectsDown, {70, 40, false}, "Effekte 40 %"},
        {{70, 35, false}, BackendKey::EffectsUp, {70, 45, false}, "Effekte 45 %"},
        {{70, 40, false}, BackendKey::Mute, {70, 40, true}, "Ton aus"},
        {{70, 40, true}, BackendKey::Mute, {70, 40, false}, "Ton an"},
        {{70, 40, true}, BackendKey::MusicUp, {80, 40, false}, "Musik 80 %"},
        {{70, 40, true}, BackendKey::EffectsDown, {70, 30, false}, "Effekte 30 %"},
        {{100, 100, true}, BackendKey::MusicUp, {100, 100, false}, "Musik 100 %"},
    };
    for (const Case& c : cases) {
        const SoundLevels after = AfterKey(c.before, c.key);
        EXPECT_EQ(after, c.after) << c.notice;
        EXPECT_EQ(LevelNotice(after, c.key), c.notice);
    }
}

}  // namespace
}  // namespace zensora
