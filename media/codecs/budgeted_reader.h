#pragma once
// The only way a decoder reads a music file: an SDL_RWops over the file that the game can
// cancel and that stops after a byte budget. Some decoders never give up on damaged
// files (Ogg's opener rereads a file of zeros again and again, FLAC scans gigabytes of
// them while playing silence): once cancelled or over budget every read and seek fails
// with an error, so they end at their next read.
#include <atomic>
#include <cstdint>
#include <memory>

#include "fileio/regular_file.h"

// SDL's reader handle, named here without its header.
struct SDL_RWops;

namespace zensora {

// Shared between the one who may cancel and the readers it may cancel.
using CancelFlag = std::shared_ptr<std::atomic<bool>>;

// A reader of the regular file `fd` of `size` bytes that reads at most `budget` bytes in
// all; closing it closes the file. Null when SDL cannot make one.
SDL_RWops* OpenBudgetedReader(UniqueFd fd, std::uint64_t size, std::uint64_t budget,
                              CancelFlag cancel);
// Lets a reader made above read `extra` more bytes.
void AddReaderBudget(SDL_RWops* reader, std::uint64_t extra);
// How many bytes the reader has read so far.
std::uint64_t BytesRead(SDL_RWops* reader);

}  // namespace zensora
