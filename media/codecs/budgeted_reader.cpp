/*
 * Gives SDL a set of callbacks that read a file through pread while keeping their own position and
 * a running total. Their state hangs on the reader from its opening until the close callback frees
 * it. The budget and the cancel flag are shared atomics looked at anew on each read and seek, so a
 * change by another holder takes effect at the next call.
 */
#include "media/codecs/budgeted_reader.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace zensora {

namespace {

struct ReaderState {
    UniqueFd fd;
    std::uint64_t size = 0;
    ReadBudget budget;
    CancelFlag cancel;
    // `read` only grows, while `position` moves with seeks: reading the same bytes twice uses up
    // budget twice.
    std::uint64_t read = 0;
    std::int64_t position = 0;

    std::uint64_t Left() const {
        const std::uint64_t allowed = budget->load(std::memory_order_relaxed);
        // Compared first because the numbers are unsigned: a budget of 100 after 120 bytes read
        // must give 0, not wrap to a huge value.
        return allowed > read ? allowed - read : 0;
    }
    bool Stopped() const { return cancel->load(std::memory_order_relaxed) || Left() == 0; }
};

ReaderState& StateOf(SDL_RWops* reader) {
    return *static_cast<ReaderState*>(reader->hidden.unknown.data1);
}

// Decoders tell an error from the end of the file by errno (vorbisfile does): without it
// they would take a failed read for the end and search on forever.
std::size_t RefuseRead() {
    errno = EIO;
    SDL_SetError("music file reading stopped");
    return 0;
}

Sint64 Size(SDL_RWops* reader) {
    return static_cast<Sint64>(StateOf(reader).size);
}

Sint64 Seek(SDL_RWops* reader, Sint64 offset, int whence) {
    ReaderState& state = StateOf(reader);
    if (state.Stopped())
        return SDL_SetError("music file reading stopped");
    Sint64 base = 0;
    if (whence == RW_SEEK_CUR)
        base = state.position;
    else if (whence == RW_SEEK_END)
        base = static_cast<Sint64>(state.size);
    else if (whence != RW_SEEK_SET)
        return SDL_SetError("unknown seek");
    // From a base of 100, an offset of -100 lands on the start and -101 is refused. Seeking past
    // the end is allowed; a read there returns 0.
    if (offset < -base)
        return SDL_SetError("seek before the start");
    state.position = base + offset;
    return state.position;
}

std::size_t Read(SDL_RWops* reader, void* buffer, std::size_t size, std::size_t count) {
    ReaderState& state = StateOf(reader);
    if (size == 0 || count == 0)
        return 0;
    if (state.Stopped())
        return RefuseRead();
    // The reader's size is its end, even where the file goes on.
    const auto position = static_cast<std::uint64_t>(state.position);
    // Also keeps the subtraction below from wrapping after a seek past the end.
    if (position >= state.size)
        return 0;
    const std::uint64_t left = std::min(state.Left(), state.size - position);
    // The result counts whole items: with items of 4 bytes and 250 bytes left, asking for 100
    // items reads up to 250 bytes and returns at most 62.
    const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(size * count, left));
    const ssize_t got = pread(state.fd.get(), buffer, wanted, state.position);
    if (got < 0)
        return RefuseRead();
    state.position += got;
    state.read += static_cast<std::uint64_t>(got);
    return static_cast<std::size_t>(got) / size;
}

std::size_t Write(SDL_RWops*, const void*, std::size_t, std::size_t) {
    SDL_SetError("music files are read only");
    return 0;
}

int Close(SDL_RWops* reader) {
    // Takes the state back before the reader that points to it is freed; its destruction on return
    // closes the file and drops the shared budget and flag.
    const std::unique_ptr<ReaderState> state(&StateOf(reader));
    SDL_FreeRW(reader);
    return 0;
}

}  // namespace

SDL_RWops* OpenBudgetedReader(UniqueFd fd, std::uint64_t size, ReadBudget budget,
                              CancelFlag cancel) {
    SDL_RWops* reader = SDL_AllocRW();
    // `fd` still owns the descriptor here, so returning closes it.
    if (!reader)
        return nullptr;
    auto state = std::make_unique<ReaderState>();
    state->fd = std::move(fd);
    state->size = size;
    state->budget = std::move(budget);
    state->cancel = std::move(cancel);
    reader->type = SDL_RWOPS_UNKNOWN;
    reader->size = Size;
    reader->seek = Seek;
    reader->read = Read;
    reader->write = Write;
    reader->close = Close;
    // From here the reader owns the state, and only its close callback frees it.
    reader->hidden.unknown.data1 = state.release();
    return reader;
}

// Valid only for a reader made above and not yet closed, since the count lives in its state.
std::uint64_t BytesRead(SDL_RWops* reader) {
    return StateOf(reader).read;
}

}  // namespace zensora
