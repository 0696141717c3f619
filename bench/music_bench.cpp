// Game-thread cost of the background music (one check while a track plays, one track
// change) for MP3, OGG and FLAC, the cost of loading a track on the loader thread, and
// the cost of playing one sound effect.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "media/codecs/music_file.h"
#include "media/sdl/sdl_audio.h"
#include "music/bg_music.h"
#include "stage/bitmaps.h"
#include "stage/display.h"
#include "stage/effects.h"
#include "tests/support/audio_fixtures.h"

namespace zensora {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing::FakePlatform;
using testing::TempFolder;

constexpr int kTrackSeconds = 60;
constexpr int kRate = 44100;

// Encodes a stereo sine as MP3 with the LAME library, when it is installed (sox here
// cannot write MP3). Empty text on success, else why not.
std::string WriteMp3(const std::string& path) {
    void* lame = dlopen("libmp3lame.so.0", RTLD_NOW);
    if (!lame)
        return "libmp3lame.so.0 not installed";
    using Init = void* (*)();
    using SetInt = int (*)(void*, int);
    using Params = int (*)(void*);
    using Encode = int (*)(void*, const short*, int, unsigned char*, int);
    using Flush = int (*)(void*, unsigned char*, int);
    using Close = int (*)(void*);
    const auto init = reinterpret_cast<Init>(dlsym(lame, "lame_init"));
    const auto setRate = reinterpret_cast<SetInt>(dlsym(lame, "lame_set_in_samplerate"));
    const auto setChannels = reinterpret_cast<SetInt>(dlsym(lame, "lame_set_num_channels"));
    const auto params = reinterpret_cast<Params>(dlsym(lame, "lame_init_params"));
    const auto encode = reinterpret_cast<Encode>(dlsym(lame, "lame_encode_buffer_interleaved"));
    const auto flush = reinterpret_cast<Flush>(dlsym(lame, "lame_encode_flush"));
    const auto close = reinterpret_cast<Close>(dlsym(lame, "lame_close"));
    if (!init || !setRate || !setChannels || !params || !encode || !flush || !close) {
        return "libmp3lame.so.0 lacks the encoder functions";
    }
    void* encoder = init();
    setRate(encoder, kRate);
    setChannels(encoder, 2);
    params(encoder);
    const int frames = kTrackSeconds * kRate;
    std::vector<short> pcm(2 * static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        pcm[2 * i] = pcm[2 * i + 1] =
            static_cast<short>(8000 * std::sin(2 * M_PI * 440 * i / kRate));
    }
    std::vector<unsigned char> mp3(pcm.size() + 7200);
    int size = encode(encoder, pcm.data(), frames, mp3.data(), static_cast<int>(mp3.size()));
    size += flush(encoder, mp3.data() + size, static_cast<int>(mp3.size()) - size);
    close(encoder);
    testing::WriteFile(path, std::span(mp3.data(), static_cast<std::size_t>(size)));
    return {};
}

struct Fixtures {
    TempFolder folder;
    std::map<std::string, std::string> tracks;   // format -> path
    std::map<std::string, std::string> missing;  // format -> why
};

void MakeFixtures(Fixtures& made) {
    for (const std::string format : {"ogg", "flac"}) {
        const std::string path = made.folder / ("track." + format);
        const std::string command = "sox -q -n -r 44100 -c 2 '" + path + "' synth " +
                                    std::to_string(kTrackSeconds) + " sine 440 2>/dev/null";
        if (std::system(command.c_str()) == 0) {
            made.tracks[format] = path;
        } else {
            made.missing[format] = "sox cannot write " + format;
        }
    }
    const std::string mp3 = made.folder / "track.mp3";
    if (std::string why = WriteMp3(mp3); why.empty()) {
        made.tracks["mp3"] = mp3;
    } else {
        made.missing["mp3"] = why;
    }
}

Fixtures& GetFixtures() {
    static Fixtures fixtures;
    static const bool made = (MakeFixtures(fixtures), true);
    (void)made;
    return fixtures;
}

SdlAudio& OpenAudio() {
    static SdlAudio audio = [] {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        return SdlAudio();
    }();
    audio.Open();
    return audio;
}

// The track of this format in a folder of its own, or nothing (with the reason given
// to the benchmark).
std::optional<std::string> Track(benchmark::State& state, const std::string& format) {
    Fixtures& fixtures = GetFixtures();
    if (auto found = fixtures.tracks.find(format); found != fixtures.tracks.end()) {
        return found->second;
    }
    state.SkipWithError(fixtures.missing[format].c_str());
    return std::nullopt;
}

// Checks the music as the frames of a game do, for a while.
void RunChecks(BgMusic& music, std::chrono::milliseconds duration) {
    const auto end = Clock::now() + duration;
    while (Clock::now() < end) {
        music.TestMusic();
        std::this_thread::sleep_for(1ms);
    }
}

void BM_TestMusicWhilePlaying(benchmark::State& state, const std::string& format) {
    const auto track = Track(state, format);
    if (!track)
        return;
    TempFolder folder;
    const std::string link = folder / ("only." + format);
    std::filesystem::create_symlink(*track, link);
    SdlAudio& audio = OpenAudio();
    FakePlatform platform(audio);
    BgMusic music(platform, Tracer{}, folder.path().string());
    music.StartMusic();
    RunChecks(music, 100ms);
    for (auto _ : state) music.TestMusic();
    if (!audio.MusicPlaying())
        state.SkipWithError("the track did not play");
    audio.HaltMusic();
}

// One change of track on the game thread: the check that asks for the next file
// (stopping and freeing the old one), then the one check that starts the new file once
// the loader has it. Polls once a millisecond, like frames.
void BM_TrackChange(benchmark::State& state, const std::string& format) {
    const auto track = Track(state, format);
    if (!track)
        return;
    SdlAudio& audio = OpenAudio();
    double requestSeconds = 0, startSeconds = 0;
    audio.PlayMusic(*track);
    for (auto _ : state) {
        const auto before = Clock::now();
        audio.PlayMusic(*track);
        const auto requested = Clock::now();
        Clock::duration slowestCheck{};
        bool playing = false;
        for (int frame = 0; frame < 50; ++frame) {
            std::this_thread::sleep_for(1ms);
            const auto start = Clock::now();
            playing = audio.MusicPlaying();
            slowestCheck = std::max(slowestCheck, Clock::now() - start);
        }
        if (!playing)
            state.SkipWithError("the track did not play");
        const std::chrono::duration<double> request = requested - before;
        const std::chrono::duration<double> check = slowestCheck;
        requestSeconds += request.count();
        startSeconds += check.count();
        state.SetIterationTime(request.count() + check.count());
    }
    audio.HaltMusic();
    const double n = static_cast<double>(state.iterations());
    state.counters["request_us"] = requestSeconds / n * 1e6;
    state.counters["start_us"] = startSeconds / n * 1e6;
}

// What the loader thread spends on one file, off the game thread.
void BM_LoadOnLoaderThread(benchmark::State& state, const std::string& format) {
    const auto track = Track(state, format);
    if (!track)
        return;
    OpenAudio();
    for (auto _ : state) {
        MusicPtr music = LoadMusicFile(*track);
        if (!music)
            state.SkipWithError("the track did not load");
    }
}

void BM_PlayEffect(benchmark::State& state) {
    SdlAudio& audio = OpenAudio();
    FakePlatform platform(audio);
    Effects effects(platform, Tracer{});
    effects.InitSoundEffects([] {});
    if (!audio.LoadEffect(3, testing::ToneWav(2300, 0.3)))
        state.SkipWithError("no effect");
    for (auto _ : state) effects.PlayEffect(SoundEffect::Shot);
}

BENCHMARK_CAPTURE(BM_TestMusicWhilePlaying, mp3, std::string("mp3"));
BENCHMARK_CAPTURE(BM_TestMusicWhilePlaying, ogg, std::string("ogg"));
BENCHMARK_CAPTURE(BM_TestMusicWhilePlaying, flac, std::string("flac"));
BENCHMARK_CAPTURE(BM_TrackChange, mp3, std::string("mp3"))
    ->UseManualTime()
    ->Iterations(40)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TrackChange, ogg, std::string("ogg"))
    ->UseManualTime()
    ->Iterations(40)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TrackChange, flac, std::string("flac"))
    ->UseManualTime()
    ->Iterations(40)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadOnLoaderThread, mp3, std::string("mp3"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadOnLoaderThread, ogg, std::string("ogg"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadOnLoaderThread, flac, std::string("flac"))->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayEffect);

}  // namespace
}  // namespace zensora
