#pragma once
// Writes down every read the game makes, with its live answer, as a recording
// (media/recording/input_recording.h), and passes the answer on unchanged. Reads that repeat the
// ones a few reads before (a loop's passes) are written as runs. Lines are handed to the output at
// every shown picture and, while the game waits, at least every 100 ms.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "media/game_settings.h"
#include "media/recording/input_recording.h"
#include "media/recording/line_output.h"
#include "media/recording/read_stream.h"

namespace zensora {

// Milliseconds since the program started, for the lines' times: never an answer to a read.
using LineClock = std::function<std::int64_t()>;

class Recorder final : public ReadStream {
  public:
    // Writes the header at once; `out` must outlive the recorder. Without a clock, times
    // count from now on the monotonic clock. At `byteLimit` the recording stops with a line
    // that says so; the game goes on.
    Recorder(LineOutput& out, const GameSettings& settings, LineClock clock = {},
             std::size_t byteLimit = kRecordingSizeLimit);

    std::int64_t Number(ReadGroup group, ReadKind kind, std::int64_t live) override;
    std::uint16_t Key(ReadGroup group, GameKey key, std::uint16_t live) override;
    Point Pointer(ReadGroup group, Point live) override;
    bool QuitCheck(std::int64_t check, bool live) override;
    void Presented() override;
    void Waited() override;
    void NoteSoundLevels(const SoundLevels& levels) override;

    // Writes the end line and hands everything over.
    void Finish();
    // Whether the size cap stopped the recording.
    bool Stopped() const { return stopped_; }

  private:
    struct Run {
        int period = 0;  // 0: none open
        std::int64_t count = 0;
        std::int64_t time = 0;
        std::string values;
        bool plain = true;  // every clock stepped 0 and the pointer stayed
    };

    void Add(const RecordedRead& read);
    void UpdateMatches(const RecordedRead& read);
    int BestPeriod() const;
    void AddToRun(const RecordedRead& read);
    void CloseRun();
    void AddLine(std::string_view line);
    // `last`: the end line, which may use the room kept for it.
    void HandOver(bool closeRun, bool last = false);
    std::int64_t Now();
    std::int64_t& LastClock(const RecordedRead& read);

    LineOutput& out_;
    LineClock clock_;
    std::size_t byteLimit_;
    std::size_t written_ = 0;
    bool stopped_ = false;
    bool quitWritten_ = false;
    std::string lines_;  // complete lines not yet handed over
    std::int64_t lastTime_ = 0;
    std::int64_t lastHandOver_ = 0;
    // The latest reads, and for each distance how many reads in a row were like the one
    // that far before them.
    std::array<std::uint32_t, 2 * kMaxRunPeriod> tags_{};
    std::array<std::int64_t, 2 * kMaxRunPeriod> answers_{};
    std::array<int, kMaxRunPeriod + 1> matches_{};
    std::int64_t reads_ = 0;
    std::array<std::array<std::int64_t, kReadKinds.size()>, 2> lastClock_{};
    std::array<Point, 2> lastPoint_{};
    Run run_;
    int lastRunPeriod_ = 0;  // of the latest line, when it is a run's
};

}  // namespace zensora
