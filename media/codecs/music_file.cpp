#include "media/codecs/music_file.h"

#include <SDL_mixer.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <utility>

#include "fileio/regular_file.h"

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
    OpenedFile opened = OpenRegularFile(path);
    if (opened.state != Opening::Opened)
        return nullptr;
    UniqueFd& fd = opened.fd;
    const struct stat& info = opened.info;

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
