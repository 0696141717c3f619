/*
 * Gets memory mapped before it is filled.
 */
#include "media/page_mapping.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace zensora {

void MapPagesInAdvance(void* memory, std::size_t bytes) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto at = reinterpret_cast<std::uintptr_t>(memory);
    // Rounds inwards, so no page partly outside the block is touched: with 4096-byte pages, 10000
    // bytes at 5000 give 8192 to 12288.
    const std::uintptr_t begin = (at + page - 1) / page * page;
    const std::uintptr_t end = (at + bytes) / page * page;
    if (end > begin)
        // NOLINTNEXTLINE(performance-no-int-to-ptr): the page-aligned start inside `memory`
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
}

std::vector<std::uint32_t> BlackPixels(std::size_t count) {
    constexpr std::size_t kMapInAdvanceBytes = 256 * 1024;
    std::vector<std::uint32_t> pixels;
    // Reserving allocates without writing, so the mapping comes before resize's zeros, which then
    // fit without moving the block.
    pixels.reserve(count);
    const std::size_t bytes = count * sizeof(std::uint32_t);
    if (bytes >= kMapInAdvanceBytes)
        MapPagesInAdvance(pixels.data(), bytes);
    pixels.resize(count, 0);
    return pixels;
}

}  // namespace zensora
