/*
 * Loads a recording in one go and sorts its fonts by whether their files open on this machine.
 * ReadRecordingFile stops at the first refusal: a file that does not open, is too large, cannot be
 * read or fails CheckRecording. RecordedFontsHere is a separate step that reports absent fonts as
 * notes, not as an error.
 */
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
    // Capped again, since the file can grow after its size was taken.
    std::optional<std::string> text = ReadAtMost(file.fd.get(), kRecordingSizeLimit);
    if (!text)
        return Error{path + ": cannot read the recording, or " + tooLarge};
    // The first pass: every refusal before anything starts.
    Result<RecordingSummary> summary = CheckRecording(*text, path);
    if (!summary)
        return summary.GetError();
    return RecordingFile{std::move(*text), std::move(summary).Value()};
}

FontsHere RecordedFontsHere(const std::vector<FontFile>& recorded, const std::string& path) {
    FontsHere fonts;
    for (const FontFile& font : recorded) {
        // Whether the file opens is the whole test; family and weight only serve the note.
        if (OpenRegularFile(font.path).state == Opening::Opened) {
            fonts.here.push_back(font);
            continue;
        }
        fonts.notes.push_back(path + ": the recorded font file " + font.path + " (" + font.family +
                              (font.bold ? " bold" : "") + ") is not here; the local one is used");
    }
    return fonts;
}

}  // namespace zensora
