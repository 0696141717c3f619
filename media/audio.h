#pragma once
// The sound device as the game uses it: five effects played on numbered channels,
// and one music track at a time. Opened once per run; effects and music share it.
#include <cstdint>
#include <span>
#include <string>

namespace zensora {

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    // Opens the device on first call and keeps it; later calls give the first answer.
    // False when there is no sound device: everything else then does nothing.
    virtual bool Open() = 0;
    // Sets effect `number` from a WAV file's bytes; false when it cannot be decoded.
    virtual bool LoadEffect(int number, std::span<const std::uint8_t> wav) = 0;
    // Plays effect `number` from its start on `channel` (0 to 99), stopping what that
    // channel played.
    virtual void PlayEffect(int channel, int number) = 0;
    // Plays the music file at `path` once from its start at the music volume, replacing the
    // current track. The format is taken from the content, not the name. Returns at
    // once: the file may still be loading, and one that cannot be played just ends.
    virtual void PlayMusic(const std::string& path) = 0;
    // True while the track loads or sounds; false once it has ended or failed.
    virtual bool MusicPlaying() = 0;
    // Stops the track and frees it.
    virtual void HaltMusic() = 0;
    // The players' own levels, 0 to 100 percent of full volume (100 unless set).
    virtual void SetVolumes(int /*musicPercent*/, int /*effectsPercent*/) {}
};

// No device: silence.
class SilentAudio final : public AudioDevice {
  public:
    bool Open() override { return false; }
    bool LoadEffect(int, std::span<const std::uint8_t>) override { return false; }
    void PlayEffect(int, int) override {}
    void PlayMusic(const std::string&) override {}
    bool MusicPlaying() override { return false; }
    void HaltMusic() override {}
};

}  // namespace zensora
