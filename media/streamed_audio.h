#pragma once
// The sound device as the game sees it while a read stream is attached: its two answers
// (whether the device opened, whether the music still sounds) are reads of the machine and
// pass through the read path; every other call goes straight to the device.
#include <cstdint>
#include <span>
#include <string>

#include "media/audio.h"
#include "media/recording/read_stream.h"

namespace zensora {

// A read of one number of the machine: the live answer goes in, the answer the game is to
// see comes out (recorded, or replayed instead).
class NumberReads {
  public:
    virtual std::int64_t ReadNumber(ReadKind kind, std::int64_t live) = 0;

  protected:
    ~NumberReads() = default;
};

class StreamedAudio final : public AudioDevice {
  public:
    // Both must outlive the decorator.
    StreamedAudio(AudioDevice& device, NumberReads& reads) : device_(device), reads_(reads) {}

    bool Open() override;
    bool LoadEffect(int number, std::span<const std::uint8_t> wav) override;
    void PlayEffect(int channel, int number) override;
    void PlayMusic(const std::string& path) override;
    bool MusicPlaying() override;
    void HaltMusic() override;
    void SetVolumes(int musicPercent, int effectsPercent) override;

  private:
    AudioDevice& device_;
    NumberReads& reads_;
};

}  // namespace zensora
