#pragma once
// Opens a file named on the command line for a program's output (a recording, a trace)
// without ever destroying a file of the user's: an existing file is replaced only when it
// is empty or an earlier output of the same kind, as its first line shows. A symbolic link,
// anything but a regular file (never opened, so a FIFO cannot block) and a file that is
// not ours are refused. Uses only POSIX.
#include <sys/types.h>

#include <span>
#include <string>
#include <string_view>

#include "base/result.h"
#include "fileio/regular_file.h"

namespace zensora {

// "-" names standard output.
inline constexpr std::string_view kStandardOutputName = "-";

// What an output of one kind looks like, to tell an earlier one of ours from a user's file.
struct OutputKind {
    std::string_view name;  // "recording", "trace": for the messages
    // Whether `firstLine` (without its newline; maybe cut short) begins an output of this kind.
    bool (*ours)(std::string_view firstLine) = nullptr;
};

// The file at `path` (made when missing), emptied and open for writing, or why it is refused.
Result<UniqueFd> OpenOutputFile(const std::string& path, const OutputKind& kind);
// The same judgement without touching anything, so that every output of a run is judged
// before the first one is emptied.
Result<void> JudgeOutputFile(const std::string& path, const OutputKind& kind);

// Which file a name means, to tell two names of one file: the device and inode of a file
// that exists, else the path made absolute with its links resolved.
struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    std::string path;

    bool operator==(const FileIdentity&) const = default;
};
FileIdentity IdentityOf(const std::string& path);

// A file a run names on its command line, read or written.
struct NamedFile {
    std::string option;  // "--trace"
    std::string path;
};

// An error naming the first two of `files` that are one file.
Result<void> CheckDistinct(std::span<const NamedFile> files);

}  // namespace zensora
