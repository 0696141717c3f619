#pragma once
// A recording of one run of the game: the settings it started with and every read it made,
// in call order, in the script form ("TIME VERB ARGS", '#' comments). The first line names
// the form and its version, the last one is "end":
//
//     0 zensora-recording 1
//     0 setting music-folder /home/anna/Musik
//     0 setting music-volume 100
//     0 setting effects-volume 100
//     0 setting fullscreen 0
//     0 clock 81234567
//     0 key esc 0
//     16 pointer 320 240
//     16 music music-playing 1
//     ...
//     5230 quit-check 91234
//     5230 end
//
// TIME is milliseconds since the first clock reading and never goes back. A read the music
// made has the word "music" before its verb. `quit-check N`: the desktop's quit request was
// seen at the N-th check.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "media/game_settings.h"
#include "media/keys.h"
#include "media/read_stream.h"
#include "media/rect.h"

namespace zensora {

inline constexpr int kRecordingVersion = 1;
// Hours of play take a few MiB; a larger file is refused unread.
inline constexpr std::size_t kRecordingSizeLimit = std::size_t{64} << 20;

struct RecordedRead {
    std::int64_t time = 0;
    ReadGroup group = ReadGroup::Game;
    ReadKind kind = ReadKind::Clock;
    std::int64_t value = 0;         // the answer of a number read, or a key's state
    GameKey key = GameKey::Escape;  // of a key read
    Point point;                    // of a pointer read
    int line = 0;                   // in the file, for messages

    bool operator==(const RecordedRead&) const = default;
};

struct Recording {
    GameSettings settings;
    std::vector<RecordedRead> reads;
    std::optional<std::int64_t> quitCheck;  // the check that saw the quit request
};

// The whole recording, or why it is none: the message names the file, and the line where
// there is one.
Result<Recording> ParseRecording(std::string_view text, std::string_view fileName);

// The lines a recording is written as, each with its newline.
std::string RecordingHeader(const GameSettings& settings);
// Appends one read's line, newline included.
void AppendRecordedLine(std::string& out, const RecordedRead& read);
std::string QuitCheckLine(std::int64_t time, std::int64_t check);
std::string EndLine(std::int64_t time);

}  // namespace zensora
