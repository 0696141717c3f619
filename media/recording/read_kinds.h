#pragma once
// One row for each kind of read a recording holds: the word it is written with, what its
// answer looks like, which answers the machine can give, its name in messages, the answer
// a recording made before the read existed gives, and the first format version with it.
#include <array>
#include <cstdint>
#include <string_view>

#include "media/display_check.h"
#include "media/drawing/screen.h"
#include "media/input/keys.h"
#include "media/recording/read_stream.h"

namespace zensora {

// What follows the verb.
enum class ReadArgs : std::uint8_t {
    Number,       // one number
    KeyAndState,  // a key's name and its state
    Point,        // x and y
};

// A value the recorded machine could have answered.
using ValueCheck = bool (*)(std::int64_t value);

// The clocks count milliseconds from some start; a double still holds every value below this.
inline constexpr std::int64_t kClockLimit = std::int64_t{1} << 53;
inline constexpr std::int64_t kLastSecondOfDay = 86399;

struct ReadKindRow {
    ReadKind kind;
    std::string_view word;
    std::string_view name;  // in messages: "the game read a clock"
    ReadArgs args;
    ValueCheck check;      // of the number, or of a key's state
    std::int64_t neutral;  // nothing pressed, nothing changed
    int firstVersion;
    // Differs from pass to pass of a loop (a clock, the pointer): a run of repeated reads
    // writes it for each read; every other read repeats its answer.
    bool varies;
    // A clock, whose readings never go back; in a run written as the step since the
    // previous reading.
    bool clock;
};

namespace read_checks {
constexpr bool ClockReading(std::int64_t v) {
    return v >= 0 && v < kClockLimit;
}
constexpr bool SecondOfDay(std::int64_t v) {
    return v >= 0 && v <= kLastSecondOfDay;
}
constexpr bool DisplayAnswer(std::int64_t v) {
    return v == kDisplayOurs || v == kDisplayNotOurs || v == kDisplayWindowUnfocused;
}
constexpr bool Boolean(std::int64_t v) {
    return v == 0 || v == 1;
}
// Only the two bits GetAsyncKeyState can give.
constexpr bool KeyState(std::int64_t v) {
    return v >= 0 &&
           (static_cast<std::uint64_t>(v) & ~std::uint64_t{kKeyDownNow | kKeyPressedSince}) == 0;
}
// A printable ASCII character other than the blank.
constexpr bool SeparatorChar(std::int64_t v) {
    return v > ' ' && v < 0x7f;
}
constexpr bool AnyPoint(std::int64_t /*unused*/) {
    return true;
}
}  // namespace read_checks

// Every read kind once, in the order of ReadKind.
inline constexpr std::array kReadKinds{
    ReadKindRow{ReadKind::Clock, "clock", "a clock", ReadArgs::Number, read_checks::ClockReading, 0,
                1, true, true},
    ReadKindRow{ReadKind::TimeOfDay, "time-of-day", "the time of day", ReadArgs::Number,
                read_checks::SecondOfDay, 0, 1, false, false},
    ReadKindRow{ReadKind::TraceClock, "trace-clock", "a trace clock", ReadArgs::Number,
                read_checks::ClockReading, 0, 1, true, true},
    ReadKindRow{ReadKind::DisplayCheck, "display", "the display check", ReadArgs::Number,
                read_checks::DisplayAnswer, kDisplayOurs, 1, false, false},
    ReadKindRow{ReadKind::SoundDevice, "sound-device", "the sound device", ReadArgs::Number,
                read_checks::Boolean, 0, 1, false, false},
    ReadKindRow{ReadKind::MusicPlaying, "music-playing", "whether music plays", ReadArgs::Number,
                read_checks::Boolean, 0, 1, false, false},
    ReadKindRow{ReadKind::Key, "key", "a key", ReadArgs::KeyAndState, read_checks::KeyState, 0, 1,
                false, false},
    ReadKindRow{ReadKind::Pointer, "pointer", "the pointer", ReadArgs::Point, read_checks::AnyPoint,
                0, 1, true, false},
    ReadKindRow{ReadKind::DecimalSeparator, "decimal-separator", "the decimal separator",
                ReadArgs::Number, read_checks::SeparatorChar, '.', 2, false, false},
};

constexpr const ReadKindRow& Row(ReadKind kind) {
    return kReadKinds[static_cast<std::size_t>(kind)];
}

// The pointer is always inside the picture.
constexpr bool InPicture(Point p) {
    return p.x >= 0 && p.x < kScreenWidth && p.y >= 0 && p.y < kScreenHeight;
}

}  // namespace zensora
