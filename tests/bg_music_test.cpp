/*
 * Drives BgMusic over temporary folders and reads what it did from the trace or from a recording
 * device. Time stands still unless a test sets nowMs, and the player notices a change only in the
 * next TestMusic, so the tests move the clock first and check afterwards. Player bundles the
 * simulated device, on which tones last their real length; RecordingAudio serves where only the
 * paths tried or the device openings matter.
 */
#include "music/bg_music.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "media/headless/headless_audio.h"
#include "media/trace/trace_events.h"
#include "music/folder_listing.h"
#include "tests/support/audio_fixtures.h"

namespace zensora {
namespace {

using testing::FakePlatform;
using testing::FakeTrace;
using testing::RecordingAudio;
using testing::TempFolder;
using testing::ToneWav;
using testing::WriteFile;

// The trace line of a music start, written out as the trace's readers expect it. The
// temporary folders hold no character that JSON escapes.
std::string MusicEvent(const std::string& path) {
    // An expectation and not an assertion, because ASSERT macros cannot be used in a function that
    // returns a value.
    EXPECT_EQ(path.find_first_of("\"\\"), std::string::npos) << path;
    // The time stays 0 even for starts after the test has moved nowMs.
    return R"({"t":0,"ev":"music","path":")" + path + R"("})";
}

// The full paths of the folder's files in listing order.
std::vector<std::string> ListingOrder(const TempFolder& folder) {
    // The order is asked of FolderListing, as nothing here promises that it is alphabetical.
    FolderListing listing;
    listing.Open(folder.path().string());
    std::vector<std::string> paths;
    while (auto name = listing.Next()) paths.push_back(folder / *name);
    return paths;
}

// A music player on the simulated device, whose clock the test moves.
struct Player {
    // The clock function reads platform, which is built after audio, so it may be called only once
    // both exist.
    explicit Player(const std::string& folder, int secondsSinceMidnight = 0)
        : audio([this] { return platform.nowMs; }),
          platform(audio),
          music(platform, trace.tracer, folder) {
        platform.secondsSinceMidnight = secondsSinceMidnight;
    }
    std::size_t Played() const { return trace.Events("music").size(); }
    // Needs at least one traced start, since back() on an empty list is undefined.
    std::string LastPlayed() const { return trace.Events("music").back(); }

    // Members are built in this order: music comes last because its constructor is given platform
    // and the tracer, and so it is also destroyed first.
    SimulatedAudio audio;
    FakePlatform platform;
    FakeTrace trace;
    BgMusic music;
};

TEST(BgMusicEntry, OnlyEmptyAndLowerCaseNoneMeanNoMusic) {
    struct Case {
        std::string entry;
        bool musicOn;
    };
    // The folders named here must not offer any files where the test runs, because even the
    // entries that turn music on are expected to try no path.
    const Case cases[] = {
        {"", false},     {"none", false},     {"None", true},
        {"NONE", true},  {"C:\\Musik", true}, {"/no/such/zensora/folder", true},
        {"Musik", true},
    };
    for (const Case& c : cases) {
        RecordingAudio audio;
        FakePlatform platform(audio);
        FakeTrace trace;
        BgMusic music(platform, trace.tracer, c.entry);
        EXPECT_EQ(music.MusicOn(), c.musicOn) << c.entry;
        music.StartMusic();
        for (int i = 0; i < 3; ++i) music.TestMusic();
        music.StopMusic();
        EXPECT_TRUE(audio.musicPaths.empty()) << c.entry;
        // The stop is traced whenever music is on, even though no track ever started.
        EXPECT_EQ(trace.Events("music-stop").size(), c.musicOn ? 1u : 0u) << c.entry;
        if (!c.musicOn) {
            EXPECT_EQ(audio.opens, 0) << c.entry;
        }
    }
}

TEST(BgMusicPlay, OneFilePlaysOverAndOver) {
    TempFolder folder;
    WriteFile(folder / "only.wav", ToneWav(440, 0.5));
    Player player(folder.path().string());
    player.music.StartMusic();
    EXPECT_EQ(player.music.TrackCount(), 1);
    // The tone lasts 500 ms, so the checks at 500 and 1000 start it again and those at 100, 499
    // and 999 do not: three starts with the first.
    for (const std::int64_t t : {100, 499, 500, 999, 1000}) {
        player.platform.nowMs = t;
        player.music.TestMusic();
    }
    EXPECT_EQ(player.trace.Events("music"),
              std::vector<std::string>(3, MusicEvent(folder / "only.wav")));
}

TEST(BgMusicPlay, FirstTrackIsDrawnEvenlyAndTheRestFollowInListingOrder) {
    TempFolder folder;
    for (const char* name : {"a.wav", "b.wav", "c.wav", "d.wav"}) {
        WriteFile(folder / name, ToneWav(440, 0.1));
    }
    const std::vector<std::string> order = ListingOrder(folder);
    ASSERT_EQ(order.size(), 4u);
    constexpr int kSeeds = 2000;
    std::map<std::string, int> firsts;
    for (int seconds = 0; seconds < kSeeds; ++seconds) {
        RecordingAudio audio;  // never playing: every check moves on
        FakePlatform platform(audio);
        // The largest value is 1999 * 37 = 73963, still below the 86400 seconds of a day.
        platform.secondsSinceMidnight = seconds * 37;
        BgMusic music(platform, Tracer{}, folder.path().string());
        music.StartMusic();
        for (int i = 0; i < 5; ++i) music.TestMusic();
        const auto first = std::find(order.begin(), order.end(), audio.musicPaths[0]);
        ASSERT_NE(first, order.end());
        ++firsts[*first];
        const auto start = static_cast<std::size_t>(first - order.begin());
        // The rest of the first listing, then one whole listing in which nothing played;
        // the clock stands still, so the folder is not listed a third time.
        ASSERT_EQ(audio.musicPaths.size(), 2 * order.size() - start) << seconds;
        // With start = 2 the six paths are order[2] and order[3], then order[0] to order[3]; the
        // remainder wraps the index from the first listing into the second.
        for (std::size_t i = 1; i < audio.musicPaths.size(); ++i) {
            ASSERT_EQ(audio.musicPaths[i], order[(start + i) % order.size()]) << seconds;
        }
    }
    for (const std::string& path : order) {
        // An even draw gives each file 500 firsts. For independent draws the standard deviation is
        // about 19, so a margin of 100 forgives chance but not a skewed draw.
        EXPECT_NEAR(firsts[path], kSeeds / 4.0, 100) << path;
    }
}

TEST(BgMusicPlay, FilesThatCannotPlayArePassedOverInTheSameCheck) {
    TempFolder folder;
    WriteFile(folder / "a.txt", std::string("Einkaufsliste\n"));
    WriteFile(folder / "b.txt", std::string("Milch, Brot\n"));
    WriteFile(folder / "c.txt", std::string());
    WriteFile(folder / "tune.wav", ToneWav(440, 0.5));
    Player player(folder.path().string());
    player.music.StartMusic();
    const std::string tune = MusicEvent(folder / "tune.wav");
    // The draw may have hit a text file, which StartMusic leaves at that; a single check must then
    // get past all the others to the tune.
    if (player.LastPlayed() != tune)
        player.music.TestMusic();
    EXPECT_EQ(player.LastPlayed(), tune);
    const std::size_t played = player.Played();
    EXPECT_LE(played, 5u);
    for (int i = 0; i < 3; ++i) player.music.TestMusic();  // the tune plays on
    EXPECT_EQ(player.Played(), played);
    player.platform.nowMs = 500;
    player.music.TestMusic();
    // No exact count, because text files listed after the tune are traced as starts too before
    // something plays again.
    EXPECT_GT(player.Played(), played);
}

// Ten thousand files that are not music and one tune: the tune comes within a second of
// checks, one check every 10 ms.
TEST(BgMusicPlay, ManyFilesThatAreNotMusicAreSniffedOverQuickly) {
    TempFolder folder;
    constexpr int kTextFiles = 10000;
    for (int i = 0; i < kTextFiles; ++i) {
        WriteFile(folder / ("notiz" + std::to_string(i) + ".txt"), "Notiz " + std::to_string(i));
    }
    WriteFile(folder / "tune.wav", ToneWav(440, 5));
    Player player(folder.path().string());
    player.music.StartMusic();
    const std::string tune = MusicEvent(folder / "tune.wav");
    // At most 100 checks fit into the second, so if the draw lands just after the tune, each has
    // to pass over about 100 files on average.
    while (player.LastPlayed() != tune && player.platform.nowMs < 1000) {
        player.platform.nowMs += 10;
        player.music.TestMusic();
    }
    EXPECT_EQ(player.LastPlayed(), tune) << "after " << player.Played() << " files";
}

// A folder in which nothing plays is listed again only every few seconds; the file
// whose decoding failed is not decoded again.
TEST(BgMusicPlay, AFolderWhereNothingPlaysIsListedAgainOnlyEverySoOften) {
    TempFolder folder;
    WriteFile(folder / "notes.txt", std::string("Einkaufsliste\n"));
    Player player(folder.path().string());
    player.music.StartMusic();
    // The end is exclusive: checks at 0 to 9 times kRelistMs list the folder ten times, which with
    // the start makes eleven.
    for (std::int64_t t = 0; t < 10 * BgMusic::kRelistMs; t += 10) {
        player.platform.nowMs = t;
        player.music.TestMusic();
    }
    // Once at the start, then once per listing: at the first check and every kRelistMs.
    EXPECT_EQ(player.Played(), 11u);
}

TEST(BgMusicPlay, AnEmptyFolderStaysSilentUntilAFileArrives) {
    TempFolder folder;
    Player player(folder.path().string());
    player.music.StartMusic();
    player.music.TestMusic();
    EXPECT_EQ(player.Played(), 0u);
    WriteFile(folder / "late.wav", ToneWav(440, 0.5));
    // One millisecond short of the next listing, so the new file must still go unnoticed.
    player.platform.nowMs = BgMusic::kRelistMs - 1;
    player.music.TestMusic();
    EXPECT_EQ(player.Played(), 0u);
    player.platform.nowMs = BgMusic::kRelistMs;
    player.music.TestMusic();
    EXPECT_EQ(player.trace.Events("music"),
              std::vector<std::string>{MusicEvent(folder / "late.wav")});
}

TEST(BgMusicPlay, WithoutSoundDeviceNoFileIsTried) {
    TempFolder folder;
    WriteFile(folder / "tune.wav", ToneWav(440, 0.5));
    // The device cannot be opened, so even a playable file must leave neither a path nor a trace
    // event.
    RecordingAudio audio(false);
    FakePlatform platform(audio);
    FakeTrace trace;
    BgMusic music(platform, trace.tracer, folder.path().string());
    music.StartMusic();
    for (int i = 0; i < 5; ++i) music.TestMusic();
    EXPECT_TRUE(audio.musicPaths.empty());
    EXPECT_TRUE(trace.Events("music").empty());
}

TEST(BgMusicStop, HaltsTheTrackAndTracesIt) {
    TempFolder folder;
    WriteFile(folder / "tune.wav", ToneWav(440, 0.5));
    Player player(folder.path().string());
    player.music.StartMusic();
    // Without a track playing here, the silence after StopMusic would prove nothing.
    ASSERT_TRUE(player.audio.MusicPlaying());
    player.music.StopMusic();
    EXPECT_FALSE(player.audio.MusicPlaying());
    EXPECT_EQ(player.trace.Events("music-stop").size(), 1u);
}

}  // namespace
}  // namespace zensora
