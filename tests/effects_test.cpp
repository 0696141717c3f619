/*
 * Checks how Effects loads its waves, reports loading steps and gives each play a channel. Game
 * joins Effects to test doubles, and the tests read back the recorded loads, plays and traced
 * "effect" events. InitSoundEffects has to run before PlayEffect sounds, and the channel position
 * outlives a second set-up.
 */
#include "stage/effects.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "resources/resources.h"
#include "tests/support/audio_fixtures.h"

namespace zensora {
namespace {

using testing::FakePlatform;
using testing::RecordingAudio;

struct Game {
    explicit Game(bool hasDevice) : audio(hasDevice), platform(audio) {}
    // Loading steps that one set-up reports for the game loading screen.
    int InitSteps() {
        int steps = 0;
        effects.InitSoundEffects([&steps] { ++steps; });
        return steps;
    }

    // Members are built from top to bottom: audio exists before platform takes it, and platform
    // and trace before effects.
    RecordingAudio audio;
    FakePlatform platform;
    testing::FakeTrace trace;
    Effects effects{platform, trace.tracer};
};

TEST(InitSoundEffects, WithSoundTakesSevenStepsAndLoadsTheWavesByNumberEveryGame) {
    Game game(true);
    // The list is in load order: 1, 3, 5, 2, 4. The pairs hold addresses, so a match means the
    // resource's own bytes were passed, not a copy.
    const std::vector<std::pair<int, const std::uint8_t*>> expected = {
        {1, FindResource("HIT").data()},    {3, FindResource("SHOT").data()},
        {5, FindResource("TAKEN").data()},  {2, FindResource("VHIT").data()},
        {4, FindResource("VTAKEN").data()},
    };
    EXPECT_EQ(game.InitSteps(), 7);
    EXPECT_EQ(game.audio.loadedEffects, expected);
    // Emptied so that the second comparison sees only what the second set-up loads.
    game.audio.loadedEffects.clear();
    EXPECT_EQ(game.InitSteps(), 7);
    EXPECT_EQ(game.audio.loadedEffects, expected);
}

TEST(InitSoundEffects, WithoutSoundTakesOneStepAndEffectsStaySilent) {
    Game game(false);
    EXPECT_EQ(game.InitSteps(), 1);
    EXPECT_TRUE(game.audio.loadedEffects.empty());
    for (int n = 1; n <= 5; ++n) game.effects.PlayEffect(static_cast<SoundEffect>(n));
    EXPECT_TRUE(game.audio.plays.empty());
    // A silent effect is still traced, so five events stand beside no plays.
    EXPECT_EQ(game.trace.Events("effect").size(), 5u);
}

TEST(PlayEffect, NothingSoundsBeforeTheFirstSetUp) {
    Game game(true);
    game.effects.PlayEffect(SoundEffect::Shot);
    EXPECT_TRUE(game.audio.plays.empty());
}

TEST(PlayEffect, GoesRoundAHundredChannelsStartingAtOneAcrossGames) {
    Game game(true);
    game.InitSteps();
    for (int i = 0; i < 150; ++i) game.effects.PlayEffect(SoundEffect::Shot);
    game.InitSteps();  // the next game carries the ring on
    game.effects.PlayEffect(SoundEffect::ReprimandTaken);
    ASSERT_EQ(game.audio.plays.size(), 151u);
    // Play i uses channel (i + 1) % 100: index 98 gets 99, index 99 gets 0, and index 150 gets 151
    // % 100 = 51.
    EXPECT_EQ(game.audio.plays[0], std::make_pair(1, 3));
    EXPECT_EQ(game.audio.plays[98], std::make_pair(99, 3));
    EXPECT_EQ(game.audio.plays[99], std::make_pair(0, 3));
    EXPECT_EQ(game.audio.plays[100], std::make_pair(1, 3));
    EXPECT_EQ(game.audio.plays[150], std::make_pair(51, 4));
    // A channel is reused only after a hundred further plays.
    for (std::size_t i = 0; i + 100 < game.audio.plays.size(); ++i) {
        for (std::size_t j = i + 1; j < i + 100; ++j) {
            ASSERT_NE(game.audio.plays[i].first, game.audio.plays[j].first) << i << " " << j;
        }
    }
}

TEST(PlayEffect, NumbersOutsideOneToFiveDoNothing) {
    Game game(true);
    game.InitSteps();
    for (int n : {0, 6, -1, 100}) game.effects.PlayEffect(static_cast<SoundEffect>(n));
    EXPECT_TRUE(game.audio.plays.empty());
    EXPECT_TRUE(game.trace.Events("effect").empty());
    // The refused numbers used up no channel, so this first valid play gets channel 1.
    game.effects.PlayEffect(SoundEffect::ReprimandHit);
    EXPECT_EQ(game.audio.plays, (std::vector<std::pair<int, int>>{{1, 2}}));
}

TEST(PlayEffect, TracesTheNumber) {
    Game game(true);
    game.InitSteps();
    game.effects.PlayEffect(SoundEffect::Taken);
    EXPECT_EQ(game.trace.Events("effect"),
              std::vector<std::string>{R"({"t":0,"ev":"effect","n":5})"});
}

}  // namespace
}  // namespace zensora
