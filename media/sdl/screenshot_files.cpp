/*
 * Finds the player's pictures folder, names a picture by its time and creates the file for it.
 * PicturesFolder runs the search: home folder, config folder, the text of user-dirs.dirs, then
 * PicturesFolderOf, which has ValueOf undo the quoting and Expanded put in the home folder. When
 * the search yields no usable setting, the answer is Pictures below home. WriteScreenshot does no
 * searching: it takes its folder from the caller and tries the names of ScreenshotName with rising
 * attempt numbers until one is free.
 */
#include "media/sdl/screenshot_files.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

#include "media/codecs/png_writing.h"

namespace zensora {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPicturesKey = "XDG_PICTURES_DIR";
// Neither spelling is a prefix of the other, so at most one matches a value and their order here
// does not matter.
constexpr std::string_view kHomeVariables[] = {"${HOME}", "$HOME"};
// A player taking more pictures within one second than this gets told.
constexpr int kNameAttempts = 100;
// user-dirs.dirs is a few lines; a larger file is not one.
constexpr std::size_t kUserDirsLimit = 64 * 1024;
constexpr mode_t kFileMode = 0666;  // less the umask

std::string_view TrimLeft(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    return text;
}

// A shell word as user-dirs.dirs writes it: "…" with backslash escapes, or bare.
std::optional<std::string> ValueOf(std::string_view text) {
    std::string value;
    if (text.empty() || text.front() != '"') {
        // A bare word ends at the first blank, tab or #. When there is none, end is npos and
        // substr takes the whole rest.
        const std::size_t end = text.find_first_of(" \t#");
        return std::string(text.substr(0, end));
    }
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] == '"')
            return value;
        // The character after a backslash is added as it stands, so an escaped quote becomes part
        // of the value instead of ending it.
        if (text[i] == '\\' && i + 1 < text.size())
            ++i;
        value += text[i];
    }
    return std::nullopt;  // no closing quote
}

std::optional<fs::path> Expanded(const std::string& value, const fs::path& home) {
    for (const std::string_view variable : kHomeVariables) {
        if (value.compare(0, variable.size(), variable) != 0)
            continue;
        // With home /home/u, "$HOME/Bilder" leaves "/Bilder" here. The slash must go before
        // joining, since joining a path with an absolute one drops the left side: the result is
        // /home/u/Bilder. "$HOME" and "$HOME/" both give home itself.
        const std::string rest = value.substr(variable.size());
        if (!rest.empty() && rest.front() != '/')
            return std::nullopt;  // $HOMEWORK: another variable
        return rest.size() <= 1 ? home : home / rest.substr(1);
    }
    if (value.empty() || value.front() != '/')
        return std::nullopt;
    return fs::path(value);
}

std::optional<std::string> ReadSmallFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    // Asks for one byte more than the limit, so that a file that is too large can be told from one
    // of exactly the limit.
    std::string text(kUserDirsLimit + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer makes read() set the stream's fail state, which is the normal
    // case here; gcount still tells how many bytes arrived.
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kUserDirsLimit)
        return std::nullopt;
    return text;
}

fs::path ConfigFolder(const fs::path& home) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative or empty XDG_CONFIG_HOME counts as unset.
    if (config != nullptr && config[0] == '/')
        return config;
    return home / ".config";
}

std::string ErrnoText(int error) {
    // Returns a string of its own, unlike strerror, whose text another call may overwrite.
    return std::system_category().message(error);
}

}  // namespace

std::optional<fs::path> PicturesFolderOf(std::string_view userDirs, const fs::path& home) {
    std::optional<fs::path> folder;
    while (!userDirs.empty()) {
        const std::size_t end = userDirs.find('\n');
        std::string_view line = TrimLeft(userDirs.substr(0, end));
        // The last line may lack its newline. Then end is npos and end + 1 would wrap to 0,
        // removing nothing and looping for ever, so the rest is dropped whole.
        userDirs.remove_prefix(end == std::string_view::npos ? userDirs.size() : end + 1);
        if (line.compare(0, kPicturesKey.size(), kPicturesKey) != 0)
            continue;
        line = TrimLeft(line.substr(kPicturesKey.size()));
        // Requiring the equals sign here also turns away longer names that merely begin with the
        // key.
        if (line.empty() || line.front() != '=')
            continue;
        line = TrimLeft(line.substr(1));
        // A carriage return from a CRLF file would otherwise become part of a bare value.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (const std::optional<std::string> value = ValueOf(line)) {
            // Only a usable value replaces the folder, so a later broken setting leaves an earlier
            // good one in force.
            if (std::optional<fs::path> expanded = Expanded(*value, home))
                folder = std::move(expanded);
        }
    }
    return folder;
}

fs::path HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0')
        return home;
    // getpwuid_r puts the entry's strings into this buffer, so pw_dir is valid only while it
    // lives; the returned path takes its own copy.
    std::array<char, 4096> buffer{};
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr)
        return found->pw_dir;
    return "/";
}

fs::path PicturesFolder() {
    const fs::path home = HomeFolder();
    if (const std::optional<std::string> userDirs =
            ReadSmallFile(ConfigFolder(home) / "user-dirs.dirs")) {
        if (std::optional<fs::path> folder = PicturesFolderOf(*userDirs, home))
            return *folder;
    }
    return home / "Pictures";
}

std::string ScreenshotName(const std::tm& local, int attempt) {
    std::array<char, 32> stamp{};
    // The stamp has 19 characters for a four-digit year. With "-100.png", the longest ending
    // WriteScreenshot asks for, the name has 27, which fits the 48 below.
    std::strftime(stamp.data(), stamp.size(), "%Y-%m-%d_%H.%M.%S", &local);
    std::array<char, 48> name{};
    if (attempt > 1) {
        std::snprintf(name.data(), name.size(), "%s-%d.png", stamp.data(), attempt);
    } else {
        std::snprintf(name.data(), name.size(), "%s.png", stamp.data());
    }
    return name.data();
}

Result<fs::path> WriteScreenshot(const Surface& picture, const fs::path& folder,
                                 const std::tm& local) {
    std::error_code error;
    // A folder that is already there is no error; missing parents are made too.
    fs::create_directories(folder, error);
    if (error)
        return Error{"cannot make " + folder.string() + ": " + error.message()};
    for (int attempt = 1; attempt <= kNameAttempts; ++attempt) {
        const fs::path path = folder / ScreenshotName(local, attempt);
        const int fd =
            open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, kFileMode);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return Error{"cannot create " + path.string() + ": " + ErrnoText(errno)};
        // From here the FILE owns the descriptor and fclose closes both. If fdopen fails there is
        // no FILE and the deleter does not run, so the descriptor is closed by hand below.
        const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(fdopen(fd, "wb"), std::fclose);
        if (!file) {
            close(fd);
            unlink(path.c_str());
            return Error{"cannot write " + path.string()};
        }
        Result<void> written = WritePng(picture, file.get(), path.string());
        if (!written) {
            // Removes the incomplete picture, which also frees its name.
            unlink(path.c_str());
            return written.GetError();
        }
        return path;
    }
    return Error{"too many pictures named " + ScreenshotName(local, 1) + " in " + folder.string()};
}

std::string ShownPath(const fs::path& path, const fs::path& home) {
    std::string text = path.string();
    const std::string prefix = home.string();
    // The character after the prefix must be a slash or the end: with home /home/u, /home/u2/a.png
    // stays as it is, while /home/u/a.png becomes ~/a.png. A home of "/" would match every
    // absolute path, so it shortens nothing.
    if (prefix.empty() || prefix == "/" || text.compare(0, prefix.size(), prefix) != 0 ||
        (text.size() > prefix.size() && text[prefix.size()] != '/'))
        return text;
    std::string shown = "~";
    shown.append(text, prefix.size());
    return shown;
}

}  // namespace zensora
