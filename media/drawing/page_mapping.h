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

// The same in `parts` pieces at once, all but the first on threads of their own: a large
// memory new to the process (a window's) is mapped in faster by several cores. Returns
// when all of it is mapped in.
void MapPagesInAdvance(void* memory, std::size_t bytes, int parts);

// `count` black 32-bit pixels; a large picture's memory is mapped in before it is cleared.
std::vector<std::uint32_t> BlackPixels(std::size_t count);

}  // namespace zensora
