/*
 * Reads a whole input file into memory under a size limit, loads a recording on top of that, and
 * sorts recorded fonts into those that open here and those that do not. LoadRecording passes the
 * text through ReadInputFile and then CheckRecording; the first error ends it. Nothing is kept
 * between calls.
 */
#include "shell/input_file.h"

#include <optional>
#include <utility>

#include "fileio/regular_file.h"

namespace zensora {

Result<std::string> ReadInputFile(const std::string& path, std::size_t limit,
                                  const std::string& what, const std::string& cannotOpen) {
    const OpenedFile file = OpenRegularFile(path);
    if (file.state != Opening::Opened)
        return Error{cannotOpen};
    const std::string tooLarge =
        "larger than " + std::to_string(limit >> 20) + " MiB, too large for a " + what;
    if (static_cast<std::size_t>(file.info.st_size) > limit)
        return Error{path + ": " + tooLarge};
    // The size was taken before the read, so a file that grows meanwhile is held to `limit` here
    // too; no text can mean either cause, hence the two-part message.
    std::optional<std::string> text = ReadAtMost(file.fd.get(), limit);
    if (!text)
        return Error{path + ": cannot read the " + what + ", or " + tooLarge};
    return std::move(*text);
}

Result<LoadedRecording> LoadRecording(const std::string& path) {
    Result<std::string> text =
        ReadInputFile(path, kRecordingSizeLimit, "recording", path + ": cannot read the recording");
    if (!text)
        return text.GetError();
    Result<RecordingSummary> summary = CheckRecording(text.Value(), path);
    if (!summary)
        return summary.GetError();
    return LoadedRecording{std::move(text).Value(), std::move(summary).Value()};
}

std::vector<FontFile> FontFilesHere(const std::vector<FontFile>& recorded,
                                    std::vector<FontFile>& missing) {
    std::vector<FontFile> here;
    for (const FontFile& font : recorded) {
        if (OpenRegularFile(font.path).state == Opening::Opened) {
            here.push_back(font);
        } else {
            missing.push_back(font);
        }
    }
    return here;
}

}  // namespace zensora
