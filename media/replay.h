#pragma once
// Answers every read the game makes from a recording, in call order, instead of the
// machine. Play's reads must come in the order recorded; the music's are answered from
// their own list while it lasts and live after that, so that a music folder that differs
// here changes nothing in play.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/result.h"
#include "media/input_recording.h"
#include "media/read_stream.h"

namespace zensora {

// Thrown from a read that the recording does not hold: the game went another way than
// when it was recorded. The run stops there.
struct ReplayDiverged {
    std::string message;  // "FILE:LINE: what the game read instead"
};

class Replay final : public ReadStream {
  public:
    Replay(const Recording& recording, std::string fileName);

    std::int64_t Number(ReadGroup group, ReadKind kind, std::int64_t live) override;
    std::uint16_t Key(ReadGroup group, GameKey key, std::uint16_t live) override;
    Point Pointer(ReadGroup group, Point live) override;
    bool QuitCheck(std::int64_t check, bool live) override;

    // After the run: an error when play's recorded reads were not all answered.
    Result<void> Finish() const;

  private:
    // The next of play's reads, which must be of `kind`; trace-clock reads that the game
    // did not ask for (traced when recorded, not now) are passed over.
    const RecordedRead& NextGameRead(ReadKind kind);
    std::string Where(std::size_t index) const;
    std::int64_t TraceTime(std::int64_t fallback);

    std::vector<RecordedRead> game_;
    std::vector<RecordedRead> music_;
    std::size_t nextGame_ = 0;
    std::size_t nextMusic_ = 0;
    std::optional<std::int64_t> quitCheck_;
    std::string fileName_;
    std::int64_t lastTime_ = 0;
};

}  // namespace zensora
