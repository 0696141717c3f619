#include "media/input_recording.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "media/recorder.h"
#include "media/replay.h"

namespace zensora {
namespace {

constexpr char kHeader[] =
    "0 zensora-recording 1\n"
    "0 setting music-folder /m\n"
    "0 setting music-volume 40\n"
    "0 setting effects-volume 60\n"
    "0 setting fullscreen 0\n";

// What a recorder writes for a few reads, read back and replayed.
TEST(InputRecording, ReplayAnswersWhatTheRecorderSawInCallOrder) {
    GameSettings settings;
    settings.musicFolder = "/home/anna/My Music#1\\\n\xFC";
    settings.musicVolume = 40;
    settings.fullScreen = false;
    std::ostringstream out;
    StreamLineOutput lines(out);
    Recorder recorder(lines, settings);
    EXPECT_EQ(recorder.Number(ReadGroup::Game, ReadKind::Clock, 5000), 5000);
    EXPECT_EQ(recorder.Number(ReadGroup::Game, ReadKind::TimeOfDay, 43210), 43210);
    EXPECT_EQ(recorder.Number(ReadGroup::Music, ReadKind::MusicPlaying, 1), 1);
    EXPECT_EQ(recorder.Key(ReadGroup::Game, GameKey::Escape, 0x8001), 0x8001);
    EXPECT_EQ(recorder.Number(ReadGroup::Game, ReadKind::Clock, 5016), 5016);
    EXPECT_EQ(recorder.Pointer(ReadGroup::Game, Point{320, 479}), (Point{320, 479}));
    EXPECT_FALSE(recorder.QuitCheck(1, false));
    EXPECT_TRUE(recorder.QuitCheck(2, true));
    EXPECT_TRUE(recorder.QuitCheck(3, true));
    recorder.Finish();

    Result<Recording> parsed = ParseRecording(out.str(), "run.rec");
    ASSERT_TRUE(parsed) << parsed.GetError().message << "\n" << out.str();
    EXPECT_EQ(parsed.Value().settings, settings);
    EXPECT_EQ(parsed.Value().quitCheck, 2);
    EXPECT_EQ(parsed.Value().reads.back().time, 16);

    Replay replay(std::move(parsed).Value(), "run.rec");
    EXPECT_EQ(replay.Number(ReadGroup::Game, ReadKind::Clock, 0), 5000);
    EXPECT_EQ(replay.Number(ReadGroup::Game, ReadKind::TimeOfDay, 0), 43210);
    EXPECT_EQ(replay.Key(ReadGroup::Game, GameKey::Escape, 0), 0x8001);
    EXPECT_EQ(replay.Number(ReadGroup::Game, ReadKind::Clock, 0), 5016);
    // The music's reads are answered apart from play's, in their own order.
    EXPECT_EQ(replay.Number(ReadGroup::Music, ReadKind::MusicPlaying, 0), 1);
    EXPECT_EQ(replay.Pointer(ReadGroup::Game, Point{}), (Point{320, 479}));
    EXPECT_FALSE(replay.QuitCheck(1, false));
    EXPECT_TRUE(replay.QuitCheck(2, false));
    EXPECT_TRUE(replay.Finish());
}

TEST(InputRecording, ReplayStopsWhereTheGameLeavesTheRecording) {
    const std::string text = std::string(kHeader) + "0 clock 100\n0 key esc 0\n4 end\n";
    Result<Recording> parsed = ParseRecording(text, "r.rec");
    ASSERT_TRUE(parsed) << parsed.GetError().message;
    Replay replay(parsed.Value(), "r.rec");
    try {
        (void)replay.Key(ReadGroup::Game, GameKey::Return, 0);
        FAIL() << "a key read where the recording has a clock reading was answered";
    } catch (const ReplayDiverged& diverged) {
        EXPECT_EQ(diverged.message, "r.rec:6: the game read a key where the recording has a clock");
    }
    Replay early(parsed.Value(), "r.rec");
    EXPECT_EQ(early.Number(ReadGroup::Game, ReadKind::Clock, 0), 100);
    const Result<void> finished = early.Finish();
    ASSERT_FALSE(finished);
    EXPECT_EQ(finished.GetError().message, "r.rec:7: the game ended before this read");
}

TEST(InputRecording, TraceTimesComeFromTheRecordingOrFromTheLatestRead) {
    const std::string text =
        std::string(kHeader) + "0 clock 100\n0 trace-clock 7\n9 clock 109\n9 end\n";
    Result<Recording> parsed = ParseRecording(text, "r.rec");
    ASSERT_TRUE(parsed) << parsed.GetError().message;
    // Traced now as when recorded: the recorded time.
    Replay traced(parsed.Value(), "r.rec");
    EXPECT_EQ(traced.Number(ReadGroup::Game, ReadKind::Clock, 0), 100);
    EXPECT_EQ(traced.Number(ReadGroup::Game, ReadKind::TraceClock, 555), 7);
    // Not traced now: the recorded trace time is passed over.
    Replay untraced(parsed.Value(), "r.rec");
    EXPECT_EQ(untraced.Number(ReadGroup::Game, ReadKind::Clock, 0), 100);
    EXPECT_EQ(untraced.Number(ReadGroup::Game, ReadKind::Clock, 0), 109);
    // Traced now but not when recorded: the time of the latest read.
    EXPECT_EQ(untraced.Number(ReadGroup::Game, ReadKind::TraceClock, 555), 9);
    EXPECT_TRUE(untraced.Finish());
}

struct BadRecording {
    const char* name;
    std::string text;
    const char* error;
};

class InputRecordingErrors : public testing::TestWithParam<BadRecording> {};

TEST_P(InputRecordingErrors, NameTheFileAndLine) {
    const Result<Recording> parsed = ParseRecording(GetParam().text, "r.rec");
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.GetError().message, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Refused, InputRecordingErrors,
    testing::Values(
        BadRecording{"Empty", "", "r.rec: empty, not a recording"},
        BadRecording{"OnlyComments", "# nothing\n\n", "r.rec: empty, not a recording"},
        BadRecording{"AHandWrittenScript", "0 mouse 1 2\n",
                     "r.rec:1: not a recording: it must begin with '0 zensora-recording 1'"},
        BadRecording{"RandomBytes", std::string("\x8f\x01 zz\x00\xff\n", 7),
                     "r.rec:1: not a recording: it must begin with '0 zensora-recording 1'"},
        BadRecording{"UnknownVersion", "0 zensora-recording 2\n0 end\n",
                     "r.rec:1: recording version '2' is not known (this program reads 1)"},
        BadRecording{"CutOff", std::string(kHeader) + "0 clock 5\n3 clock 8\n",
                     "r.rec:7: the recording stops without its 'end' line (cut off?)"},
        BadRecording{"TimeGoesBack", std::string(kHeader) + "5 clock 5\n3 clock 8\n8 end\n",
                     "r.rec:7: time 3 is before the previous line's 5: lines out of call order"},
        BadRecording{"SettingAfterReads",
                     std::string(kHeader) + "0 clock 5\n0 setting music-volume 3\n0 end\n",
                     "r.rec:7: a setting after the first read: lines out of call order"},
        BadRecording{"LineAfterEnd", std::string(kHeader) + "0 end\n0 clock 1\n",
                     "r.rec:7: a line after 'end'"},
        BadRecording{"UnknownVerb", std::string(kHeader) + "0 jump 1\n0 end\n",
                     "r.rec:6: unknown verb 'jump'"},
        BadRecording{"UnknownKey", std::string(kHeader) + "0 key enter 1\n0 end\n",
                     "r.rec:6: unknown key 'enter'"},
        BadRecording{"PointerOneNumber", std::string(kHeader) + "0 pointer 5\n0 end\n",
                     "r.rec:6: 'pointer' takes 2 values"},
        BadRecording{"VolumeOutOfRange", "0 zensora-recording 1\n0 setting music-volume 101\n",
                     "r.rec:2: bad setting 'music-volume' '101'"},
        BadRecording{"BadEscape", "0 zensora-recording 1\n0 setting music-folder /a\\x4\n",
                     "r.rec:2: bad escape in '/a\\x4'"},
        BadRecording{"SecondQuit", std::string(kHeader) + "0 quit-check 4\n0 quit-check 5\n0 end\n",
                     "r.rec:7: a second 'quit-check'"}),
    [](const testing::TestParamInfo<BadRecording>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zensora
