// Music files that must neither crash, hang nor keep the loader busy: damaged headers,
// text, files with zeros appended, and files that fail slowly.
#include "media/codecs/music_file.h"

#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "media/codecs/budgeted_reader.h"
#include "media/codecs/decoding_mixer.h"
#include "media/codecs/midi_length.h"
#include "media/codecs/mpeg_frames.h"
#include "media/codecs/sound_header.h"
#include "media/headless/headless_audio.h"
#include "media/sdl/sdl_audio.h"
#include "tests/support/audio_fixtures.h"

namespace zensora {
namespace {

using namespace std::chrono_literals;
using testing::TempFolder;
using testing::ToneWav;
using testing::WriteFile;
using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& bytes, std::size_t at, std::uint16_t value, bool big = false) {
    bytes[at + (big ? 1 : 0)] = static_cast<std::uint8_t>(value);
    bytes[at + (big ? 0 : 1)] = static_cast<std::uint8_t>(value >> 8);
}

void Put32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The tone WAV's format chunk fields (offsets in the file).
constexpr std::size_t kChannels = 22, kRate = 24, kByteRate = 28, kBlockAlign = 32, kBits = 34;

// A WAV whose data chunk comes before its format chunk.
Bytes DataBeforeFormat() {
    Bytes wav = ToneWav(440, 0.1);
    // The header stays; the format chunk (12 to 36) moves behind the data chunk.
    std::rotate(wav.begin() + 12, wav.begin() + 36, wav.end());
    return wav;
}

// An AIFF of silence: 1 channel, 16 bits, 8000 Hz, 800 frames.
Bytes Aiff(std::uint16_t channels, std::uint16_t bits, std::uint16_t rateExponent) {
    const std::uint32_t frames = 800, soundBytes = frames * 2;
    Bytes aiff(12 + 26 + 16 + soundBytes, 0);
    const auto text = [&](std::size_t at, const char* s) {
        std::copy(s, s + 4, aiff.begin() + static_cast<std::ptrdiff_t>(at));
    };
    const auto big32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            aiff[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
    };
    text(0, "FORM");
    big32(4, static_cast<std::uint32_t>(aiff.size() - 8));
    text(8, "AIFF");
    text(12, "COMM");
    big32(16, 18);
    Put16(aiff, 20, channels, true);
    big32(22, frames);
    Put16(aiff, 26, bits, true);
    Put16(aiff, 28, rateExponent, true);  // 8000 = 0xFA00 * 2^(exponent - 16383 - 15)
    aiff[30] = 0xFA;
    text(38, "SSND");
    big32(42, soundBytes + 8);
    return aiff;
}
constexpr std::uint16_t k8000HzExponent = 16383 + 12;

ReadAt ReaderOf(const Bytes& bytes) {
    return [&bytes](std::uint64_t offset, std::span<std::uint8_t> out) {
        if (offset + out.size() > bytes.size())
            return false;
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
        return true;
    };
}

TEST(SoundHeader, PassesOverZeroCountsAndDataBeforeFormat) {
    struct Case {
        const char* what;
        Bytes file;
        bool sound;
    };
    const auto zeroAt = [](std::size_t at, bool wide) {
        Bytes wav = ToneWav(440, 0.1);
        wide ? Put32(wav, at, 0) : Put16(wav, at, 0);
        return wav;
    };
    Bytes shortFormat = ToneWav(440, 0.1);
    Put32(shortFormat, 16, 12);
    const Bytes tone = ToneWav(440, 0.1);
    const Bytes headerOnly(tone.begin(), tone.begin() + 12);
    const Case waves[] = {
        {"tone", tone, true},
        {"0 channels", zeroAt(kChannels, false), false},
        {"0 Hz", zeroAt(kRate, true), false},
        {"0 bytes per second", zeroAt(kByteRate, true), false},
        {"0 block size", zeroAt(kBlockAlign, false), false},
        {"0 bits", zeroAt(kBits, false), false},
        {"data before format", DataBeforeFormat(), false},
        {"short format chunk", shortFormat, false},
        {"header only", headerOnly, false},
    };
    for (const Case& c : waves) {
        EXPECT_EQ(WaveHeaderIsSound(ReaderOf(c.file), c.file.size()), c.sound) << c.what;
    }
    const Case aiffs[] = {
        {"silence", Aiff(1, 16, k8000HzExponent), true},
        {"0 channels", Aiff(0, 16, k8000HzExponent), false},
        {"0 bits", Aiff(1, 0, k8000HzExponent), false},
        {"below 1 Hz", Aiff(1, 16, 16382), false},
    };
    for (const Case& c : aiffs) {
        EXPECT_EQ(AiffHeaderIsSound(ReaderOf(c.file), c.file.size()), c.sound) << c.what;
    }
}

// Each damaged file alone: neither backend crashes, and neither plays it.
TEST(SoundHeader, DamagedFilesArePassedOverByBothPlayers) {
    TempFolder folder;
    Bytes zeroChannels(ToneWav(440, 0.1));
    Put16(zeroChannels, kChannels, 0);
    Put16(zeroChannels, kByteRate, 0);
    Put16(zeroChannels, kBlockAlign, 0);
    WriteFile(folder / "0-channels.wav", zeroChannels);
    WriteFile(folder / "data-first.wav", DataBeforeFormat());
    WriteFile(folder / "0-channels.aiff", Aiff(0, 16, k8000HzExponent));
    SdlAudio sdl;
    ASSERT_TRUE(sdl.Open());
    std::int64_t now = 0;
    SimulatedAudio simulated([&now] { return now; });
    for (const char* name : {"0-channels.wav", "data-first.wav", "0-channels.aiff"}) {
        EXPECT_FALSE(OpenMusicFile(folder / name)) << name;
        sdl.PlayMusic(folder / name);
        EXPECT_FALSE(sdl.MusicPlaying()) << name;
        simulated.PlayMusic(folder / name);
        EXPECT_FALSE(simulated.MusicPlaying()) << name;
    }
    WriteFile(folder / "silence.aiff", Aiff(1, 16, k8000HzExponent));
    simulated.PlayMusic(folder / "silence.aiff");
    EXPECT_TRUE(simulated.MusicPlaying());
}

TEST(BudgetedReader, StopsAtItsBudgetAndWhenCancelled) {
    TempFolder folder;
    const Bytes bytes(1000, 7);
    WriteFile(folder / "file", bytes);
    const auto cancel = std::make_shared<std::atomic<bool>>(false);
    const auto budget = std::make_shared<std::atomic<std::uint64_t>>(600);
    SDL_RWops* reader = OpenBudgetedReader(UniqueFd(open((folder / "file").c_str(), O_RDONLY)),
                                           1000, budget, cancel);
    ASSERT_NE(reader, nullptr);
    Bytes buffer(400);
    EXPECT_EQ(SDL_RWsize(reader), 1000);
    EXPECT_EQ(SDL_RWread(reader, buffer.data(), 1, 400), 400u);
    EXPECT_EQ(SDL_RWread(reader, buffer.data(), 1, 400), 200u);  // the budget's rest
    errno = 0;
    EXPECT_EQ(SDL_RWread(reader, buffer.data(), 1, 400), 0u);
    EXPECT_EQ(errno, EIO);  // an error, not the end of the file
    budget->fetch_add(1000);
    EXPECT_EQ(SDL_RWseek(reader, 990, RW_SEEK_SET), 990);
    EXPECT_EQ(SDL_RWread(reader, buffer.data(), 1, 400), 10u);
    EXPECT_EQ(SDL_RWseek(reader, -1000, RW_SEEK_END), 0);
    cancel->store(true);
    errno = 0;
    EXPECT_EQ(SDL_RWread(reader, buffer.data(), 1, 400), 0u);
    EXPECT_EQ(errno, EIO);
    EXPECT_LT(SDL_RWseek(reader, 0, RW_SEEK_SET), 0);
    EXPECT_EQ(BytesRead(reader), 610u);
    SDL_RWclose(reader);

    // A reader shown only the start of the file ends there.
    SDL_RWops* start = OpenBudgetedReader(UniqueFd(open((folder / "file").c_str(), O_RDONLY)), 300,
                                          std::make_shared<std::atomic<std::uint64_t>>(1000),
                                          std::make_shared<std::atomic<bool>>(false));
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(SDL_RWsize(start), 300);
    EXPECT_EQ(SDL_RWread(start, buffer.data(), 1, 400), 300u);
    errno = 0;
    EXPECT_EQ(SDL_RWread(start, buffer.data(), 1, 400), 0u);
    EXPECT_EQ(errno, 0);  // the end of the file, not an error
    EXPECT_EQ(SDL_RWseek(start, 900, RW_SEEK_SET), 900);
    EXPECT_EQ(SDL_RWread(start, buffer.data(), 1, 50), 0u);
    EXPECT_EQ(BytesRead(start), 300u);
    SDL_RWclose(start);
}

// A second of 16-bit stereo sound of `type` made by sox, with `zeros` bytes of zeros
// appended (sparse).
std::string ToneWithZeros(const TempFolder& folder, const std::string& type, std::uint64_t zeros) {
    std::string path = folder / ("tone." + type);
    const std::string bits = type == "flac" || type == "aiff" ? " -b 16" : "";
    const std::string sox = "sox -q -n -r 44100 -c 2" + bits + " -t " + type + " '" + path +
                            "' synth 1 sine 440 2>/dev/null";
    if (std::system(sox.c_str()) != 0)
        return {};
    std::filesystem::resize_file(path, std::filesystem::file_size(path) + zeros);
    return path;
}

// Ogg's opener reads a file of zeros again and again (the square of its size): the
// budget ends it. Without it this takes minutes.
TEST(BudgetedReader, EndsOggsOpenerOnZerosAppended) {
    TempFolder folder;
    const std::string path = ToneWithZeros(folder, "ogg", std::uint64_t{64} << 20);
    ASSERT_FALSE(path.empty()) << "sox cannot write Ogg";
    DecodingMixer mixer;
    ASSERT_TRUE(mixer.Open());
    EXPECT_EQ(LoadMusicFile(path), nullptr);
}

// A cancelled load ends: the loader thread is free for the next track at once.
TEST(BudgetedReader, HaltingAFileThatLoadsForeverFreesTheLoader) {
    TempFolder folder;
    const std::string path = ToneWithZeros(folder, "ogg", std::uint64_t{16} << 20);
    ASSERT_FALSE(path.empty()) << "sox cannot write Ogg";
    WriteFile(folder / "tune.wav", ToneWav(440, 0.3));
    SdlAudio audio;
    ASSERT_TRUE(audio.Open());
    for (int i = 0; i < 20; ++i) {
        audio.PlayMusic(path);
        std::this_thread::sleep_for(5ms);
    }
    audio.PlayMusic(folder / "tune.wav");
    const auto start = std::chrono::steady_clock::now();
    while (audio.MusicPlaying() &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(60)) {
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_GE(std::chrono::steady_clock::now() - start, 250ms) << "the tune did not play";
}

// A FLAC file's sound is bounded by its stream header, so that zeros appended are not
// read while it plays; other files by their size.
TEST(BudgetedReader, BoundsAFlacFilesReadingByItsStreamHeader) {
    TempFolder folder;
    const std::string path = ToneWithZeros(folder, "flac", std::uint64_t{2} << 30);
    ASSERT_FALSE(path.empty()) << "sox cannot write FLAC";
    const std::optional<OpenedMusic> flac = OpenMusicFile(path);
    ASSERT_TRUE(flac);
    constexpr std::uint64_t kSecondOfStereo = 44100 * 2 * 2;
    EXPECT_EQ(flac->soundBytes, 2 * kSecondOfStereo + (std::uint64_t{16} << 20));
    WriteFile(folder / "tune.wav", ToneWav(440, 0.2));
    const std::optional<OpenedMusic> wav = OpenMusicFile(folder / "tune.wav");
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->soundBytes, wav->stamp.size);
    EXPECT_EQ(wav->shownBytes, wav->stamp.size);
}

// What this process has read from files so far (the kernel's count, every thread).
std::uint64_t BytesReadByThisProcess() {
    std::ifstream io("/proc/self/io");
    std::string key;
    std::uint64_t value = 0;
    while (io >> key >> value) {
        if (key == "rchar:")
            return value;
    }
    return 0;
}

// The AIFF decoder walks every chunk up to the end of the file at every start, and takes
// each 8 bytes of zeros appended for another empty chunk: 3 MB of them cost about a
// second per start. It is shown only the form that the header declares.
TEST(BudgetedReader, ShowsAnAiffDecoderOnlyItsForm) {
    TempFolder folder;
    const std::uint64_t zeros = 3u << 20;
    const std::string path = ToneWithZeros(folder, "aiff", zeros);
    ASSERT_FALSE(path.empty()) << "sox cannot write AIFF";
    const std::optional<OpenedMusic> aiff = OpenMusicFile(path);
    ASSERT_TRUE(aiff);
    const std::uint64_t form = aiff->stamp.size - zeros;
    EXPECT_EQ(aiff->shownBytes, form);
    DecodingMixer mixer;
    ASSERT_TRUE(mixer.Open());
    ASSERT_GT(BytesReadByThisProcess(), 0u) << "the kernel does not count reads";
    const std::uint64_t before = BytesReadByThisProcess();
    EXPECT_NEAR(mixer.MusicSeconds(path).value_or(0), 1.0, 0.001);
    // Less than the form: never the zeros.
    EXPECT_LT(BytesReadByThisProcess() - before, form);
}

TEST(SoundHeader, AnAiffFormEndsWhereItsHeaderSaysButNotBeforeItsSound) {
    struct Case {
        const char* what;
        std::uint32_t formSize;  // as declared
        std::size_t appended;
        std::uint64_t shown;  // 0: the whole file
    };
    const Bytes aiff = Aiff(1, 16, k8000HzExponent);
    const auto declared = static_cast<std::uint32_t>(aiff.size() - 8);
    const Case cases[] = {
        {"as written", declared, 0, aiff.size()},
        {"zeros appended", declared, 4096, aiff.size()},
        {"form declared too short", 20, 4096, aiff.size()},
        {"form declared beyond the file", declared + 9999, 100, 0},
    };
    for (const Case& c : cases) {
        Bytes file = aiff;
        file.insert(file.end(), c.appended, std::uint8_t{0});
        for (int i = 0; i < 4; ++i)
            file[4 + static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(c.formSize >> (24 - 8 * i));
        const std::uint64_t shown = c.shown == 0 ? file.size() : c.shown;
        EXPECT_EQ(AiffFormBytes(ReaderOf(file), file.size()), shown) << c.what;
    }
}

TEST(FailedMusicFiles, RemembersAFileUntilItChanges) {
    TempFolder folder;
    const std::string path = folder / "tune.wav";
    WriteFile(path, ToneWav(440, 0.1));
    std::optional<OpenedMusic> opened = OpenMusicFile(path);
    ASSERT_TRUE(opened);
    FailedMusicFiles failed;
    failed.Add(opened->stamp);
    EXPECT_FALSE(OpenMusicFile(path, &failed));
    EXPECT_TRUE(OpenMusicFile(path));
    WriteFile(path, ToneWav(440, 0.2));  // another size
    EXPECT_TRUE(OpenMusicFile(path, &failed));
    failed.Add(OpenMusicFile(path)->stamp);
    const auto later = std::filesystem::last_write_time(path) + 2s;
    std::filesystem::last_write_time(path, later);  // the same size, touched
    EXPECT_TRUE(OpenMusicFile(path, &failed));
}

// 200 KB of bare MP3 frame headers: the decoder works for seconds before it gives up.
// The player tries it once; asked again, it fails at once.
TEST(FailedMusicFiles, AFileThatFailedSlowlyIsNotDecodedAgain) {
    TempFolder folder;
    Bytes headers;
    for (int i = 0; i < 50 * 1024; ++i) headers.insert(headers.end(), {0xFF, 0xFB, 0x90, 0x64});
    WriteFile(folder / "bare.mp3", headers);
    SdlAudio audio;
    ASSERT_TRUE(audio.Open());
    audio.PlayMusic(folder / "bare.mp3");
    EXPECT_TRUE(audio.MusicPlaying());  // loading
    const auto start = std::chrono::steady_clock::now();
    while (audio.MusicPlaying() &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(60)) {
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_FALSE(audio.MusicPlaying());
    audio.PlayMusic(folder / "bare.mp3");
    EXPECT_FALSE(audio.MusicPlaying());
}

// Silent MPEG-1 layer III frames (128 kbit/s, 44.1 kHz, 1152 samples each): a header and
// zeros, which decode as silence.
Bytes SilentMp3(int frames) {
    constexpr std::size_t kFrameBytes = 417;
    Bytes mp3;
    for (int i = 0; i < frames; ++i) {
        mp3.insert(mp3.end(), {0xFF, 0xFB, 0x90, 0x64});
        mp3.resize(mp3.size() + kFrameBytes - 4);
    }
    return mp3;
}
constexpr double kMp3FrameSeconds = 1152.0 / 44100;

// The simulator plays an MP3 for as long as its frames go on, not for the hours its
// decoder estimates from the size of a file with zeros appended.
TEST(SimulatedAudio, AnMp3EndsWhereItsFramesEnd) {
    TempFolder folder;
    constexpr int kFrames = 100;
    WriteFile(folder / "tune.mp3", SilentMp3(kFrames));
    WriteFile(folder / "half.mp3", SilentMp3(kFrames));
    std::filesystem::resize_file(folder / "half.mp3", kFrames * 417 + (std::uint64_t{64} << 20));
    Bytes tagged = {'I', 'D', '3', 4, 0, 0, 0, 0, 1, 0};  // a 128-byte tag
    tagged.resize(tagged.size() + 128);
    const Bytes frames = SilentMp3(kFrames);
    tagged.insert(tagged.end(), frames.begin(), frames.end());
    WriteFile(folder / "tagged.mp3", tagged);
    const auto lengthMs = std::llround(kFrames * kMp3FrameSeconds * 1000);
    for (const char* name : {"tune.mp3", "half.mp3", "tagged.mp3"}) {
        std::int64_t now = 0;
        SimulatedAudio audio([&now] { return now; });
        audio.PlayMusic(folder / name);
        now = lengthMs - 60;  // the decoder's estimate may be a frame or two off
        EXPECT_TRUE(audio.MusicPlaying()) << name;
        now = lengthMs + 60;
        EXPECT_FALSE(audio.MusicPlaying()) << name;
    }
}

TEST(MpegFrames, CountsFramesUpToTheFirstThingThatIsNot) {
    const Bytes frames = SilentMp3(10);
    Bytes cut = frames;
    cut.resize(cut.size() - 100);  // the last frame incomplete
    Bytes junk = frames;
    junk[417 * 4] = 0;  // the fifth frame's header broken
    struct Case {
        const char* what;
        Bytes file;
        std::optional<int> frames;
    };
    const Case cases[] = {
        {"ten frames", frames, 10},
        {"cut short", cut, 9},
        {"broken after four", junk, 4},
        {"no frame", Bytes(1000, 0), std::nullopt},
        {"a wave", ToneWav(440, 0.1), std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<double> seconds = MpegFramesSeconds(ReaderOf(c.file), c.file.size());
        ASSERT_EQ(seconds.has_value(), c.frames.has_value()) << c.what;
        if (c.frames) {
            EXPECT_NEAR(*seconds, *c.frames * kMp3FrameSeconds, 1e-9) << c.what;
        }
    }
}

// Two tracks: the tempo halves the length of a quarter note after one second, and the
// notes go on in running status.
Bytes TwoTrackMidi() {
    const Bytes tempos = {0,    0xFF, 0x51, 3,    0x07, 0xA1, 0x20,        // 500000 us a quarter
                          0x87, 0x40, 0xFF, 0x51, 3,    0x03, 0xD0, 0x90,  // 250000 at tick 960
                          0,    0xFF, 0x2F, 0};
    const Bytes notes = {0,    0x90, 60,   100, 0x87, 0x40, 60,   0,  // running status
                         0x87, 0x40, 0x80, 60,  0,    0,    0xFF, 0x2F, 0};
    Bytes midi = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, 0x01, 0xE0};
    for (const Bytes* track : {&tempos, &notes}) {
        midi.insert(midi.end(),
                    {'M', 'T', 'r', 'k', 0, 0, 0, static_cast<std::uint8_t>(track->size())});
        midi.insert(midi.end(), track->begin(), track->end());
    }
    return midi;
}

TEST(MidiLength, RunsToTheLastEventByTheTempoChanges) {
    struct Case {
        const char* what;
        Bytes file;
        std::optional<double> seconds;
    };
    const Bytes twoTracks = TwoTrackMidi();
    Bytes format2 = twoTracks;
    format2[9] = 2;
    Bytes smpte = twoTracks;
    smpte[12] = 0xE7;  // 25 frames a second
    const Case cases[] = {
        {"three notes of half a second", testing::ToneMidi(3, 0.5), 1.5},
        {"two tracks, the tempo changing", twoTracks, 1.5},
        {"cut off inside an event", Bytes(twoTracks.begin(), twoTracks.end() - 5), std::nullopt},
        {"tracks one after another", format2, std::nullopt},
        {"timed in SMPTE frames", smpte, std::nullopt},
        {"a wave", ToneWav(440, 0.1), std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<double> seconds = MidiSeconds(c.file);
        ASSERT_EQ(seconds.has_value(), c.seconds.has_value()) << c.what;
        if (c.seconds) {
            EXPECT_NEAR(*seconds, *c.seconds, 1e-9) << c.what;
        }
    }
}

}  // namespace
}  // namespace zensora
