/*
 * Exercises sound from the bytes of a file to the samples that come out of the mixer.
 * Classification is checked on file starts alone, the real player on an SDL device, and the
 * simulated player against a clock that the test moves by hand. The tests of loudness and timing
 * choose SDL's disk driver through the environment before the player opens, let the player go out
 * of scope, and then measure the raw output it left. Amplitude finds single tones in that output,
 * which lets several sounds be told apart while they play together.
 */
#include "media/sdl/sdl_audio.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string_view>
#include <thread>
#include <vector>

#include "media/codecs/music_file.h"
#include "media/headless/headless_audio.h"
#include "resources/resources.h"
#include "tests/support/audio_fixtures.h"
#include "tests/support/scoped_env.h"

namespace zensora {
namespace {

using namespace std::chrono_literals;
using testing::ScopedEnv;
using testing::TempFolder;
using testing::ToneWav;
using testing::WriteFile;

using Bytes = std::vector<std::uint8_t>;

// Taking the array by reference keeps its length, so zeros inside the literal survive where a C
// string would end at the first one. N - 1 drops the closing zero: the RIFF and WAVE literal below
// gives exactly 12 bytes.
template <std::size_t N>
Bytes Text(const char (&text)[N]) {
    return Bytes(text, text + N - 1);
}

// One note, as a standard MIDI file.
const Bytes kMidiFile = {'M',  'T',  'h',  'd',  0,    0,    0,    6, 0,    0,    0, 1,
                         0,    96,   'M',  'T',  'r',  'k',  0,    0, 0,    13,   0, 0x90,
                         0x3C, 0x40, 0x83, 0x60, 0x80, 0x3C, 0x40, 0, 0xFF, 0x2F, 0};

TEST(ClassifyMusicFile, StreamsKnownFormatsAndReadsOnlySmallFilesWhole) {
    struct Case {
        Bytes head;
        std::uint64_t size;
        MusicContent expected;
    };
    // The size is only a number passed along with the head, so 4 GiB costs nothing here. It shows
    // that streamed formats have no size limit, while the same MThd head is read whole at 4000
    // bytes and refused at this size.
    const std::uint64_t huge = std::uint64_t{4} << 30;
    const Case cases[] = {
        {Text("RIFF\x10\0\0\0WAVE"), huge, MusicContent::Streamed},
        {Text("FORM\x10\0\0\0AIFF"), huge, MusicContent::Streamed},
        {Text("OggS\0\x02\0\0"), huge, MusicContent::Streamed},
        {Text("fLaC\0\0\0\x22"), huge, MusicContent::Streamed},
        {Text("ID3\x04\0\0"), huge, MusicContent::Streamed},
        {Bytes{0xFF, 0xFB, 0x90, 0x64}, huge, MusicContent::Streamed},    // MPEG layer III
        {Bytes{0xFF, 0xD8, 0xFF, 0xE0}, huge, MusicContent::Unplayable},  // a JPEG
        {Text("RIFF\x10\0\0\0AVI "), huge, MusicContent::Unplayable},     // a film
        {Text("MThd\0\0\0\x06"), 4000, MusicContent::ReadWhole},
        {Text("MThd\0\0\0\x06"), huge, MusicContent::Unplayable},
        {Text("Extended Module: Lied\x1a"), 3u << 20, MusicContent::ReadWhole},
        {Text("if\0\0Lied"), 2000, MusicContent::ReadWhole},  // binary: may be a module
        // Text, in any encoding, cannot be music.
        {Text("Einkaufsliste\r\n\tMilch\n"), 22, MusicContent::Unplayable},
        {Text("Gr\xc3\xbc\xc3\x9f Gott \x1b[1m\f"), 20, MusicContent::Unplayable},
        {Bytes{}, 0, MusicContent::Unplayable},
        {Bytes(12, 0), kReadWholeLimit, MusicContent::ReadWhole},
        {Bytes(12, 0), kReadWholeLimit + 1, MusicContent::Unplayable},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClassifyMusicFile(c.head, c.size), c.expected)
            << std::string(c.head.begin(), c.head.end()) << " " << c.size;
    }
}

// Bytes with `magic` at `offset`, zeros around it (binary, as a module's header is).
Bytes MagicAt(std::size_t offset, std::string_view magic) {
    // The 16 zeros at the end let the magic sit inside the data instead of at its very end. For
    // "M.K." at 1080 the result is 1100 bytes long.
    Bytes head(offset + magic.size() + 16, 0);
    std::copy(magic.begin(), magic.end(), head.begin() + static_cast<std::ptrdiff_t>(offset));
    return head;
}

// Every format the docs promise is taken as its row says, from the start of a file of it.
TEST(MusicFormats, EachListedFormatIsTakenAsItsRowSays) {
    const std::map<std::string_view, Bytes> starts = {
        {"WAV", Text("RIFF\x10\0\0\0WAVE")},
        {"AIFF", Text("FORM\x10\0\0\0AIFF")},
        {"Ogg Vorbis", Text("OggS\0\x02\0\0")},
        {"FLAC", Text("fLaC\0\0\0\x22")},
        {"MP3", Bytes{0xFF, 0xFB, 0x90, 0x64}},
        {"MIDI", kMidiFile},
        {"MOD", MagicAt(1080, "M.K.")},
        {"S3M", MagicAt(44, "SCRM")},
        {"XM", Text("Extended Module: Lied\x1a")},
        {"IT", MagicAt(0, "IMPM")},
    };
    // The loop runs over the program's own list, so a format added there without a start in the
    // map above fails this test instead of going unchecked. The size of 4000 is small enough for
    // the formats that are read whole.
    for (const MusicFormat& format : kMusicFormats) {
        const auto start = starts.find(format.name);
        ASSERT_NE(start, starts.end()) << format.name << " needs a file start here";
        EXPECT_EQ(ClassifyMusicFile(start->second, 4000), format.content) << format.name;
    }
}

// Waits, up to a generous bound, until the track is no longer loading or playing.
std::chrono::steady_clock::duration WaitUntilSilent(AudioDevice& audio) {
    const auto start = std::chrono::steady_clock::now();
    // The time returned includes loading, so callers can use it as a lower bound for a track that
    // played and as an upper bound for one that was refused. After 10 s it gives up without
    // failing, and the caller's comparison has to catch that.
    while (audio.MusicPlaying() && std::chrono::steady_clock::now() - start < 10s) {
        std::this_thread::sleep_for(2ms);
    }
    return std::chrono::steady_clock::now() - start;
}

// Gives each test an open player and a folder of its own; a failed Open in SetUp keeps the test
// body from running. Members are destroyed in reverse order, so the player goes before the folder
// whose files it may be reading.
class SdlAudioDummy : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(audio.Open()); }
    TempFolder folder;
    SdlAudio audio;
};

TEST_F(SdlAudioDummy, LoadsEffectsFromWavBytesOnly) {
    EXPECT_TRUE(audio.LoadEffect(1, ToneWav(440, 0.2)));
    // Loading a number again has to succeed, and so does opening an open device further down.
    // Effect numbers 1 and 5 are accepted while 0 and 6 are refused, even though their wave data
    // is valid.
    EXPECT_TRUE(audio.LoadEffect(1, ToneWav(440, 0.2)));  // the same again
    EXPECT_TRUE(audio.LoadEffect(5, ToneWav(880, 0.2)));
    EXPECT_FALSE(audio.LoadEffect(2, Text("not a wave at all")));
    EXPECT_FALSE(audio.LoadEffect(3, Bytes{}));
    EXPECT_FALSE(audio.LoadEffect(0, ToneWav(440, 0.2)));
    EXPECT_FALSE(audio.LoadEffect(6, ToneWav(440, 0.2)));
    EXPECT_TRUE(audio.Open());
}

TEST_F(SdlAudioDummy, PlaysMusicByContentToItsEnd) {
    const std::string path = folder / "really-a-wave.mp3";
    WriteFile(path, ToneWav(440, 0.4));
    audio.PlayMusic(path);
    // The bound is 100 ms under the tone's 0.4 s, which leaves room for playback that is reported
    // as finished a little early. A track refused for its misleading .mp3 name would fall silent
    // far sooner.
    EXPECT_GE(WaitUntilSilent(audio), 300ms);
}

TEST_F(SdlAudioDummy, PassesOverWhatIsNotMusicWithoutBlocking) {
    WriteFile(folder / "notes.txt", std::string("Einkaufsliste\n"));
    WriteFile(folder / "empty.mp3", std::string());
    // Opening a pipe for reading normally blocks until someone opens it for writing, and nobody
    // does here. A loader that simply opened the path would hang on it and on all that follows.
    ASSERT_EQ(mkfifo((folder / "pipe.mp3").c_str(), 0600), 0);
    std::filesystem::create_directory(folder / "folder.mp3");
    {
        // A large file of unknown content, sparse so that it takes no disk space.
        std::ofstream(folder / "disk-image.bin") << "no header here";
        std::filesystem::resize_file(folder / "disk-image.bin", std::uint64_t{2} << 30);
    }
    for (const char* name :
         {"notes.txt", "empty.mp3", "pipe.mp3", "folder.mp3", "disk-image.bin", "missing.ogg"}) {
        audio.PlayMusic(folder / name);
        // The 5 s limit lies below the 10 s at which WaitUntilSilent gives up, so a stuck loader
        // shows as a failure of the file named in the message.
        EXPECT_LT(WaitUntilSilent(audio), 5s) << name;
    }
    // The loader is not stuck on any of them: a real tune still plays.
    WriteFile(folder / "tune.wav", ToneWav(440, 0.4));
    audio.PlayMusic(folder / "tune.wav");
    EXPECT_GE(WaitUntilSilent(audio), 300ms);
}

TEST_F(SdlAudioDummy, HaltDropsATrackStillLoading) {
    WriteFile(folder / "tune.wav", ToneWav(440, 2));
    audio.PlayMusic(folder / "tune.wav");
    audio.HaltMusic();
    EXPECT_FALSE(audio.MusicPlaying());
    // The pause gives a load that was already under way time to finish. Its track must not start
    // afterwards, and as the tone lasts 2 s it would still be playing at the second check if it
    // had.
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(audio.MusicPlaying());
}

TEST(SdlAudioClosed, DoesNothingBeforeOpen) {
    TempFolder folder;
    WriteFile(folder / "tune.wav", ToneWav(440, 1));
    SdlAudio audio;
    EXPECT_FALSE(audio.LoadEffect(1, ToneWav(440, 0.2)));
    // Nothing was loaded and no device is open, so this call has nothing to assert: it only has to
    // return.
    audio.PlayEffect(1, 1);
    audio.PlayMusic(folder / "tune.wav");
    EXPECT_FALSE(audio.MusicPlaying());
}

// Strength of one frequency in a stretch of samples (Goertzel), as the amplitude of a
// sine of that frequency.
double Amplitude(const std::vector<std::int16_t>& mono, std::size_t begin, std::size_t count,
                 double hertz, double rate) {
    // The recurrence keeps just two past values and needs one cosine for the whole stretch. Over
    // whole periods a sine of amplitude A gives a magnitude of A * count / 2, which the factor 2 /
    // count turns back into A. Rounding can leave the power slightly below zero, hence the clamp
    // before the root. The caller must keep begin + count within the samples, as no bounds are
    // checked.
    const double coefficient = 2 * std::cos(2 * M_PI * hertz / rate);
    double s1 = 0, s2 = 0;
    for (std::size_t i = begin; i < begin + count; ++i) {
        const double s0 = mono[i] + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    return 2 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(count);
}

// Waits as a game loop does, checking the music on every turn.
void RunFor(AudioDevice& audio, std::chrono::milliseconds duration) {
    const auto end = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < end) {
        audio.MusicPlaying();
        std::this_thread::sleep_for(1ms);
    }
}

TEST(SdlAudioWithoutDevice, SaysSoOnceAndStaysSilent) {
    const ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    TempFolder folder;
    WriteFile(folder / "tune.wav", ToneWav(440, 1));
    SdlAudio audio;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(audio.Open());
    EXPECT_FALSE(audio.Open());
    audio.PlayMusic(folder / "tune.wav");
    EXPECT_FALSE(audio.MusicPlaying());
    EXPECT_FALSE(audio.LoadEffect(1, ToneWav(440, 0.2)));
    const std::string said = ::testing::internal::GetCapturedStderr();
    // Counting line ends shows that two failed calls to Open and the refused requests after them
    // print one message between them.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("sound is off"), std::string::npos) << said;
}

TEST(SdlAudioDisk, EffectsAndMusicReachTheMixedOutputTogether) {
    TempFolder folder;
    const std::string output = folder / "mixed.raw";
    const ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    // The disk driver writes the mixed samples to this file instead of to a sound card. Both
    // variables must be in place before Open, when SDL picks its driver and output.
    const ScopedEnv file("SDL_DISKAUDIOFILE", output);
    constexpr double kTune = 440, kHit = 1250, kShot = 2300, kMusic = 660;
    WriteFile(folder / "music.ogg", ToneWav(kMusic, 3, 22050, 30));  // named wrong on purpose
    int rate = 0, channels = 0;
    std::chrono::duration<double> tuneCalledAt{};
    {
        SdlAudio audio;
        const auto opened = std::chrono::steady_clock::now();
        ASSERT_TRUE(audio.Open());
        Uint16 format = 0;
        ASSERT_EQ(Mix_QuerySpec(&rate, &format, &channels), 1);
        // The output is later read straight into 16-bit integers, so any other sample format would
        // turn the measurements into nonsense.
        ASSERT_EQ(format, AUDIO_S16LSB);
        ASSERT_TRUE(audio.LoadEffect(4, ToneWav(kTune, 2.6, 22050, 30)));
        ASSERT_TRUE(audio.LoadEffect(1, ToneWav(kHit, 0.6, 22050, 30)));
        ASSERT_TRUE(audio.LoadEffect(3, ToneWav(kShot, 0.3, 22050, 30)));
        audio.PlayMusic(folder / "music.ogg");
        tuneCalledAt = std::chrono::steady_clock::now() - opened;
        // The first argument is the channel and the second the effect. The 2.6 s tune starts
        // first, the 0.6 s hit about 300 ms later and the 0.3 s shot about 400 ms after the tune,
        // so all of them overlap with the music from roughly 400 to 700 ms.
        audio.PlayEffect(1, 4);
        RunFor(audio, 300ms);
        audio.PlayEffect(2, 1);
        RunFor(audio, 100ms);
        audio.PlayEffect(3, 3);
        RunFor(audio, 600ms);
        EXPECT_TRUE(audio.MusicPlaying());
    }
    std::ifstream in(output, std::ios::binary);
    std::vector<std::int16_t> samples(std::filesystem::file_size(output) / 2);
    in.read(reinterpret_cast<char*>(samples.data()),
            static_cast<std::streamsize>(samples.size() * 2));
    std::vector<std::int16_t> left;
    // Samples of the channels alternate in the file, so stepping by the channel count picks the
    // first one of each frame.
    for (std::size_t i = 0; i < samples.size(); i += static_cast<std::size_t>(channels)) {
        left.push_back(samples[i]);
    }

    constexpr std::size_t kWindow = 1024;
    const double kHeard = 3000;  // each sound is mixed at about 7500
    struct Onset {
        double hertz;
        std::ptrdiff_t window = -1;
    };
    Onset tune{kTune}, hit{kHit}, shot{kShot}, music{kMusic};
    bool allTogether = false;
    // Each window is tested for all four tones. The first window in which a tone is heard becomes
    // its onset and is not changed again, while a window that holds all four at once proves that
    // they were mixed and did not replace each other. An incomplete window at the end is left out.
    for (std::size_t w = 0; (w + 1) * kWindow <= left.size(); ++w) {
        bool all = true;
        for (Onset* sound : {&tune, &hit, &shot, &music}) {
            const bool heard = Amplitude(left, w * kWindow, kWindow, sound->hertz, rate) > kHeard;
            if (heard && sound->window < 0)
                sound->window = static_cast<std::ptrdiff_t>(w);
            all = all && heard;
        }
        allTogether = allTogether || all;
    }
    // An onset of -1 means never heard. Only the tune and the music need this check, since a
    // missing hit or shot already fails the comparisons of order below.
    ASSERT_GE(tune.window, 0);
    ASSERT_GE(music.window, 0);
    EXPECT_LT(tune.window, hit.window);
    EXPECT_LT(hit.window, shot.window);
    EXPECT_TRUE(allTogether);
    const double tuneHeardAt = static_cast<double>(tune.window * kWindow) / rate;
    std::cout << "tune called " << tuneCalledAt.count() * 1000 << " ms after opening, heard at "
              << tuneHeardAt * 1000 << " ms of output\n";
}

// The samples written by the disk driver while `play` runs, as 16-bit values.
std::vector<std::int16_t> DiskOutput(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::int16_t> samples(std::filesystem::file_size(path) / 2);
    in.read(reinterpret_cast<char*>(samples.data()),
            static_cast<std::streamsize>(samples.size() * 2));
    return samples;
}

// The result is an int because the magnitude of -32768 is 32768, one more than a 16-bit sample can
// hold. No samples give 0.
int PeakOf(const std::vector<std::int16_t>& samples) {
    int peak = 0;
    for (const std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// Distance of an 8-bit unsigned sample from silence, scaled to 16 bits.
int Peak8(std::span<const std::uint8_t> wav) {
    // Sample data is taken to start at byte 44, and 128 is the silent level of unsigned 8-bit
    // sound. A byte of 0 gives 128 * 256 = 32768 and a byte of 255 gives 127 * 256 = 32512.
    constexpr std::size_t kHeader = 44;
    int peak = 0;
    for (std::size_t i = kHeader; i < wav.size(); ++i) {
        peak = std::max(peak, std::abs(static_cast<int>(wav[i]) - 128) * 256);
    }
    return peak;
}

// Twenty copies of the game's loudest effect at once never reach full scale; one copy
// keeps its loudness.
TEST(SdlAudioDisk, OverlappingEffectsKeepHeadroomAndOneKeepsItsLevel) {
    const char* names[] = {"HIT", "VHIT", "SHOT", "VTAKEN", "TAKEN"};
    const char* loudest = names[0];
    for (const char* name : names) {
        if (Peak8(FindResource(name)) > Peak8(FindResource(loudest)))
            loudest = name;
    }
    const std::span<const std::uint8_t> wav = FindResource(loudest);
    // One byte is counted as one frame at 22050 a second, and 200 ms are added so that the end is
    // recorded too: 22050 bytes give 1000 + 200 = 1200 ms.
    const auto duration = std::chrono::milliseconds(wav.size() * 1000 / 22050 + 200);
    TempFolder folder;
    const ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    for (const int copies : {1, 20}) {
        const std::string output = folder / ("copies" + std::to_string(copies) + ".raw");
        const ScopedEnv file("SDL_DISKAUDIOFILE", output);
        int recorded = 0;  // the decoded effect's own peak
        {
            SdlAudio audio;
            ASSERT_TRUE(audio.Open());
            ASSERT_TRUE(audio.LoadEffect(4, wav));
            // The effect is decoded a second time through SDL_mixer itself, which converts it to
            // the format of the open device, so this has to come after Open. The final 1 makes the
            // call release the memory stream. The chunk's length is in bytes, hence the division
            // by 2 for 16-bit samples.
            Mix_Chunk* chunk =
                Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
            ASSERT_NE(chunk, nullptr);
            const auto* decoded = reinterpret_cast<const std::int16_t*>(chunk->abuf);
            recorded = PeakOf(std::vector<std::int16_t>(decoded, decoded + chunk->alen / 2));
            Mix_FreeChunk(chunk);
            // Every copy gets its own channel, so that they add up instead of replacing one
            // another.
            for (int channel = 0; channel < copies; ++channel) audio.PlayEffect(channel, 4);
            RunFor(audio, duration);
        }
        const std::vector<std::int16_t> samples = DiskOutput(output);
        const int peak = PeakOf(samples);
        // The upper bound holds for both counts, and the lower bounds keep a mixer that is merely
        // too quiet from passing. One copy whose own peak is 20000, below the ceiling, has to
        // reach 19000; twenty copies have to come within 5 percent of the ceiling.
        EXPECT_LT(peak, 32767) << copies << " copies of " << loudest;
        if (copies == 1)
            EXPECT_GE(peak, std::min(recorded, kMixCeiling) * 95 / 100)
                << "one copy of " << loudest;
        else
            EXPECT_GT(peak, kMixCeiling * 95 / 100) << copies << " copies of " << loudest;
    }
}

// The stretches of windows over which an amplitude holds within 0.1 dB, at least
// `minWindows` long: the steps of a staircase, in order.
std::vector<double> Plateaus(const std::vector<double>& amplitudes, std::size_t minWindows) {
    std::vector<double> plateaus;
    std::size_t start = 0;
    // Each window is compared with the first of its run and not with its neighbour, so a slow
    // drift cannot pass as one long step. The index goes one past the end to close the last run.
    // Silent windows never form a run, which also avoids dividing by zero. The value kept comes
    // from the middle, away from the edges where the level changes: a run over windows 4 to 20
    // gives window 12.
    for (std::size_t i = 1; i <= amplitudes.size(); ++i) {
        const bool same = i < amplitudes.size() && amplitudes[start] > 0 &&
                          std::abs(20 * std::log10(amplitudes[i] / amplitudes[start])) < 0.1;
        if (same)
            continue;
        if (i - start >= minWindows && amplitudes[start] > 0)
            plateaus.push_back(amplitudes[start + (i - start) / 2]);
        start = i;
    }
    return plateaus;
}

// Every step of 10 is heard as the same step: the music and the effects, each from 100 down
// to 10, come out 4 dB quieter a step, and 0 (or muted) is silence itself.
TEST(SdlAudioDisk, EveryStepOfTenIsTheSameNumberOfDecibelsAndZeroIsSilent) {
    TempFolder folder;
    const std::string output = folder / "steps.raw";
    const ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    const ScopedEnv file("SDL_DISKAUDIOFILE", output);
    // Whole numbers of periods in each window of 1024 frames at 44.1 kHz, so that a
    // window's amplitude does not depend on where it starts.
    constexpr std::size_t kWindow = 1024;
    // This gives 16 and 29 periods a window, or about 689 and 1249 Hz. With whole periods of both
    // in a window, neither tone adds to the measured amplitude of the other.
    constexpr double kMusic = 16 * 44100.0 / kWindow, kEffect = 29 * 44100.0 / kWindow;
    constexpr auto kHold = std::chrono::milliseconds(400);
    // Eleven levels and the muted stretch of 0.4 s each take about 4.8 s, so tones of 12 s cannot
    // run out early and be mistaken for silence.
    WriteFile(folder / "music.wav", ToneWav(kMusic, 12, 22050, 30));
    int rate = 0;
    {
        SdlAudio audio;
        ASSERT_TRUE(audio.Open());
        Uint16 format = 0;
        int channels = 0;
        ASSERT_EQ(Mix_QuerySpec(&rate, &format, &channels), 1);
        ASSERT_TRUE(audio.LoadEffect(1, ToneWav(kEffect, 12, 22050, 30)));
        audio.PlayMusic(folder / "music.wav");
        while (!audio.MusicPlaying()) std::this_thread::sleep_for(1ms);
        RunFor(audio, 100ms);
        audio.PlayEffect(0, 1);
        for (int level = 100; level >= 0; level -= 10) {
            audio.SetVolumes(level, level);
            RunFor(audio, kHold);
        }
        audio.SetVolumes(50, 50);
        audio.SetMuted(true);
        RunFor(audio, kHold);
        // Muting must leave the set levels as they were: 50 and 50 are still reported, along with
        // the muted flag.
        EXPECT_EQ(audio.Levels(), (SoundLevels{50, 50, true}));
    }
    const std::vector<std::int16_t> samples = DiskOutput(output);
    std::vector<std::int16_t> left;
    for (std::size_t i = 0; i < samples.size(); i += 2) left.push_back(samples[i]);
    ASSERT_EQ(rate, 44100);
    std::vector<double> music, effect;
    for (std::size_t w = 0; (w + 1) * kWindow <= left.size(); ++w) {
        music.push_back(Amplitude(left, w * kWindow, kWindow, kMusic, rate));
        effect.push_back(Amplitude(left, w * kWindow, kWindow, kEffect, rate));
    }
    // A level lasts 0.4 * 44100 / 1024, or about 17 windows. Asking for 8 in a row drops the mixed
    // windows at a change of level yet tolerates some disturbance within a step.
    const std::size_t minWindows = 8;  // of the 17 that a level is held for
    for (const auto& [name, amplitudes] :
         {std::pair{"music", music}, std::pair{"effects", effect}}) {
        const std::vector<double> steps = Plateaus(amplitudes, minWindows);
        // The levels from 100 to 10 make ten steps. Level 0 and the muted stretch add none,
        // because Plateaus passes over windows with no amplitude.
        ASSERT_EQ(steps.size(), 10u) << name;
        for (std::size_t i = 1; i < steps.size(); ++i) {
            // A drop of 4 dB divides the amplitude by about 1.58. For i = 1 the pair compared is
            // level 100 with level 90, which is also what the message says.
            EXPECT_NEAR(20 * std::log10(steps[i - 1] / steps[i]), 4.0, 0.5)
                << name << " from " << 110 - 10 * i << " to " << 100 - 10 * i;
        }
    }
    // Level 0 and then muting at 50 end the output in silence itself: not a sample off zero
    // for nearly the time of both.
    const auto lastSound =
        std::find_if(left.rbegin(), left.rend(), [](std::int16_t sample) { return sample != 0; });
    // The search runs backwards from the end, so the distance is the number of zero samples after
    // the last sound. The two silent holds make about 0.8 s, of which 0.7 s must show up here.
    const auto silentFrames = static_cast<double>(lastSound - left.rbegin());
    EXPECT_GT(silentFrames / rate, 0.7) << "of " << left.size() / rate << " s";
}

TEST(SimulatedAudio, PlaysALoadableFileForItsDurationOnTheVirtualClock) {
    TempFolder folder;
    std::int64_t now = 1000;
    // The clock is captured by reference, so assigning to now moves the player's time without any
    // waiting. Started at 1000, a track of 0.5 s still plays at 1499 and has ended at exactly
    // 1500.
    SimulatedAudio audio([&now] { return now; });
    ASSERT_TRUE(audio.Open());
    WriteFile(folder / "tune.flac", ToneWav(440, 0.5));
    audio.PlayMusic(folder / "tune.flac");
    now = 1499;
    EXPECT_TRUE(audio.MusicPlaying());
    now = 1500;
    EXPECT_FALSE(audio.MusicPlaying());

    WriteFile(folder / "notes.mp3", std::string("Einkaufsliste\n"));
    audio.PlayMusic(folder / "notes.mp3");
    EXPECT_FALSE(audio.MusicPlaying());

    audio.PlayMusic(folder / "tune.flac");
    audio.HaltMusic();
    EXPECT_FALSE(audio.MusicPlaying());
}

TEST(SimulatedAudio, TakesOggAndFlacByContentWithTheirLength) {
    TempFolder folder;
    std::int64_t now = 0;
    SimulatedAudio audio([&now] { return now; });
    // Named the other way round on purpose.
    for (const auto& [name, type] :
         {std::pair{"tune.flac", "ogg"}, std::pair{"tune.ogg", "flac"}}) {
        const std::string path = folder / name;
        // The -t option sets the format of the output, so sox does not go by the file's extension
        // and the content really differs from the name. The test needs sox on the machine and
        // fails if it cannot write the format.
        const std::string sox = std::string("sox -q -n -r 44100 -c 1 -t ") + type + " '" + path +
                                "' synth 0.75 sine 440 2>/dev/null";
        ASSERT_EQ(std::system(sox.c_str()), 0) << "sox cannot write " << type;
        // The clock goes back to 0 before the track starts, since its end is reckoned from the
        // time of the PlayMusic call. Both files last 0.75 s and so end at 750.
        now = 0;
        audio.PlayMusic(path);
        now = 749;
        EXPECT_TRUE(audio.MusicPlaying()) << type;
        now = 750;
        EXPECT_FALSE(audio.MusicPlaying()) << type;
    }
}

// SDL_mixer cannot tell how long a MIDI file lasts: it ends with its last event, as the
// game's player ends it (one note of five quarters at 120 a minute: 2.5 s).
TEST(SimulatedAudio, AMidiFileLastsUntilItsLastEvent) {
    TempFolder folder;
    std::int64_t now = 0;
    SimulatedAudio audio([&now] { return now; });
    WriteFile(folder / "song.mid", kMidiFile);
    audio.PlayMusic(folder / "song.mid");
    if (!audio.MusicPlaying())
        GTEST_SKIP() << "no MIDI decoder or sound font on this machine";
    now = 2499;
    EXPECT_TRUE(audio.MusicPlaying());
    now = 2500;
    EXPECT_FALSE(audio.MusicPlaying());
}

// A piano's last notes ring on for seconds after a MIDI file's last event, and SDL_mixer
// reports the track as playing all that time. The next track starts within 0.3 s of the
// file's end all the same, heard on the mixed output.
TEST(SdlAudioDisk, TheTrackAfterAMidiFileStartsWhenItsEventsEnd) {
    TempFolder folder;
    const std::string output = folder / "mixed.raw";
    const ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    const ScopedEnv file("SDL_DISKAUDIOFILE", output);
    constexpr double kMidiSeconds = 1.5, kNextHertz = 5000;
    WriteFile(folder / "tune.mid", testing::ToneMidi(3, kMidiSeconds / 3));
    WriteFile(folder / "next.wav", ToneWav(kNextHertz, 0.5, 22050, 100));
    int rate = 0;
    {
        SdlAudio audio;
        ASSERT_TRUE(audio.Open());
        Uint16 format = 0;
        int channels = 0;
        ASSERT_EQ(Mix_QuerySpec(&rate, &format, &channels), 1);
        audio.PlayMusic(folder / "tune.mid");
        const auto start = std::chrono::steady_clock::now();
        // The next track is requested as soon as the player reports the end, at most about a
        // millisecond late, so the gap measured below comes from the player and not from this
        // loop.
        while (audio.MusicPlaying() && std::chrono::steady_clock::now() - start < 30s)
            std::this_thread::sleep_for(1ms);
        audio.PlayMusic(folder / "next.wav");
        RunFor(audio, std::chrono::milliseconds(400));
    }
    std::vector<std::int16_t> left;
    const std::vector<std::int16_t> samples = DiskOutput(output);
    for (std::size_t i = 0; i < samples.size(); i += 2) left.push_back(samples[i]);
    // The first sample louder than 500 is taken as the start of the MIDI file in the output, since
    // the disk file also holds whatever silence came before it.
    const auto midiStart =
        std::ranges::find_if(left, [](std::int16_t s) { return std::abs(s) > 500; });
    if (midiStart == left.end())
        GTEST_SKIP() << "no MIDI decoder or sound font on this machine";
    // A window of 256 frames lasts about 6 ms at 44.1 kHz, short enough to place the start well
    // within the 0.3 s limit. Only the strength at 5000 Hz counts, so notes still ringing do not
    // have to fade first.
    constexpr std::size_t kWindow = 256;
    std::optional<std::size_t> nextStart;
    for (std::size_t at = 0; at + kWindow <= left.size() && !nextStart; at += kWindow) {
        if (Amplitude(left, at, kWindow, kNextHertz, rate) > 8000)
            nextStart = at;
    }
    ASSERT_TRUE(nextStart) << "the next track was never heard";
    // With the first loud sample at frame 4410 (0.1 s), the file's events end at 1.6 s. A next
    // track first heard at frame 72192 (about 1.637 s) then gives a gap of 37 ms.
    const double midiEnd = static_cast<double>(midiStart - left.begin()) / rate + kMidiSeconds;
    const double gap = static_cast<double>(*nextStart) / rate - midiEnd;
    std::cout << "the next track started " << gap * 1000 << " ms after the MIDI file's end\n";
    EXPECT_LT(gap, 0.3);
    // A slightly negative gap is allowed because the end is reckoned from the first loud sample,
    // which comes a little after the note's event if the instrument starts softly.
    EXPECT_GT(gap, -0.05) << "the MIDI file was cut short";
}

TEST(SimulatedAudio, WithoutDeviceEverythingIsSilent) {
    TempFolder folder;
    WriteFile(folder / "tune.wav", ToneWav(440, 0.5));
    // The last argument stands for a machine without a sound device. Open then fails, and valid
    // effects and music are refused or ignored just as the real player does.
    SimulatedAudio audio([] { return std::int64_t{0}; }, false);
    EXPECT_FALSE(audio.Open());
    EXPECT_FALSE(audio.LoadEffect(1, ToneWav(440, 0.2)));
    audio.PlayMusic(folder / "tune.wav");
    EXPECT_FALSE(audio.MusicPlaying());
}

TEST(SimulatedAudio, AcceptsOnlyDecodableEffects) {
    SimulatedAudio audio([] { return std::int64_t{0}; });
    EXPECT_TRUE(audio.LoadEffect(3, ToneWav(440, 0.2)));
    // The data starts with the right four letters, so a check of the tag alone would accept it. No
    // call to Open comes before these loads, which the real player would refuse.
    EXPECT_FALSE(audio.LoadEffect(3, Text("RIFF but nothing else")));
}

}  // namespace
}  // namespace zensora
