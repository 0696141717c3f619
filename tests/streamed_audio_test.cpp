#include "media/streamed_audio.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/support/audio_fixtures.h"

namespace zensora {
namespace {

// Answers every read with `answer` (as a replay answers with what it recorded) and keeps
// the live values it was given (as a recorder writes them down).
struct AnsweringReads final : NumberReads {
    explicit AnsweringReads(std::int64_t answer_) : answer(answer_) {}
    std::int64_t ReadNumber(ReadKind kind, std::int64_t live) override {
        kinds.push_back(kind);
        lives.push_back(live);
        return answer;
    }
    std::int64_t answer;
    std::vector<ReadKind> kinds;
    std::vector<std::int64_t> lives;
};

// A device whose two answers the test sets.
struct AnsweringAudio final : AudioDevice {
    bool Open() override { return opens; }
    bool LoadEffect(int, std::span<const std::uint8_t>) override { return opens; }
    void PlayEffect(int, int) override {}
    void PlayMusic(const std::string&) override {}
    bool MusicPlaying() override { return playing; }
    void HaltMusic() override {}
    bool opens = false;
    bool playing = false;
};

struct AnswerCase {
    const char* what;
    std::int64_t answer;  // the stream's
    bool live;            // the device's
    bool seen;            // the game's
};

TEST(StreamedAudio, TheGameSeesTheStreamsAnswerAndTheStreamTheLiveOne) {
    const AnswerCase cases[] = {
        {"live yes, replayed no", 0, true, false},
        {"live no, replayed yes", 1, false, true},
        {"live yes, recorded", 1, true, true},
        {"live no, recorded", 0, false, false},
    };
    for (const AnswerCase& c : cases) {
        AnsweringAudio device;
        device.opens = c.live;
        device.playing = c.live;
        AnsweringReads reads(c.answer);
        StreamedAudio audio(device, reads);
        EXPECT_EQ(audio.Open(), c.seen) << c.what;
        EXPECT_EQ(audio.MusicPlaying(), c.seen) << c.what;
        EXPECT_EQ(reads.kinds,
                  (std::vector<ReadKind>{ReadKind::SoundDevice, ReadKind::MusicPlaying}))
            << c.what;
        EXPECT_EQ(reads.lives, (std::vector<std::int64_t>{c.live, c.live})) << c.what;
    }
}

// What the game asks of the device reaches it unchanged and is no read.
TEST(StreamedAudio, CommandsGoStraightToTheDeviceWithoutAnyRead) {
    testing::RecordingAudio device;
    AnsweringReads reads(0);
    StreamedAudio audio(device, reads);
    const std::vector<std::uint8_t> wav = testing::ToneWav(440, 0.01);
    EXPECT_TRUE(audio.LoadEffect(3, wav));
    audio.PlayEffect(7, 3);
    audio.PlayMusic("/m/a.mid");
    audio.HaltMusic();
    EXPECT_EQ(device.loadedEffects,
              (std::vector<std::pair<int, const std::uint8_t*>>{{3, wav.data()}}));
    EXPECT_EQ(device.plays, (std::vector<std::pair<int, int>>{{7, 3}}));
    EXPECT_EQ(device.musicPaths, std::vector<std::string>{"/m/a.mid"});
    EXPECT_EQ(device.halts, 1);
    EXPECT_TRUE(reads.kinds.empty());
}

// Logs the kinds of number read and answers "yes" to every one.
struct YesStream final : ReadStream {
    std::int64_t Number(ReadGroup, ReadKind kind, std::int64_t) override {
        kinds.push_back(kind);
        return 1;
    }
    std::uint16_t Key(ReadGroup, GameKey, std::uint16_t live) override { return live; }
    Point Pointer(ReadGroup, Point live) override { return live; }
    bool QuitCheck(std::int64_t, bool live) override { return live; }
    std::vector<ReadKind> kinds;
};

// The platform's sound device passes its answers through a read stream while one is
// attached, and reaches the device directly again once it is taken away.
TEST(StreamedAudio, ThePlatformsDeviceIsStreamedOnlyWhileAStreamIsAttached) {
    testing::RecordingAudio device(false);
    testing::FakePlatform platform(device);
    EXPECT_FALSE(platform.Audio().Open());
    YesStream stream;
    platform.SetReadStream(&stream);
    EXPECT_TRUE(platform.Audio().Open());
    platform.SetReadStream(nullptr);
    EXPECT_FALSE(platform.Audio().Open());
    EXPECT_EQ(stream.kinds, std::vector<ReadKind>{ReadKind::SoundDevice});
    EXPECT_EQ(device.opens, 3);
}

}  // namespace
}  // namespace zensora
