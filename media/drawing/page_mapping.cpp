/*
 * Asks the kernel to back memory with pages before it is written, which spares the first writes
 * their page faults. The threaded overload cuts the range into page-aligned shares and passes each
 * to the single-call overload. BlackPixels calls the latter between reserving its vector and
 * clearing it.
 */
#include "media/drawing/page_mapping.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

namespace zensora {

void MapPagesInAdvance(void* memory, std::size_t bytes) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto at = reinterpret_cast<std::uintptr_t>(memory);
    // Start rounds up and end down, leaving out partly covered pages: with 4096-byte pages,
    // address 100 and 10000 bytes give 4096 to 8192.
    const std::uintptr_t begin = (at + page - 1) / page * page;
    const std::uintptr_t end = (at + bytes) / page * page;
    if (end > begin)
        // NOLINTNEXTLINE(performance-no-int-to-ptr): the page-aligned start inside `memory`
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
}

void MapPagesInAdvance(void* memory, std::size_t bytes, int parts) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto at = reinterpret_cast<std::uintptr_t>(memory);
    const std::uintptr_t begin = (at + page - 1) / page * page;
    const std::uintptr_t end = (at + bytes) / page * page;
    if (parts <= 1 || end <= begin)
        return MapPagesInAdvance(memory, bytes);
    const std::uintptr_t first = begin - at;  // offsets from `memory`
    const std::uintptr_t last = end - at;
    // The shares start at page boundaries, so that no page is split between two of them.
    const std::uintptr_t pages = (last - first) / page;
    const auto count = static_cast<std::uintptr_t>(parts);
    // Rounded up so that no page is left over; 5 pages in 4 parts make only three shares, of 2, 2
    // and 1.
    const std::uintptr_t share = (pages + count - 1) / count * page;
    auto* const base = static_cast<std::byte*>(memory);
    std::vector<std::jthread> helpers;
    for (std::uintptr_t from = first + share; from < last; from += share) {
        helpers.emplace_back([part = base + from, size = std::min(share, last - from)] {
            MapPagesInAdvance(part, size);
        });
    }
    // The calling thread takes the first share; destroying the vector then joins the helpers.
    MapPagesInAdvance(base + first, std::min(share, last - first));
}

std::vector<std::uint32_t> BlackPixels(std::size_t count) {
    constexpr std::size_t kMapInAdvanceBytes = 256 * 1024;
    std::vector<std::uint32_t> pixels;
    pixels.reserve(count);
    const std::size_t bytes = count * sizeof(std::uint32_t);
    if (bytes >= kMapInAdvanceBytes)
        MapPagesInAdvance(pixels.data(), bytes);
    // Stays within the reserved capacity, so the zeros land in the memory just mapped.
    pixels.resize(count, 0);
    return pixels;
}

}  // namespace zensora
