#pragma once
// The sound device on SDL2_mixer: 44.1 kHz stereo with a short buffer, so that an
// effect starts within a few tens of milliseconds, 100 effect copies mixed with headroom
// after the music, and music files loaded off the game thread.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "media/audio.h"
#include "media/codecs/budgeted_reader.h"
#include "media/codecs/music_file.h"
#include "media/codecs/sdl_handles.h"
#include "media/recording/read_stream.h"
#include "media/sdl/effect_mix.h"
#include "media/sdl/music_loader.h"

namespace zensora {

struct MixerLibrary;

class SdlAudio final : public AudioDevice {
  public:
    SdlAudio() = default;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;
    ~SdlAudio() override;

    // Without a sound device, says once on standard error that sound is off.
    bool Open() override;
    bool LoadEffect(int number, std::span<const std::uint8_t> wav) override;
    void PlayEffect(int channel, int number) override;
    void PlayMusic(const std::string& path) override;
    bool MusicPlaying() override;
    void HaltMusic() override;
    void SetVolumes(int musicPercent, int effectsPercent) override;
    // The levels as set, and whether all sound is off for the session.
    SoundLevels Levels() const { return {musicVolume_, effectsVolume_, muted_}; }
    void SetMuted(bool muted);

  private:
    struct Effect {
        std::vector<std::uint8_t> wav;  // what the chunk was decoded from
        MixChunkPtr chunk;
    };

    bool IsOpen() const { return opened_.value_or(false); }
    bool StartLoadedMusic();
    bool PlayedItsLength() const;
    void StopReading();
    void ApplyVolumes();
    static std::span<const std::int16_t> Samples(const Mix_Chunk& chunk);

    std::optional<bool> opened_;
    const MixerLibrary* mixer_ = nullptr;  // while open
    // Mixes the effects on the audio thread; outlives the device.
    std::unique_ptr<EffectMix> effectMix_;
    int musicVolume_ = 100;  // percent
    int effectsVolume_ = 100;
    bool muted_ = false;
    std::array<Effect, 6> effects_;  // by effect number; slot 0 unused
    std::unique_ptr<MusicLoader> loader_;
    std::uint64_t musicTicket_ = 0;
    bool musicLoading_ = false;
    FileStamp musicFile_;     // what is loading or playing
    CancelFlag musicCancel_;  // stops its reads
    FailedMusicFiles failedMusic_;
    MusicPtr music_;
    // Where the track counts as ended, on the effects' frame clock, when its decoder
    // cannot tell (a MIDI file: its synthesizer plays on while the last notes die away).
    std::optional<std::uint64_t> musicEndFrame_;
};

}  // namespace zensora
