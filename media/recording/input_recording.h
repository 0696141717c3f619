#pragma once
// A recording of one run of the game: the settings it started with and every read it made,
// in call order, in the script form ("TIME VERB ARGS", '#' comments). TIME is milliseconds
// since the program started and never goes back. The first line names the form and its
// version, the last one says how the session ended:
//
//     0 zensora-recording 2
//     0 setting music-folder /home/anna/Musik
//     0 setting music-volume 100
//     0 setting effects-volume 100
//     0 setting fullscreen 0
//     0 font Arial 1 /usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf
//     212 time-of-day 43210
//     212 display 0
//     212 pointer 320 240
//     212 key down 0
//     ...
//     230 again 6 x36
//     330 more 612
//     5230 clock 81234567
//     5230 again 7 x14 +16 +0 320,240 +17 +0 322,241
//     5410 music music-playing 1
//     5600 sound-levels 80 100 0
//     9230 quit-check 91234
//     9230 end
//
// A read the music made has the word "music" before its verb (its reads are answered apart
// from play's). `again P xN [VALUES]`: each of the next N reads is like the read P before
// it; a read that varies (a clock, the pointer) has its value in VALUES, in order: a clock
// as "+STEP" since the previous reading of that clock, the pointer as "X,Y" or "." where it
// stayed since the previous pointer read. Without VALUES every clock stepped 0 and the
// pointer stayed.
// `more N [VALUES]` right after a run's line: N more reads of that run.
// `font FAMILY BOLD FILE`: the file the texts in that font were drawn from.
// `quit-check N`: the desktop's quit request was seen at the N-th check. `sound-levels`:
// the player changed the sound's levels with the window's own keys. The last line is
// `end`, or, for a session that stopped without finishing, `signal NAME` (written by the
// crash handler, after a lone line break when a line was cut) or `stopped size-limit`.
// Version 1 had no runs, no sound levels, no ends but `end`, no decimal separator, and its
// times counted from the first clock reading.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "media/drawing/rect.h"
#include "media/game_settings.h"
#include "media/input/keys.h"
#include "media/recording/read_kinds.h"
#include "media/recording/read_stream.h"

namespace zensora {

inline constexpr int kRecordingVersion = 2;
// A file larger than this is refused unread: hours of play take a few MiB.
inline constexpr std::size_t kRecordingSizeLimit = std::size_t{64} << 20;
// No line the recorder writes passes this: the longest is a folder's or font file's path of
// 4096 bytes, each written as \xHH.
inline constexpr std::size_t kRecordingLineLimit = 20 * 1024;
// How far back a run's reads may repeat: a play frame's reads, a message's four keys.
inline constexpr int kMaxRunPeriod = 64;

struct RecordedRead {
    ReadGroup group = ReadGroup::Game;
    ReadKind kind = ReadKind::Clock;
    std::int64_t value = 0;         // the answer of a number read, or a key's state
    GameKey key = GameKey::Escape;  // of a key read
    Point point;                    // of a pointer read

    bool operator==(const RecordedRead&) const = default;
};

// How the recording ends.
enum class RecordingEnd : std::uint8_t {
    Finished,    // its `end` line: the game ended by itself
    Unfinished,  // no end line: killed, or the power went
    Signal,      // a crash, named by its signal
    SizeLimit,   // the recorder stopped at its size cap
};

// What the recording says before its first read.
struct RecordingHead {
    int version = kRecordingVersion;
    GameSettings settings;
};

// What the first pass over a whole recording found.
struct RecordingSummary {
    RecordingHead head;
    std::optional<std::int64_t> quitCheck;  // the check that saw the quit request
    RecordingEnd end = RecordingEnd::Finished;
    std::string signal;    // of a Signal end
    int lastReadLine = 0;  // where the last read is (0: none)
    std::int64_t reads = 0;
    std::int64_t lastTime = 0;  // on the recording's last line: how long the session ran
};

// Walks a recording's reads in call order, checking every line and value on the way, with
// runs kept as runs. It reads the text in place: the text must outlive it.
class RecordingCursor {
  public:
    enum class Step : std::uint8_t { Read, SoundLevels, End, Failed };

    RecordingCursor(std::string_view text, std::string_view fileName);

    // On to the next read or sound-levels line; End once the recording's last line is
    // passed, Failed when a line is wrong (Error then says where and why).
    Step Next();

    const RecordedRead& Read() const { return read_; }
    const SoundLevels& Levels() const { return levels_; }
    std::int64_t Time() const { return time_; }  // of the line just read
    int Line() const { return line_; }
    int LastReadLine() const { return lastReadLine_; }
    std::int64_t Reads() const { return reads_; }
    const std::string& Error() const { return error_; }
    const RecordingHead& Head() const { return head_; }
    std::optional<std::int64_t> QuitCheck() const { return quitCheck_; }
    RecordingEnd End() const { return end_; }
    const std::string& Signal() const { return signal_; }

  private:
    Step ParseLine(const std::vector<std::string_view>& words);
    Step ParseHeadLine(const std::vector<std::string_view>& words);
    Step ParseVerb(std::string_view verb, std::vector<std::string_view> args);
    Step ParseEnd(std::string_view verb, const std::vector<std::string_view>& args);
    Step ParseRun(const std::vector<std::string_view>& args);
    Step ParseMore(const std::vector<std::string_view>& args, int runBefore);
    Step StartRun(int period, std::int64_t count, const std::vector<std::string_view>& args,
                  std::size_t valuesFrom);
    Step ParseRead(ReadGroup group, std::string_view verb,
                   const std::vector<std::string_view>& args);
    std::string ParseReadArguments(const std::vector<std::string_view>& args, RecordedRead& read);
    Step NextRunRead();
    std::string CheckClock(RecordedRead& read, std::optional<std::int64_t> step);
    Step Produce(const RecordedRead& read);
    Step Fail(const std::string& why);
    bool CutBeforeSignal() const;
    bool DropCutLine();
    bool RestIsBlank();

    std::string_view rest_;
    std::string fileName_;
    std::string error_;
    RecordingHead head_;
    RecordedRead read_;
    SoundLevels levels_;
    std::optional<std::int64_t> quitCheck_;
    RecordingEnd end_ = RecordingEnd::Unfinished;
    std::string signal_;
    int line_ = 0;
    int lastReadLine_ = 0;
    std::int64_t time_ = 0;
    std::int64_t reads_ = 0;
    bool versionSeen_ = false;
    bool readsSeen_ = false;
    bool ended_ = false;
    bool failed_ = false;
    // The latest reads, for runs, and the latest reading of each clock and of the pointer.
    std::array<RecordedRead, kMaxRunPeriod> window_{};
    std::array<std::array<std::optional<std::int64_t>, kReadKinds.size()>, 2> lastClock_{};
    std::array<Point, 2> lastPoint_{};
    // The run being walked.
    int runPeriod_ = 0;
    int lastRunPeriod_ = 0;  // of the line before, when it was a run's
    std::int64_t runLeft_ = 0;
    std::vector<std::string_view> runValues_;
    std::size_t nextRunValue_ = 0;
};

// The first pass: the whole recording read and checked, or why it is none. The message
// names the file, and the line where there is one.
Result<RecordingSummary> CheckRecording(std::string_view text, std::string_view fileName);

// The head a recorder writes at `time`, each line with its newline.
std::string RecordingHeader(const GameSettings& settings, std::int64_t time);
// Appends a number in its plain form.
void AppendNumber(std::string& out, std::int64_t value);
// Appends one read's line, newline included.
void AppendReadLine(std::string& out, std::int64_t time, const RecordedRead& read);
// Appends a run's line (`period` 0: as the line before, a run too); `values` is empty or
// starts with a blank.
void AppendRunLine(std::string& out, std::int64_t time, int period, std::int64_t count,
                   std::string_view values);
std::string QuitCheckLine(std::int64_t time, std::int64_t check);
std::string SoundLevelsLine(std::int64_t time, const SoundLevels& levels);
std::string EndLine(std::int64_t time);
std::string SizeLimitLine(std::int64_t time);

// The signals whose name a crash line may give.
bool IsCrashSignalName(std::string_view name);

}  // namespace zensora
