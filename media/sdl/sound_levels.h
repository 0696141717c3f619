#pragma once
// The sound's levels as the player sets them with the backend's keys, and how a level is
// heard. A level is 0 to 100; each step of 10 is the same change in loudness, 4 dB, from
// 100 (as recorded) down to 10 (36 dB below); 0 is silent.
#include <string>

#include "media/recording/read_stream.h"
#include "media/sdl/backend_keys.h"

namespace zensora {

// How much quieter each step of 10 is.
inline constexpr double kDecibelsPerStep = 4.0;
inline constexpr int kLevelStep = 10;

// The factor a level multiplies the samples by: 0 for 0, 1 for 100 and above.
float GainOfLevel(int level);

// The levels after a level key or M: a step of 10 within 0 to 100 (a level key also turns
// the sound back on), or muted and unmuted. The others leave them as they are.
SoundLevels AfterKey(const SoundLevels& levels, BackendKey key);

// What the box says after the key: "Musik 70 %", "Effekte 40 %", "Ton aus", "Ton an".
std::string LevelNotice(const SoundLevels& levels, BackendKey key);

}  // namespace zensora
