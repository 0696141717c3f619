#pragma once
// Answers every read the game makes from a recording, in call order, instead of the
// machine. Play's reads must come in the order recorded; the music's are answered from
// their own list while it lasts and live after that, so that a music folder that differs
// here changes nothing in play. The recording's text is walked as the game reads, runs
// kept as runs, so a replay holds little more than the text.
#include <cstdint>
#include <optional>
#include <string>

#include "base/result.h"
#include "media/recording/input_recording.h"
#include "media/recording/read_stream.h"

namespace zensora {

// Thrown from a read that the recording does not hold: the game went another way than
// when it was recorded. The run stops there.
struct ReplayDiverged {
    std::string message;  // "FILE:LINE: what the game read instead"
};

// Thrown from a read past the last complete read of a recording whose session stopped
// without finishing (killed, crashed, stopped at the size cap).
struct ReplayEnded {
    std::string message;  // "FILE:LINE: the session stopped here without finishing"
};

// Hears what a recording says besides the answers.
class ReplayObserver {
  public:
    virtual ~ReplayObserver() = default;
    // The player changed the sound's levels with the window's keys at `time`.
    virtual void SoundLevelsChanged(std::int64_t time, const SoundLevels& levels) = 0;
};

class Replay final : public ReadStream {
  public:
    // `text` as CheckRecording found it, with what it found.
    Replay(std::string text, const RecordingSummary& summary, std::string fileName);
    Replay(const Replay&) = delete;
    Replay& operator=(const Replay&) = delete;

    std::int64_t Number(ReadGroup group, ReadKind kind, std::int64_t live) override;
    std::uint16_t Key(ReadGroup group, GameKey key, std::uint16_t live) override;
    Point Pointer(ReadGroup group, Point live) override;
    bool QuitCheck(std::int64_t check, bool live) override;

    // Must outlive the replay's use; none: sound levels pass unheard.
    void SetObserver(ReplayObserver* observer) { observer_ = observer; }
    // The time on the line of play's latest read answered, in milliseconds since the
    // recorded program started: when it happened.
    std::int64_t LineTime() const { return lastTime_; }
    // The time on the recording's last line: how long the recorded session ran.
    std::int64_t Length() const { return summary_.lastTime; }

    // After the run: an error when play's recorded reads were not all answered.
    Result<void> Finish();
    // For a recording of a session that stopped without finishing: the line that says so.
    std::optional<std::string> Unfinished() const;

  private:
    struct Peeked {
        RecordedRead read;
        std::int64_t time = 0;
        int line = 0;
    };

    // Play's next read, or none past its last one.
    const Peeked* PeekGame();
    // The next of play's reads, which must be of `kind`; trace-clock reads that the game
    // did not ask for (traced when recorded, not now) are passed over.
    const Peeked& NextGameRead(ReadKind kind);
    [[noreturn]] void ThrowPastTheEnd(ReadKind kind) const;
    std::int64_t TraceTime(std::int64_t fallback);
    std::int64_t MusicNumber(ReadKind kind, std::int64_t live);
    const RecordedRead* PeekMusic();

    std::string text_;
    std::string fileName_;
    RecordingSummary summary_;
    RecordingCursor game_;
    RecordingCursor music_;
    std::optional<Peeked> nextGame_;
    std::optional<RecordedRead> nextMusic_;
    bool gameDone_ = false;
    bool musicDone_ = false;
    bool answered_ = false;
    std::int64_t lastTime_ = 0;
    ReplayObserver* observer_ = nullptr;
};

}  // namespace zensora
