/*
 * Checks which pages MapPagesInAdvance makes resident, by asking the kernel through mincore. Each
 * case passes a range inside a fresh anonymous mapping to the function and compares the residency
 * of the twelve pages with a list computed from the range alone. A one-page probe runs first and
 * skips the test where the kernel maps nothing in advance.
 */
#include "media/drawing/page_mapping.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <vector>

namespace zensora {
namespace {

const std::size_t kPage = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));

// Fresh anonymous pages, none of them mapped in yet.
class FreshPages {
  public:
    explicit FreshPages(std::size_t pages)
        : pages_(pages),
          memory_(static_cast<std::byte*>(mmap(nullptr, pages * kPage, PROT_READ | PROT_WRITE,
                                               MAP_PRIVATE | MAP_ANONYMOUS, -1, 0))) {}
    ~FreshPages() { munmap(memory_, pages_ * kPage); }
    // The destructor unmaps the memory, so a copy would unmap the same pages a second time.
    FreshPages(const FreshPages&) = delete;
    FreshPages& operator=(const FreshPages&) = delete;

    std::byte* At(std::size_t offset) const { return memory_ + offset; }
    // Which pages are mapped in.
    std::vector<bool> Resident() const {
        std::vector<unsigned char> flags(pages_);
        mincore(memory_, pages_ * kPage, flags.data());
        std::vector<bool> resident(pages_);
        // mincore defines only the lowest bit of each byte, so the others are masked off.
        for (std::size_t page = 0; page < pages_; ++page) resident[page] = (flags[page] & 1) != 0;
        return resident;
    }

  private:
    std::size_t pages_;
    std::byte* memory_;
};

bool KernelMapsInAdvance() {
    const FreshPages probe(1);
    MapPagesInAdvance(probe.At(0), kPage);
    return probe.Resident()[0];
}

struct SplitCase {
    const char* name;
    std::size_t startOffset;  // bytes from the first page's start
    std::size_t bytes;
    int parts;
};

// Memory of 12 pages; the range lies inside it. Every whole page inside the range is
// mapped in, and no page outside it, however the parts fall.
constexpr std::size_t kPages = 12;
const SplitCase kSplits[] = {
    {"aligned, as many parts as pages fit evenly", kPage, 8 * kPage, 4},
    {"aligned, uneven shares", kPage, 10 * kPage, 4},
    {"more parts than pages", kPage, 3 * kPage, 8},
    {"one part", kPage, 5 * kPage, 1},
    {"no parts asked for", kPage, 5 * kPage, 0},
    {"unaligned start and end", kPage + 100, 9 * kPage, 4},
    {"unaligned, uneven shares", 3 * kPage - 1, 6 * kPage + 2, 3},
    {"less than a page, unaligned", kPage + 100, kPage - 200, 4},
    {"across one boundary, no whole page", kPage + 100, kPage, 4},
};

TEST(MapPagesInAdvanceInParts, MapsEveryWholePageOfTheRangeAndNothingElse) {
    if (!KernelMapsInAdvance())
        GTEST_SKIP() << "this kernel cannot map pages in advance (before Linux 5.14)";
    for (const SplitCase& split : kSplits) {
        SCOPED_TRACE(split.name);
        const FreshPages memory(kPages);
        MapPagesInAdvance(memory.At(split.startOffset), split.bytes, split.parts);
        // The start rounds up and the end down, which leaves whole pages only. With 4096-byte
        // pages, kPage + 100 and 9 * kPage give 8291 / 4096 = 2 and 41060 / 4096 = 10, so pages 2
        // to 9. For the range shorter than a page the end, 1, falls before the start, 2, and the
        // loop marks nothing.
        const std::size_t firstWhole = (split.startOffset + kPage - 1) / kPage;
        const std::size_t endWhole = (split.startOffset + split.bytes) / kPage;
        std::vector<bool> expected(kPages, false);
        for (std::size_t page = firstWhole; page < endWhole; ++page) expected[page] = true;
        EXPECT_EQ(memory.Resident(), expected);
    }
}

}  // namespace
}  // namespace zensora
