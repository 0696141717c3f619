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
// How many bytes a reader may read in all. Shared with whoever opened the reader, who may
// raise it: a decoder may close the reader at any time (some read a file whole at once),
// so the reader itself is never touched again after it is handed over.
using ReadBudget = std::shared_ptr<std::atomic<std::uint64_t>>;

// A reader of the first `size` bytes of the regular file `fd` (what lies beyond reads as
// the end of the file) that reads at most `budget` bytes in all; closing it closes the
// file. Null when SDL cannot make one.
SDL_RWops* OpenBudgetedReader(UniqueFd fd, std::uint64_t size, ReadBudget budget,
                              CancelFlag cancel);
// How many bytes the reader has read so far.
std::uint64_t BytesRead(SDL_RWops* reader);

}  // namespace zensora
