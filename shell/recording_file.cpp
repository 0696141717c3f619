#include "shell/recording_file.h"

#include <optional>
#include <utility>

#include "fileio/regular_file.h"

namespace zensora {

Result<RecordingFile> ReadRecordingFile(const std::string& path) {
    const OpenedFile file = OpenRegularFile(path);
    if (file.state != Opening::Opened)
        return Error{path + ": cannot read the recording"};
    const std::string tooLarge = "larger than " + std::to_string(kRecordingSizeLimit >> 20) +
                                 " MiB, too large for a recording";
    if (static_cast<std::size_t>(file.info.st_size) > kRecordingSizeLimit)
        return Error{path + ": " + tooLarge};
    std::optional<std::string> text = ReadAtMost(file.fd.get(), kRecordingSizeLimit);
    if (!text)
        return Error{path + ": cannot read the recording, or " + tooLarge};
    // The first pass: every refusal before anything starts.
    Result<RecordingSummary> summary = CheckRecording(*text, path);
    if (!summary)
        return summary.GetError();
    return RecordingFile{std::move(*text), std::move(summary).Value()};
}

}  // namespace zensora
