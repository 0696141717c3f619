#pragma once
// Writes down every read the game makes, with its live answer, as a recording
// (media/input_recording.h), and passes the answer on unchanged.
#include <cstdint>
#include <string>

#include "base/result.h"
#include "media/game_settings.h"
#include "media/input_recording.h"
#include "media/line_output.h"
#include "media/read_stream.h"

namespace zensora {

class Recorder final : public ReadStream {
  public:
    // Writes the header at once; `out` must outlive the recorder.
    Recorder(LineOutput& out, const GameSettings& settings);

    std::int64_t Number(ReadGroup group, ReadKind kind, std::int64_t live) override;
    std::uint16_t Key(ReadGroup group, GameKey key, std::uint16_t live) override;
    Point Pointer(ReadGroup group, Point live) override;
    bool QuitCheck(std::int64_t check, bool live) override;

    // Writes the end line.
    void Finish();

  private:
    void Write(const RecordedRead& read);

    LineOutput& out_;
    std::string line_;  // kept, so that writing a line allocates nothing
    std::int64_t time_ = 0;
    std::int64_t firstClock_ = 0;
    bool clockSeen_ = false;
    bool quitWritten_ = false;
};

}  // namespace zensora
