/*
 * Wraps a sound device, passing its two yes-or-no answers through the number reads as integers,
 * where anything but 0 means true.
 */
#include "media/streamed_audio.h"

namespace zensora {

bool StreamedAudio::Open() {
    // The argument is evaluated first, so the real device is opened even when the answer returned
    // is not its own.
    return reads_.ReadNumber(ReadKind::SoundDevice, device_.Open()) != 0;
}

bool StreamedAudio::LoadEffect(int number, std::span<const std::uint8_t> wav) {
    return device_.LoadEffect(number, wav);
}

void StreamedAudio::PlayEffect(int channel, int number) {
    device_.PlayEffect(channel, number);
}

void StreamedAudio::PlayMusic(const std::string& path) {
    device_.PlayMusic(path);
}

bool StreamedAudio::MusicPlaying() {
    return reads_.ReadNumber(ReadKind::MusicPlaying, device_.MusicPlaying()) != 0;
}

void StreamedAudio::HaltMusic() {
    device_.HaltMusic();
}

void StreamedAudio::SetVolumes(int musicPercent, int effectsPercent) {
    device_.SetVolumes(musicPercent, effectsPercent);
}

}  // namespace zensora
