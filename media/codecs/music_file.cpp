#include "media/codecs/music_file.h"

#include <SDL_mixer.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <utility>

namespace zensora {

namespace {

bool StartsWith(std::span<const std::uint8_t> head, std::size_t offset, const char* magic) {
    const std::size_t length = std::strlen(magic);
    return head.size() >= offset + length && std::memcmp(head.data() + offset, magic, length) == 0;
}

// The same signatures by which SDL_mixer picks a streaming decoder.
bool IsStreamedFormat(std::span<const std::uint8_t> head) {
    if (StartsWith(head, 0, "RIFF") && StartsWith(head, 8, "WAVE"))
        return true;
    if (StartsWith(head, 0, "FORM"))
        return true;  // AIFF
    if (StartsWith(head, 0, "OggS") || StartsWith(head, 0, "fLaC"))
        return true;
    if (StartsWith(head, 0, "ID3"))
        return true;
    // An MPEG audio layer III frame: sync bits, then layer bits 01.
    return head.size() >= 2 && head[0] == 0xFF && (head[1] & 0xE6) == 0xE2;
}

class UniqueFd {
  public:
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() {
        if (fd_ >= 0)
            close(fd_);
    }
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

  private:
    int fd_;
};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

void MixMusicDeleter::operator()(_Mix_Music* music) const {
    Mix_FreeMusic(music);
}

MusicContent ClassifyMusicFile(std::span<const std::uint8_t> head, std::uint64_t fileSize) {
    if (IsStreamedFormat(head))
        return MusicContent::Streamed;
    return fileSize <= kReadWholeLimit ? MusicContent::ReadWhole : MusicContent::Unplayable;
}

MusicPtr LoadMusicFile(const std::string& path) {
    // Looked at before opening: opening a FIFO waits for a writer, and opening some
    // devices does things.
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return nullptr;
    UniqueFd fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0)
        return nullptr;
    // It may have been replaced between the two looks.
    if (fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return nullptr;

    std::array<std::uint8_t, kMusicHeaderBytes> head{};
    const ssize_t got = pread(fd.get(), head.data(), head.size(), 0);
    if (got <= 0)
        return nullptr;
    const auto content = ClassifyMusicFile(std::span(head.data(), static_cast<std::size_t>(got)),
                                           static_cast<std::uint64_t>(info.st_size));
    if (content == MusicContent::Unplayable)
        return nullptr;

    std::unique_ptr<std::FILE, FileCloser> file(fdopen(fd.get(), "rb"));
    if (!file)
        return nullptr;
    fd.release();
    SDL_RWops* source = SDL_RWFromFP(file.get(), SDL_TRUE);
    if (!source)
        return nullptr;
    file.release();
    return MusicPtr(Mix_LoadMUS_RW(source, 1));
}

}  // namespace zensora
