/*
 * Opens the files a run writes its recording and trace into, passes lines on to them, and folds a
 * write failure into the exit status. OpenRunOutputs checks names and files first, then creates
 * the OutputLines. Text arrives through Write directly, or through the stream, whose buffer
 * collects it and hands it to Write on each flush. The first failure sets `failed_`, which stops
 * later writes and makes Finish return false; FinishRunOutputs turns that into a status.
 */
#include "shell/run_outputs.h"

#include <array>
#include <utility>

namespace zensora {
namespace {

// The first line of a recording: "TIME zensora-recording VERSION"
// (media/recording/input_recording.h), TIME in its plain form: 0 in version 1, the milliseconds
// since the program started after.
constexpr std::string_view kRecordingForm = " zensora-recording ";
// A trace line: {"t":MS,"ev":"NAME"...} (TraceEvent::ToJson).
constexpr std::string_view kTraceStart = "{\"t\":";
constexpr std::string_view kTraceEvent = ",\"ev\":\"";

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// An empty path is a success with a null pointer, which FinishRunOutputs skips; an error gets the
// option's name in front.
Result<std::unique_ptr<OutputLines>> Open(std::string_view option, const std::string& path,
                                          const OutputKind& kind,
                                          const WriteFailureReport& onFailure) {
    if (path.empty())
        return std::unique_ptr<OutputLines>();
    Result<UniqueFd> fd = OpenOutputFile(path, kind);
    if (!fd)
        return Error{std::string(option) + " " + fd.GetError().message};
    std::string label = "the " + std::string(kind.name) + " " +
                        (path == kStandardOutputName ? std::string("on standard output") : path);
    return std::make_unique<OutputLines>(std::move(label), FdWriter(std::move(fd).Value()),
                                         onFailure);
}

}  // namespace

OutputLines::OutputLines(std::string label, FdWriter writer, WriteFailureReport onFailure)
    : label_(std::move(label)), writer_(std::move(writer)), onFailure_(std::move(onFailure)) {}

void OutputLines::Write(std::string_view lines) {
    if (failed_)
        return;
    if (const Result<void> written = writer_.Write(lines); !written)
        Fail(written.GetError());
}

bool OutputLines::Finish() {
    // Comes first, since text still in the stream's buffer reaches Write only here, and that write
    // may be the one that sets `failed_`.
    stream_.flush();
    if (failed_)
        return false;
    if (const Result<void> synced = writer_.Finish(); !synced)
        Fail(synced.GetError());
    return !failed_;
}

void OutputLines::Fail(const Error& error) {
    // Set before the report, so that a write made from within it is dropped and cannot report
    // again.
    failed_ = true;
    if (onFailure_)
        onFailure_(Error{"cannot write " + label_ + ": " + error.message});
}

// The buffer has no put area, so single characters come here one by one. An eof argument adds
// nothing, and not_eof turns it into a value that does not signal failure.
OutputLines::FlushingBuffer::int_type OutputLines::FlushingBuffer::overflow(int_type c) {
    if (!traits_type::eq_int_type(c, traits_type::eof()))
        pending_ += traits_type::to_char_type(c);
    return traits_type::not_eof(c);
}

std::streamsize OutputLines::FlushingBuffer::xsputn(const char* text, std::streamsize count) {
    pending_.append(text, static_cast<std::size_t>(count));
    return count;
}

int OutputLines::FlushingBuffer::sync() {
    // A failed write still returns 0 from here: the stream stays usable, and the failure is kept
    // in the owner's `failed_`.
    owner_.Write(pending_);
    pending_.clear();
    return 0;
}

bool BeginsRecording(std::string_view firstLine) {
    std::size_t digits = 0;
    while (digits < firstLine.size() && IsDigit(firstLine[digits])) ++digits;
    // A single digit may be 0, a longer number must not start with it: "0 zensora-recording " and
    // "1500 zensora-recording " pass, "015 zensora-recording " does not.
    const bool plain = digits == 1 || (digits > 1 && firstLine[0] != '0');
    return plain && firstLine.substr(digits).starts_with(kRecordingForm);
}

bool BeginsTrace(std::string_view firstLine) {
    if (!firstLine.starts_with(kTraceStart))
        return false;
    std::string_view rest = firstLine.substr(kTraceStart.size());
    std::size_t digits = 0;
    while (digits < rest.size() && IsDigit(rest[digits])) ++digits;
    return digits > 0 && rest.substr(digits).starts_with(kTraceEvent);
}

Result<RunOutputs> OpenRunOutputs(const RunOutputNames& names,
                                  const WriteFailureReport& onFailure) {
    std::vector<NamedFile> named = names.inputs;
    if (!names.recordPath.empty())
        named.push_back({"--record", names.recordPath});
    if (!names.tracePath.empty())
        named.push_back({"--trace", names.tracePath});
    if (const Result<void> distinct = CheckDistinct(named); !distinct)
        return distinct.GetError();
    // `path` and `opened` refer to `names` and to the local `outputs`, so storing through a const
    // Wanted below still fills `outputs`.
    struct Wanted {
        std::string_view option;
        const std::string& path;
        OutputKind kind;
        std::unique_ptr<OutputLines>& opened;
    };
    RunOutputs outputs;
    const std::array<Wanted, 2> wanted = {{
        {"--record", names.recordPath, {"recording", BeginsRecording}, outputs.recording},
        {"--trace", names.tracePath, {"trace", BeginsTrace}, outputs.trace},
    }};
    // All judged before any is emptied: a refused run changes no file.
    for (const Wanted& output : wanted) {
        if (output.path.empty())
            continue;
        if (const Result<void> judged = JudgeOutputFile(output.path, output.kind); !judged)
            return Error{std::string(output.option) + " " + judged.GetError().message};
    }
    for (const Wanted& output : wanted) {
        // Unwanted outputs need no skipping here, as Open gives null for an empty path.
        Result<std::unique_ptr<OutputLines>> opened =
            Open(output.option, output.path, output.kind, onFailure);
        if (!opened)
            return opened.GetError();
        output.opened = std::move(opened).Value();
    }
    return outputs;
}

int FinishRunOutputs(RunOutputs& outputs, int status) {
    bool whole = true;
    // The trace is finished even when the recording failed, so one failure does not cost the other
    // file its sync.
    for (const std::unique_ptr<OutputLines>* output : {&outputs.recording, &outputs.trace}) {
        if (*output && !(*output)->Finish())
            whole = false;
    }
    // A status of 3 stays 3 whatever the files did; 0 becomes 5 when one of them is not whole.
    return status == 0 && !whole ? kOutputFailedStatus : status;
}

}  // namespace zensora
