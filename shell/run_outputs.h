#pragma once
// The recording's and the trace's files of one run (the game's --record and --trace, the
// simulator's --trace), judged and opened before anything starts, and written through to
// the kernel line by line, so that they hold everything up to a crash or a kill.
#include <functional>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "fileio/fd_writer.h"
#include "fileio/output_file.h"
#include "media/recording/line_output.h"

namespace zensora {

// The exit status of a run that went well but could not write its recording or its trace
// whole; given instead of 0.
inline constexpr int kOutputFailedStatus = 5;

// Told once, when a write first fails; the run plays on without the file.
using WriteFailureReport = std::function<void(const Error&)>;

// One file the run writes lines into. A failed write is reported once; nothing more is
// written after it, so that the file never has a gap.
class OutputLines final : public LineOutput {
  public:
    OutputLines(std::string label, FdWriter writer, WriteFailureReport onFailure);
    OutputLines(const OutputLines&) = delete;
    OutputLines& operator=(const OutputLines&) = delete;

    void Write(std::string_view lines) override;
    // The same file as a stream: each flush is one Write (the platform flushes each trace
    // line).
    std::ostream& Stream() { return stream_; }
    // Synced to the disk once; false when a write failed, now or before.
    bool Finish();
    bool Failed() const { return failed_; }
    const FdWriter& Writer() const { return writer_; }

  private:
    class FlushingBuffer final : public std::streambuf {
      public:
        explicit FlushingBuffer(OutputLines& owner) : owner_(owner) {}

      protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* text, std::streamsize count) override;
        int sync() override;

      private:
        OutputLines& owner_;
        std::string pending_;
    };

    void Fail(const Error& error);

    std::string label_;  // "the trace traces.jsonl", for the message
    FdWriter writer_;
    WriteFailureReport onFailure_;
    bool failed_ = false;
    FlushingBuffer buffer_{*this};
    std::ostream stream_{&buffer_};
};

// Whether a first line begins a recording, or a trace line, of ours: an earlier output
// that may be replaced.
bool BeginsRecording(std::string_view firstLine);
bool BeginsTrace(std::string_view firstLine);

// The files a run names: where it writes (empty: not wanted; "-": standard output), and
// what it reads meanwhile, which no output may be.
struct RunOutputNames {
    std::string recordPath;
    std::string tracePath;
    std::vector<NamedFile> inputs;
};

struct RunOutputs {
    std::unique_ptr<OutputLines> recording;
    std::unique_ptr<OutputLines> trace;
};

// Both files opened, or the one line that says why the run must not start.
Result<RunOutputs> OpenRunOutputs(const RunOutputNames& names, const WriteFailureReport& onFailure);

// Syncs both files and gives the run's exit status: `status`, or kOutputFailedStatus for a
// run that ended well without writing its files whole.
int FinishRunOutputs(RunOutputs& outputs, int status);

}  // namespace zensora
