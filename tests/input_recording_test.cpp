/*
 * Drives a recorder by hand, turns its output into text, checks that text and replays it, so both
 * directions of the recording format are tested against each other. A live value goes into the
 * recorder, comes back unchanged and becomes part of a line; CheckRecording then reads the joined
 * lines into a RecordingSummary, and a Replay built from the text, that summary and a name answers
 * the same calls from the recording. The round-trip tests call Finish before they take the text,
 * since that writes the closing line. Later tests start from hand-written text instead, to cover
 * old versions, interrupted sessions and refused input.
 */
#include "media/recording/input_recording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "media/recording/recorder.h"
#include "media/recording/replay.h"
#include "tests/support/fake_platform.h"

namespace zensora {
namespace {

constexpr char kHeader[] =
    "0 zensora-recording 2\n"
    "0 setting music-folder /m\n"
    "0 setting music-volume 40\n"
    "0 setting effects-volume 60\n"
    "0 setting fullscreen 0\n";

// Keeps each handover apart.
struct HandOvers final : LineOutput {
    // Each call becomes one element, which lets a test count hand-overs as well as read the text.
    // The bytes are copied because a string_view does not own them.
    void Write(std::string_view lines) override { writes.emplace_back(lines); }
    std::string Text() const {
        std::string text;
        for (const std::string& write : writes) text += write;
        return text;
    }
    std::vector<std::string> writes;
};

// A recorder on a clock the test moves.
struct Recording {
    // The clock lambda reads ms through this on each call, so a test moves time by assigning to
    // ms. It also ties the recorder to this object's address: a copied or moved Recording would
    // still read the old object's clock.
    explicit Recording(std::size_t limit = kRecordingSizeLimit)
        : recorder(
              out, Settings(), [this] { return ms; }, limit) {}
    // Static, so that the round-trip test can compare the settings parsed from the text with a
    // fresh copy. The folder mixes a space, '#', a backslash, a newline and bytes above ASCII, all
    // of which must come back unchanged through a format made of lines and words.
    static GameSettings Settings() {
        GameSettings settings;
        // A long path of bytes that are written escaped still fits a line.
        settings.musicFolder = "/home/anna/My Music#1\\\n\xFC" + std::string(1500, '\xE4');
        settings.musicVolume = 40;
        // One font has spaces in its family and its file, plus a '#', and the two differ in the
        // bold flag, so a mix-up of fields or entries shows in the comparison.
        settings.fontFiles = {FontFile{"Arial", true, "/usr/share/fonts/Liberation Sans#Bold.ttf"},
                              FontFile{"Times New Roman", false, "/f/s.ttf"}};
        return settings;
    }
    // The order of these members matters: they are initialised as declared, and the recorder takes
    // its first time, 7, from ms while it is being constructed. With the recorder first, it would
    // read ms and refer to out before either exists.
    std::int64_t ms = 7;
    HandOvers out;
    Recorder recorder;
};

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions that return
// void. After a failure the test goes on with a default summary, so later failures may only be
// consequences of this one. The name should match the one given to Replay, as both put it in their
// messages.
RecordingSummary Checked(const std::string& text, const char* name = "run.rec") {
    const Result<RecordingSummary> summary = CheckRecording(text, name);
    EXPECT_TRUE(summary) << summary.GetError().message << "\n" << text;
    return summary ? summary.Value() : RecordingSummary{};
}

// One pass of a play frame: the display check, two clock readings, the pointer and keys.
void PlayFrame(ReadStream& reads, std::int64_t clock, Point pointer, std::uint16_t escape = 0) {
    // Each check expects the value passed in to come straight back, which holds for a recorder but
    // not for a replay. The six reads made here are the 6 in the read counts and in the 'again 6'
    // runs below.
    EXPECT_EQ(reads.Number(ReadGroup::Game, ReadKind::DisplayCheck, 0), 0);
    EXPECT_EQ(reads.Number(ReadGroup::Game, ReadKind::Clock, clock), clock);
    EXPECT_EQ(reads.Number(ReadGroup::Game, ReadKind::Clock, clock), clock);
    EXPECT_EQ(reads.Pointer(ReadGroup::Game, pointer), pointer);
    EXPECT_EQ(reads.Key(ReadGroup::Game, GameKey::Escape, escape), escape);
    EXPECT_EQ(reads.Key(ReadGroup::Game, GameKey::P, 0), 0);
}

// What a recorder writes, read back and replayed: every answer in call order, the music's
// apart, runs and all.
TEST(InputRecording, ReplayAnswersWhatTheRecorderSawInCallOrder) {
    Recording rec;
    EXPECT_EQ(rec.recorder.Number(ReadGroup::Game, ReadKind::TimeOfDay, 43210), 43210);
    // A music read placed between two game reads. The replay below asks for it last, which works
    // only if each group keeps its own position.
    EXPECT_EQ(rec.recorder.Number(ReadGroup::Music, ReadKind::MusicPlaying, 1), 1);
    EXPECT_EQ(rec.recorder.Number(ReadGroup::Game, ReadKind::DecimalSeparator, ','), ',');
    for (int frame = 0; frame < 40; ++frame) {
        rec.ms += 16;
        // The clock goes 5000, 5017, 5034, 5048, so its steps of 17, 17 and 14 are uneven and a
        // run has to carry each one. The pointer moves one pixel every fourth frame, from 300 to
        // 309, and Escape is down in frame 30 alone, so runs must also cope with values that
        // change now and then.
        PlayFrame(rec.recorder, 5000 + frame * 16 + frame % 3, Point{300 + frame / 4, 479},
                  frame == 30 ? 0x8001 : 0);
        rec.recorder.Presented();
    }
    EXPECT_FALSE(rec.recorder.QuitCheck(1, false));
    // The quit is noted at check 2, the first that was true. Check 3 is true as well but must not
    // add a line, because a second 'quit-check' is refused when the text is checked.
    EXPECT_TRUE(rec.recorder.QuitCheck(2, true));
    EXPECT_TRUE(rec.recorder.QuitCheck(3, true));
    rec.recorder.Finish();
    const std::string text = rec.out.Text();
    // Forty frames take a handful of lines, not 240.
    EXPECT_LT(std::count(text.begin(), text.end(), '\n'), 40) << text;

    const RecordingSummary summary = Checked(text);
    EXPECT_EQ(summary.head.settings, Recording::Settings());
    EXPECT_EQ(summary.quitCheck, 2);
    EXPECT_EQ(summary.end, RecordingEnd::Finished);
    // Three single reads and 40 frames of six make 243. Reads inside runs count one by one, while
    // quit checks and shown pictures do not count.
    EXPECT_EQ(summary.reads, 3 + 40 * 6);

    Replay replay(text, summary, "run.rec");
    // The values passed to a replay are deliberately not the recorded ones wherever a test can
    // tell them apart, so a replay that merely echoed its argument would fail here.
    EXPECT_EQ(replay.Number(ReadGroup::Game, ReadKind::TimeOfDay, 0), 43210);
    EXPECT_EQ(replay.Number(ReadGroup::Game, ReadKind::DecimalSeparator, '.'), ',');
    for (int frame = 0; frame < 40; ++frame) {
        const std::int64_t clock = 5000 + frame * 16 + frame % 3;
        EXPECT_EQ(replay.Number(ReadGroup::Game, ReadKind::DisplayCheck, 1), 0);
        EXPECT_EQ(replay.Number(ReadGroup::Game, ReadKind::Clock, 0), clock) << frame;
        EXPECT_EQ(replay.Number(ReadGroup::Game, ReadKind::Clock, 0), clock) << frame;
        EXPECT_EQ(replay.Pointer(ReadGroup::Game, Point{}), (Point{300 + frame / 4, 479})) << frame;
        // Only frame 30 tells an answer from an echo for Escape, since 0 is passed and 0 is
        // recorded in the other frames.
        EXPECT_EQ(replay.Key(ReadGroup::Game, GameKey::Escape, 0), frame == 30 ? 0x8001 : 0);
        EXPECT_EQ(replay.Key(ReadGroup::Game, GameKey::P, 1), 0);
    }
    // The music's reads are answered apart from play's, in their own order.
    EXPECT_EQ(replay.Number(ReadGroup::Music, ReadKind::MusicPlaying, 0), 1);
    // The last frame was read at 7 + 40 * 16 = 647 on the recorder's clock; the check also accepts
    // the frame before it, 631.
    EXPECT_GE(replay.LineTime(), 7 + 39 * 16);
    EXPECT_FALSE(replay.QuitCheck(1, false));
    // The live answer is false here, so the true can only come from the recorded check number 2.
    EXPECT_TRUE(replay.QuitCheck(2, false));
    EXPECT_TRUE(replay.Finish());
    EXPECT_FALSE(replay.Unfinished());
}

// A leap second reads as 86400 on the machine: the game and its recording see the day's
// last second, which a replay accepts.
TEST(InputRecording, ALeapSecondIsRecordedAsTheDaysLastSecond) {
    testing::FakePlatform platform;
    Recording rec;
    // From here the platform passes its reads through the recorder. The 86400 has to become 86399
    // before it is written, because the format refuses a time of day of 86400.
    platform.SetReadStream(&rec.recorder);
    platform.secondsSinceMidnight = 86400;
    EXPECT_EQ(platform.SecondsSinceMidnight(), 86399);
    // Detached before the recording is finished. The platform is declared first and so destroyed
    // last, and would otherwise be left pointing at a destroyed recorder.
    platform.SetReadStream(nullptr);
    rec.recorder.Finish();
    const std::string text = rec.out.Text();
    Replay replay(text, Checked(text), "run.rec");
    EXPECT_EQ(replay.Number(ReadGroup::Game, ReadKind::TimeOfDay, 0), 86399);
}

// Line times come from the recorder's own clock, never from the reads.
TEST(InputRecording, LinesCarryTheRecordersClock) {
    Recording rec;
    rec.ms = 1234;
    // The reading, 99, is far from the recorder's time, 1234, so a line time taken from the read
    // would be noticed.
    rec.recorder.Number(ReadGroup::Game, ReadKind::Clock, 99);
    rec.recorder.Finish();
    const std::string text = rec.out.Text();
    // The first 23 characters are the whole first line and the time of the second. Both are 7,
    // although ms was changed before the first read, so the header keeps the time of construction.
    EXPECT_EQ(text.substr(0, 23), "7 zensora-recording 2\n7") << text;
    EXPECT_NE(text.find("\n1234 clock 99\n1234 end\n"), std::string::npos) << text;
}

// A message waits for its four keys: a minute of that is a few hundred lines of runs, and
// the lines reach the output at least every 100 ms although no picture is shown.
TEST(InputRecording, AWaitingLoopIsWrittenAsRunsHandedOverEvery100Ms) {
    Recording rec;
    constexpr GameKey kKeys[] = {GameKey::Return, GameKey::LeftButton, GameKey::Escape,
                                 GameKey::Space};
    constexpr int kPasses = 60'000;  // a minute of 1 ms waits
    for (int pass = 0; pass < kPasses; ++pass) {
        for (const GameKey key : kKeys) rec.recorder.Key(ReadGroup::Game, key, 0);
        rec.ms += 1;
        // Taken after the keys and just before Waited, so the growth checked below must come from
        // that call and not from a key read.
        const std::size_t before = rec.out.writes.size();
        rec.recorder.Waited();
        // The clock moves 1 ms a pass, so passes 99, 199 and so on are where another full 100 ms
        // has gone by; the first is at 107, counted from the start at 7.
        if (pass % 100 == 99) {
            EXPECT_GT(rec.out.writes.size(), before) << "nothing handed over at pass " << pass;
        }
    }
    rec.recorder.Finish();
    const std::string text = rec.out.Text();
    const std::size_t header = rec.out.writes.front().size();
    // The header is left out because its long music folder would hide the size of the runs. The
    // 240000 reads come in some 600 hand-overs, which leaves each about 16 bytes on average, so
    // repeated keys cannot be written out singly.
    EXPECT_LT(text.size() - header, std::size_t{10'000});
    EXPECT_NE(text.find(" again 4 x"), std::string::npos) << text.substr(0, 400);
    const RecordingSummary summary = Checked(text);
    EXPECT_EQ(summary.reads, kPasses * 4);
}

// A picture shown hands the finished lines over; a run still growing waits up to 50 ms.
TEST(InputRecording, APresentedPictureHandsTheLinesOver) {
    Recording rec;
    rec.recorder.Number(ReadGroup::Game, ReadKind::TimeOfDay, 5);
    rec.recorder.Presented();
    // The header was handed over on its own as writes[0], so the first picture adds writes[1].
    ASSERT_EQ(rec.out.writes.size(), 2u);
    EXPECT_EQ(rec.out.writes[1], "7 time-of-day 5\n");
    PlayFrame(rec.recorder, 100, Point{1, 2});
    PlayFrame(rec.recorder, 116, Point{1, 2});
    // Brings the run's age to 49 ms, one short of the limit, so this picture must leave it
    // waiting. The next millisecond makes it 50 and the same call hands it over.
    rec.ms += 49;
    rec.recorder.Presented();
    EXPECT_EQ(rec.out.Text().find("again"), std::string::npos);
    rec.ms += 1;
    rec.recorder.Presented();
    // The run looks back six reads, one frame, and x5 counts reads, not frames. Only clocks and
    // the pointer take values: +16 is the step from 100 to 116, +0 is the second clock measured
    // from the reading just before it rather than from six reads back, and '.' is the pointer
    // unmoved. The two keys need no value.
    EXPECT_NE(rec.out.Text().find("7 again 6 x5 +16 +0 ."), std::string::npos) << rec.out.Text();
}

// At its cap the recording ends with a line that says so and takes nothing more; its
// replay plays up to there and says the session stopped.
TEST(InputRecording, TheSizeCapStopsTheRecordingWithALine) {
    constexpr std::size_t kLimit = 2000;
    Recording rec(kLimit);
    // The shortest of these lines, '7 time-of-day 0', takes 16 bytes with its newline, so 300 of
    // them would need at least 4800 bytes and must run into the cap of 2000.
    for (int read = 0; read < 300; ++read) {
        rec.recorder.Number(ReadGroup::Game, ReadKind::TimeOfDay, read);
        rec.recorder.Presented();
    }
    EXPECT_TRUE(rec.recorder.Stopped());
    rec.recorder.Finish();
    const std::string text = rec.out.Text();
    EXPECT_LE(text.size(), kLimit);
    // The text ends in a newline at size() - 1, so the search starts one before it and finds the
    // end of the previous line. What follows is the last line, which also shows that Finish added
    // no 'end' after the stop.
    EXPECT_EQ(text.substr(text.rfind('\n', text.size() - 2) + 1), "7 stopped size-limit\n");
    const RecordingSummary summary = Checked(text);
    EXPECT_EQ(summary.end, RecordingEnd::SizeLimit);
    Replay replay(text, summary, "run.rec");
    // The recorded values were 0, 1, 2 and so on, so each answer equals its index. Only the reads
    // that fitted under the cap are asked for.
    for (std::int64_t read = 0; read < summary.reads; ++read)
        EXPECT_EQ(replay.Number(ReadGroup::Game, ReadKind::TimeOfDay, 0), read);
    // A try block instead of EXPECT_THROW, because the message has to be compared too. FAIL makes
    // the test fail if no exception comes.
    try {
        (void)replay.Number(ReadGroup::Game, ReadKind::TimeOfDay, 0);
        FAIL() << "a read past the cap was answered";
    } catch (const ReplayEnded& ended) {
        EXPECT_EQ(ended.message, "run.rec:" + std::to_string(summary.lastReadLine) +
                                     ": the session stopped here without finishing (size limit)");
    }
}

TEST(InputRecording, SoundLevelsGoToTheObserverAndAnswerNoRead) {
    Recording rec;
    rec.recorder.Number(ReadGroup::Game, ReadKind::TimeOfDay, 5);
    rec.ms = 300;
    // Noted between two reads at time 300. The line holds the music volume, the effects volume and
    // muted as 0 or 1, in that order.
    rec.recorder.NoteSoundLevels(SoundLevels{80, 0, true});
    rec.recorder.Number(ReadGroup::Game, ReadKind::TimeOfDay, 6);
    rec.recorder.Finish();
    const std::string text = rec.out.Text();
    EXPECT_NE(text.find("\n300 sound-levels 80 0 1\n"), std::string::npos) << text;

    // Collects what the replay reports, with the line's time. The levels reach it only while the
    // replay moves on to a later read: nothing is heard after the first answer, and the levels are
    // there after the second.
    struct Heard final : ReplayObserver {
        void SoundLevelsChanged(std::int64_t time, const SoundLevels& levels) override {
            times.push_back(time);
            heard.push_back(levels);
        }
        std::vector<std::int64_t> times;
        std::vector<SoundLevels> heard;
    } observer;
    Replay replay(text, Checked(text), "run.rec");
    replay.SetObserver(&observer);
    EXPECT_EQ(replay.Number(ReadGroup::Game, ReadKind::TimeOfDay, 0), 5);
    EXPECT_TRUE(observer.heard.empty());
    EXPECT_EQ(replay.Number(ReadGroup::Game, ReadKind::TimeOfDay, 0), 6);
    EXPECT_EQ(observer.heard, (std::vector<SoundLevels>{{80, 0, true}}));
    EXPECT_EQ(observer.times, (std::vector<std::int64_t>{300}));
    EXPECT_TRUE(replay.Finish());
}

// An earlier version's recording answers a read it did not have with its neutral value,
// without using up a line.
TEST(InputRecording, AnOlderVersionAnswersANewerReadWithItsNeutralValue) {
    const std::string text = "0 zensora-recording 1\n0 setting fullscreen 1\n0 clock 100\n0 end\n";
    const RecordingSummary summary = Checked(text);
    EXPECT_EQ(summary.head.version, 1);
    Replay replay(text, summary, "old.rec");
    // This machine's ',' is passed and '.' comes back, so a replay does not depend on where it
    // runs. The clock read after it still gets 100, which shows that no line was used up.
    EXPECT_EQ(replay.Number(ReadGroup::Game, ReadKind::DecimalSeparator, ','), '.');
    EXPECT_EQ(replay.Number(ReadGroup::Game, ReadKind::Clock, 0), 100);
    EXPECT_TRUE(replay.Finish());
    // Version 1 knows no runs.
    EXPECT_FALSE(CheckRecording("0 zensora-recording 1\n0 clock 1\n0 again 1 x1\n0 end\n", "o"));
}

TEST(InputRecording, ReplayStopsWhereTheGameLeavesTheRecording) {
    const std::string text = std::string(kHeader) + "0 clock 100\n0 key esc 0\n4 end\n";
    const RecordingSummary summary = Checked(text, "r.rec");
    Replay replay(text, summary, "r.rec");
    try {
        (void)replay.Key(ReadGroup::Game, GameKey::Return, 0);
        FAIL() << "a key read where the recording has a clock reading was answered";
    } catch (const ReplayDiverged& diverged) {
        EXPECT_EQ(diverged.message, "r.rec:6: the game read a key where the recording has a clock");
    }
    Replay early(text, summary, "r.rec");
    EXPECT_EQ(early.Number(ReadGroup::Game, ReadKind::Clock, 0), 100);
    const Result<void> finished = early.Finish();
    ASSERT_FALSE(finished);
    EXPECT_EQ(finished.GetError().message, "r.rec:7: the game ended before this read");
    Replay past(text, summary, "r.rec");
    (void)past.Number(ReadGroup::Game, ReadKind::Clock, 0);
    (void)past.Key(ReadGroup::Game, GameKey::Escape, 0);
    // Both reads are used up and the recording closes with 'end', so a further read means the game
    // went another way. A recording without that line would give ReplayEnded instead.
    EXPECT_THROW((void)past.Pointer(ReadGroup::Game, Point{}), ReplayDiverged);
}

TEST(InputRecording, TraceTimesComeFromTheRecordingOrFromTheLatestRead) {
    const std::string text =
        std::string(kHeader) + "0 clock 100\n0 trace-clock 7\n9 clock 109\n9 end\n";
    const RecordingSummary summary = Checked(text, "r.rec");
    // Traced now as when recorded: the recorded time.
    Replay traced(text, summary, "r.rec");
    EXPECT_EQ(traced.Number(ReadGroup::Game, ReadKind::Clock, 0), 100);
    EXPECT_EQ(traced.Number(ReadGroup::Game, ReadKind::TraceClock, 555), 7);
    // Not traced now: the recorded trace time is passed over.
    Replay untraced(text, summary, "r.rec");
    EXPECT_EQ(untraced.Number(ReadGroup::Game, ReadKind::Clock, 0), 100);
    // Reaching 109 means stepping over the trace-clock line between the two clock readings.
    EXPECT_EQ(untraced.Number(ReadGroup::Game, ReadKind::Clock, 0), 109);
    // Traced now but not when recorded: the time of the latest read.
    EXPECT_EQ(untraced.Number(ReadGroup::Game, ReadKind::TraceClock, 555), 9);
    EXPECT_TRUE(untraced.Finish());
}

// Sessions that stopped without finishing: replayed to the last complete read, then one
// line that says where and how.
struct Unfinished {
    const char* name;
    std::string tail;  // after the header and "0 clock 5\n3 clock 8\n"
    // Counts the two clock readings that every case starts with, so a tail without a complete read
    // gives 2.
    std::int64_t reads;
    const char* message;
};

class InputRecordingUnfinished : public ::testing::TestWithParam<Unfinished> {};

TEST_P(InputRecordingUnfinished, PlaysToTheLastCompleteRead) {
    const std::string text = std::string(kHeader) + "0 clock 5\n3 clock 8\n" + GetParam().tail;
    const RecordingSummary summary = Checked(text, "u.rec");
    EXPECT_NE(summary.end, RecordingEnd::Finished);
    EXPECT_EQ(summary.reads, GetParam().reads);
    Replay replay(text, summary, "u.rec");
    for (std::int64_t read = 0; read < GetParam().reads; ++read)
        (void)replay.Number(ReadGroup::Game, ReadKind::Clock, 0);
    // Nor is a trace line's time made up past the end: whether that happened is not known.
    EXPECT_THROW((void)replay.Number(ReadGroup::Game, ReadKind::TraceClock, 0), ReplayEnded);
    try {
        (void)replay.Number(ReadGroup::Game, ReadKind::Clock, 0);
        FAIL() << "a read past the last one was answered";
    } catch (const ReplayEnded& ended) {
        EXPECT_EQ(ended.message, GetParam().message);
    }
    // The replay keeps the reason after it has thrown, so a caller can ask for it later and get
    // the same text. After a finished recording this is empty, as the first test checks.
    EXPECT_EQ(replay.Unfinished(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Recordings, InputRecordingUnfinished,
    ::testing::Values(
        Unfinished{"NoEnd", "", 2, "u.rec:7: the session stopped here without finishing"},
        Unfinished{"LastLineCut", "4 clock 9\n5 clo", 3,
                   "u.rec:8: the session stopped here without finishing"},
        Unfinished{"CutEndLine", "4 clock 9\n5 en", 3,
                   "u.rec:8: the session stopped here without finishing"},
        Unfinished{"Signal", "4 clock 9\n5 signal SIGSEGV\n", 3,
                   "u.rec:8: the session stopped here without finishing (signal SIGSEGV)"},
        Unfinished{"SignalAfterACutLine", "4 clock 9\n5 key es\n6 signal SIGABRT\n", 3,
                   "u.rec:8: the session stopped here without finishing (signal SIGABRT)"},
        Unfinished{"SignalAfterACutRun", "4 clock 9\n5 again 1 x3 +1 +\n6 signal SIGSEGV\n", 4,
                   "u.rec:9: the session stopped here without finishing (signal SIGSEGV)"},
        Unfinished{"SizeLimit", "4 stopped size-limit\n", 2,
                   "u.rec:7: the session stopped here without finishing (size limit)"}),
    [](const ::testing::TestParamInfo<Unfinished>& info) { return std::string(info.param.name); });

struct BadRecording {
    const char* name;
    // A std::string, so that a case can hold a zero byte by giving its length; a plain C string
    // would end there.
    std::string text;
    const char* error;
};

class InputRecordingErrors : public ::testing::TestWithParam<BadRecording> {};

TEST_P(InputRecordingErrors, NameTheFileAndLine) {
    // Everything in the table has to be refused by the check alone, before a Replay is built.
    const Result<RecordingSummary> parsed = CheckRecording(GetParam().text, "r.rec");
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.GetError().message, GetParam().error);
}

std::string Reads(const std::string& lines) {
    return std::string(kHeader) + lines + "90 end\n";
}

// Many cases sit just past a limit. 640 is refused while the first test uses row 479, the last
// one; 9007199254740992 is 2^53, past which a double no longer holds every integer; 65537 would
// turn into a valid 1 if cut to 16 bits. Runs obey the same limits: 9007199254740990 is a valid
// clock, but adding the same step again gives 18014398509481980. The largest 64-bit step is
// refused as a step, as adding it to 1 would overflow. LongLine has 20480 '#' after ten other
// bytes, so it is 20490 long.
INSTANTIATE_TEST_SUITE_P(
    Refused, InputRecordingErrors,
    ::testing::Values(
        BadRecording{"Empty", "", "r.rec: empty, not a recording"},
        BadRecording{"OnlyComments", "# nothing\n\n", "r.rec: empty, not a recording"},
        BadRecording{"AHandWrittenScript", "0 mouse 1 2\n",
                     "r.rec:1: not a recording: it must begin with '0 zensora-recording 2'"},
        BadRecording{"RandomBytes", std::string("\x8f\x01 zz\x00\xff\n", 7),
                     "r.rec:1: not a recording: it must begin with '0 zensora-recording 2'"},
        BadRecording{"UnknownVersion", "0 zensora-recording 3\n0 end\n",
                     "r.rec:1: recording version '3' is not known (this program reads 1 to 2)"},
        BadRecording{"VersionWithZero", "0 zensora-recording 02\n0 end\n",
                     "r.rec:1: recording version '02' is not known (this program reads 1 to 2)"},
        BadRecording{"TimeGoesBack", Reads("5 clock 5\n3 clock 8\n"),
                     "r.rec:7: time 3 is before the previous line's 5: lines out of call order"},
        BadRecording{"TimeWithSign", Reads("+5 clock 5\n"), "r.rec:6: bad time '+5'"},
        BadRecording{"TimeTooLarge", Reads("9007199254740992 clock 5\n"),
                     "r.rec:6: bad time '9007199254740992'"},
        BadRecording{"SettingAfterReads", Reads("0 clock 5\n0 setting music-volume 3\n"),
                     "r.rec:7: a setting after the first read: lines out of call order"},
        BadRecording{"LineAfterEnd", std::string(kHeader) + "0 end\n0 clock 1\n",
                     "r.rec:7: a line after 'end'"},
        BadRecording{"LineAfterSignal", std::string(kHeader) + "0 signal SIGBUS\n\n0 clock 1\n",
                     "r.rec:8: a line after 'signal'"},
        BadRecording{"UnknownSignal", std::string(kHeader) + "0 signal SIGKILL\n",
                     "r.rec:6: 'signal' takes the name of a crash signal"},
        BadRecording{"StoppedForNoReason", std::string(kHeader) + "0 stopped bored\n",
                     "r.rec:6: 'stopped' takes 'size-limit'"},
        BadRecording{"UnknownVerb", Reads("0 jump 1\n"), "r.rec:6: unknown verb 'jump'"},
        BadRecording{"UnknownKey", Reads("0 key enter 1\n"), "r.rec:6: unknown key 'enter'"},
        BadRecording{"PointerOneNumber", Reads("0 pointer 5\n"),
                     "r.rec:6: 'pointer' takes 2 values"},
        BadRecording{"PointerOutside", Reads("0 pointer 2147483647 5\n"),
                     "r.rec:6: bad point '2147483647' '5' (the picture is 640 x 480)"},
        BadRecording{"PointerRightEdge", Reads("0 pointer 640 0\n"),
                     "r.rec:6: bad point '640' '0' (the picture is 640 x 480)"},
        BadRecording{"PointerNegative", Reads("0 pointer -1 0\n"),
                     "r.rec:6: bad point '-1' '0' (the picture is 640 x 480)"},
        BadRecording{"ClockOverflow", Reads("0 clock 9223372036854775807\n"),
                     "r.rec:6: bad value '9223372036854775807' of a clock"},
        BadRecording{"ClockBeyondADouble", Reads("0 clock 9007199254740992\n"),
                     "r.rec:6: bad value '9007199254740992' of a clock"},
        BadRecording{"ClockGoesBack", Reads("0 clock 50\n1 clock 49\n"),
                     "r.rec:7: a clock reading 49 is before the previous one, 50"},
        BadRecording{"TraceClockGoesBack", Reads("0 trace-clock 50\n1 trace-clock 0\n"),
                     "r.rec:7: a trace clock reading 0 is before the previous one, 50"},
        BadRecording{"ClockLeadingZero", Reads("0 clock 050\n"),
                     "r.rec:6: bad value '050' of a clock"},
        BadRecording{"KeyStateOver16Bits", Reads("0 key esc 65537\n"),
                     "r.rec:6: bad value '65537' of a key"},
        BadRecording{"KeyStateOtherBits", Reads("0 key esc 2\n"),
                     "r.rec:6: bad value '2' of a key"},
        BadRecording{"TimeOfDayLeapSecond", Reads("0 time-of-day 86400\n"),
                     "r.rec:6: bad value '86400' of the time of day"},
        BadRecording{"DisplayUnknown", Reads("0 display 3\n"),
                     "r.rec:6: bad value '3' of the display check"},
        BadRecording{"SoundDeviceNotBoolean", Reads("0 sound-device 2\n"),
                     "r.rec:6: bad value '2' of the sound device"},
        BadRecording{"MusicPlayingSigned", Reads("0 music music-playing -0\n"),
                     "r.rec:6: bad value '-0' of whether music plays"},
        BadRecording{"SeparatorBlank", Reads("0 decimal-separator 32\n"),
                     "r.rec:6: bad value '32' of the decimal separator"},
        BadRecording{"SeparatorInVersion1",
                     "0 zensora-recording 1\n0 decimal-separator 44\n0 end\n",
                     "r.rec:2: unknown verb 'decimal-separator'"},
        BadRecording{"VolumeOutOfRange", "0 zensora-recording 2\n0 setting music-volume 101\n",
                     "r.rec:2: bad setting 'music-volume' '101'"},
        BadRecording{"VolumeLeadingZero", "0 zensora-recording 2\n0 setting music-volume 07\n",
                     "r.rec:2: bad value '07'"},
        BadRecording{"SoundLevelsOutOfRange", Reads("0 sound-levels 101 0 0\n"),
                     "r.rec:6: 'sound-levels' takes the music's and the effects' volume (0 to "
                     "100) and 0 or 1 for muted"},
        BadRecording{"BadEscape", "0 zensora-recording 2\n0 setting music-folder /a\\x4\n",
                     "r.rec:2: bad escape in '/a\\x4'"},
        BadRecording{"FontAfterReads", Reads("0 clock 1\n0 font Arial 1 /a.ttf\n"),
                     "r.rec:7: a font after the first read: lines out of call order"},
        BadRecording{"FontBoldNotBoolean", Reads("0 font Arial 2 /a.ttf\n"),
                     "r.rec:6: 'font' takes the family, 0 or 1 for bold, and the file"},
        BadRecording{"FontBadEscape", Reads("0 font Arial 1 /a\\x.ttf\n"),
                     "r.rec:6: bad escape in '/a\\x.ttf'"},
        BadRecording{"FontInVersion1", "0 zensora-recording 1\n0 font Arial 1 /a.ttf\n0 end\n",
                     "r.rec:2: unknown verb 'font'"},
        BadRecording{"SecondQuit", Reads("0 quit-check 4\n0 quit-check 5\n"),
                     "r.rec:7: a second 'quit-check'"},
        BadRecording{"RunBeforeAnyRead", Reads("0 again 1 x5\n"),
                     "r.rec:6: 'again 1' reaches back before the first read"},
        BadRecording{"RunTooFarBack", Reads("0 clock 1\n0 again 65 x1\n"),
                     "r.rec:7: 'again' takes how far back (1 to 64) and xCOUNT"},
        BadRecording{"RunWithoutCount", Reads("0 clock 1\n0 again 1 5\n"),
                     "r.rec:7: 'again' takes how far back (1 to 64) and xCOUNT"},
        BadRecording{"RunClockStepUnsigned", Reads("0 clock 1\n0 again 1 x1 5\n"),
                     "r.rec:7: bad step '5' of a clock"},
        BadRecording{"RunClockOverflow",
                     Reads("0 clock 9007199254740990\n0 again 1 x1 +9007199254740990\n"),
                     "r.rec:7: bad value 18014398509481980 of a clock"},
        BadRecording{"RunClockStepTooLarge",
                     Reads("0 clock 1\n0 again 1 x1 +9223372036854775807\n"),
                     "r.rec:7: bad step +9223372036854775807 of a clock"},
        BadRecording{"RunPointerOutside", Reads("0 pointer 1 1\n0 again 1 x1 640,1\n"),
                     "r.rec:7: bad point '640,1'"},
        BadRecording{"RunTooFewValues", Reads("0 clock 1\n0 pointer 1 1\n0 again 2 x3 +1 .\n"),
                     "r.rec:8: 'again' has fewer values than its reads that vary"},
        BadRecording{"RunTooManyValues", Reads("0 key esc 0\n0 again 1 x2 +1\n"),
                     "r.rec:7: 'again' has more values than its reads that vary"},
        BadRecording{"MoreWithoutARun", Reads("0 clock 1\n0 clock 1\n0 more 3\n"),
                     "r.rec:8: 'more' without a run on the line before"},
        BadRecording{"MoreAfterAnotherLine",
                     Reads("0 key p 0\n0 key p 0\n0 again 1 x2\n0 key esc 0\n0 more 3\n"),
                     "r.rec:10: 'more' without a run on the line before"},
        BadRecording{"LongLine", Reads("0 clock 1 " + std::string(20 * 1024, '#') + "\n"),
                     "r.rec:6: a line longer than 20480 bytes"},
        BadRecording{"CutLineNotBeforeASignal", Reads("0 key es\n"),
                     "r.rec:6: 'key' takes 2 values"}),
    [](const ::testing::TestParamInfo<BadRecording>& info) {
        // Names follow the same gtest rule as above, so a new case needs its own name without
        // spaces or punctuation.
        return std::string(info.param.name);
    });

}  // namespace
}  // namespace zensora
