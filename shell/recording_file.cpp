#include "shell/recording_file.h"

#include <optional>

#include "fileio/regular_file.h"

namespace zensora {

Result<Recording> ReadRecordingFile(const std::string& path) {
    const OpenedFile file = OpenRegularFile(path);
    if (file.state != Opening::Opened)
        return Error{path + ": cannot read the recording"};
    if (static_cast<std::size_t>(file.info.st_size) > kRecordingSizeLimit)
        return Error{path + ": larger than 64 MiB, too large for a recording"};
    const std::optional<std::string> text = ReadAtMost(file.fd.get(), kRecordingSizeLimit);
    if (!text)
        return Error{path + ": cannot read the recording, or larger than 64 MiB"};
    return ParseRecording(*text, path);
}

}  // namespace zensora
