#pragma once
// Helpers for the sound and music tests: WAV files made on the spot (written with
// temp_files.h, which comes along), a fake platform and trace, and a sound device that
// records its calls.
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "media/audio.h"
#include "media/platform.h"
#include "tests/support/fake_platform.h"
#include "tests/support/fake_trace.h"
#include "tests/support/temp_files.h"

namespace zensora::testing {

// A sine tone as a WAV file: 8-bit unsigned mono PCM, like the game's effects.
inline std::vector<std::uint8_t> ToneWav(double hertz, double seconds, int rate = 22050,
                                         double amplitude = 100) {
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    std::vector<std::uint8_t> wav;
    wav.reserve(44 + samples);
    const auto text = [&](const char* s) {
        for (int i = 0; i < 4; ++i) wav.push_back(static_cast<std::uint8_t>(s[i]));
    };
    const auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) wav.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    const auto u16 = [&](std::uint16_t v) {
        wav.push_back(static_cast<std::uint8_t>(v));
        wav.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    text("RIFF");
    u32(36 + samples);
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate));  // bytes per second
    u16(1);                                 // block align
    u16(8);                                 // bits per sample
    text("data");
    u32(samples);
    for (std::uint32_t i = 0; i < samples; ++i) {
        const double value = 128 + amplitude * std::sin(2 * M_PI * hertz * i / rate);
        wav.push_back(static_cast<std::uint8_t>(std::lround(value)));
    }
    return wav;
}

// A standard MIDI file: `notes` notes of `noteSeconds` each, one after the other, played
// on `program` (0, a piano, rings on for seconds after its last note ends), at 120
// quarter notes a minute in 480 parts of a quarter.
inline std::vector<std::uint8_t> ToneMidi(int notes, double noteSeconds, int program = 0) {
    constexpr int kTicksPerSecond = 960;
    std::vector<std::uint8_t> events;
    const auto delta = [&](std::uint32_t ticks) {
        std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(ticks & 0x7F)};
        for (ticks >>= 7; ticks > 0; ticks >>= 7)
            bytes.insert(bytes.begin(), static_cast<std::uint8_t>(0x80 | (ticks & 0x7F)));
        events.insert(events.end(), bytes.begin(), bytes.end());
    };
    const auto noteTicks = static_cast<std::uint32_t>(std::lround(noteSeconds * kTicksPerSecond));
    delta(0);
    events.insert(events.end(), {0xC0, static_cast<std::uint8_t>(program)});
    for (int i = 0; i < notes; ++i) {
        const auto key = static_cast<std::uint8_t>(60 + i % 12);
        delta(0);
        events.insert(events.end(), {0x90, key, 100});
        delta(noteTicks);
        events.insert(events.end(), {0x80, key, 64});
    }
    delta(0);
    events.insert(events.end(), {0xFF, 0x2F, 0});
    std::vector<std::uint8_t> midi{'M', 'T', 'h', 'd',  0,    0,   0,   6,   0,
                                   0,   0,   1,   0x01, 0xE0, 'M', 'T', 'r', 'k'};
    for (int shift = 24; shift >= 0; shift -= 8)
        midi.push_back(static_cast<std::uint8_t>(events.size() >> shift));
    midi.insert(midi.end(), events.begin(), events.end());
    return midi;
}

// Records what the game asks of the sound device.
class RecordingAudio final : public AudioDevice {
  public:
    explicit RecordingAudio(bool hasDevice = true) : hasDevice_(hasDevice) {}

    bool Open() override {
        ++opens;
        return hasDevice_;
    }
    bool LoadEffect(int number, std::span<const std::uint8_t> wav) override {
        loadedEffects.emplace_back(number, wav.data());
        return hasDevice_;
    }
    void PlayEffect(int channel, int number) override { plays.emplace_back(channel, number); }
    void PlayMusic(const std::string& path) override { musicPaths.push_back(path); }
    bool MusicPlaying() override { return false; }
    void HaltMusic() override { ++halts; }

    int opens = 0;
    int halts = 0;
    std::vector<std::pair<int, const std::uint8_t*>> loadedEffects;  // number, bytes
    std::vector<std::pair<int, int>> plays;                          // channel, number
    std::vector<std::string> musicPaths;

  private:
    bool hasDevice_;
};

}  // namespace zensora::testing
