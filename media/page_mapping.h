#pragma once
// Memory that is about to be written whole, mapped in at once.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zensora {

// Maps in the whole pages inside [memory, memory + bytes) with one call, instead of a page
// fault per page as they are first written; on this kind of machine a fault costs more than
// clearing the page. A kernel older than Linux 5.14 refuses, and the faults do it as before.
void MapPagesInAdvance(void* memory, std::size_t bytes);

// `count` black 32-bit pixels; a large picture's memory is mapped in before it is cleared.
std::vector<std::uint32_t> BlackPixels(std::size_t count);

}  // namespace zensora
