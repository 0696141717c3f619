#pragma once
// Every read the game makes of the machine passes through the platform in call order: the
// clocks, the keys, the pointer, the display check, the sound device and the desktop's quit
// request. A ReadStream attached to the platform sees each one with its live answer: a
// recorder writes it down and passes it on, a replay answers with the recorded one instead.
#include <cstdint>

#include "media/drawing/rect.h"
#include "media/input/keys.h"

namespace zensora {

enum class ReadKind : std::uint8_t {
    Clock,             // TickCount
    TimeOfDay,         // SecondsSinceMidnight, which seeds play and the music
    TraceClock,        // the time written on a trace line
    DisplayCheck,      // TestCooperativeLevel
    SoundDevice,       // whether the sound device opened
    MusicPlaying,      // whether the music track still sounds
    Key,               // GetAsyncKeyState, through ReadStream::Key
    Pointer,           // GetCursorPos, through ReadStream::Pointer
    DecimalSeparator,  // the locale's, for the numbers play shows
};

// Which part of the game made a read. The music's reads are kept apart from play's, so that
// a music folder that differs where a recording is replayed cannot shift play's reads.
enum class ReadGroup : std::uint8_t { Game, Music };

// The sound's levels as the player set them while the game runs.
struct SoundLevels {
    int music = 0;    // 0 to 100
    int effects = 0;  // 0 to 100
    bool muted = false;

    bool operator==(const SoundLevels&) const = default;
};

class ReadStream {
  public:
    virtual ~ReadStream() = default;
    virtual std::int64_t Number(ReadGroup group, ReadKind kind, std::int64_t live) = 0;
    virtual std::uint16_t Key(ReadGroup group, GameKey key, std::uint16_t live) = 0;
    virtual Point Pointer(ReadGroup group, Point live) = 0;
    // The quit request is checked at every input, present and idle call: `check` counts
    // them from 1. True when the program is to close now.
    virtual bool QuitCheck(std::int64_t check, bool live) = 0;
    // A picture was shown (Present, PresentStep), or the game waited without showing one
    // (Idle, ProcessMessages): points where a recorder may hand its lines over.
    virtual void Presented() {}
    virtual void Waited() {}
    // The player changed the sound's levels outside the game's reads (the backend's keys).
    virtual void NoteSoundLevels(const SoundLevels& /*levels*/) {}
};

}  // namespace zensora
