// One block, made at the first request and kept for the whole run: four slots of a
// window-sized picture, then the scratch for file bytes, together just under three
// huge pages. Separately, each buffer took some 300 faults of about 3.7 us; a huge
// page costs about a tenth of that per 4 KB, and the whole block adds less than
// 0.4 MB to what the separate buffers kept resident.
#include "display/window_buffers.h"

#include <array>
#include <cstdlib>
#include <mutex>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <sys/mman.h>
#endif

namespace {

constexpr std::size_t HugePageBytes = std::size_t{2} << 20;
constexpr std::size_t SlotBytes = windowSizedPixels * sizeof(std::uint32_t);
constexpr std::size_t SlotCount = 4;  // the two Pages, the background and the frame
constexpr std::size_t BlockBytes = 3 * HugePageBytes;
// A 24-bit window-sized picture file: its headers and 3 bytes a pixel.
constexpr std::size_t LargestPictureFileBytes = 54 + windowSizedPixels * 3;
static_assert(SlotCount * SlotBytes + LargestPictureFileBytes <= BlockBytes);

struct Block {
    std::uint8_t* base = nullptr;
    std::array<bool, SlotCount> taken{};
};

std::mutex blockLock;

#ifdef _WIN32
// Large pages need a privilege that a program run by a user lacks; the block is still
// one allocation, its pages faulted in as they are first used.
std::uint8_t* mapBlock() {
    return static_cast<std::uint8_t*>(
        VirtualAlloc(nullptr, BlockBytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
}
#elif defined(__EMSCRIPTEN__)
// A browser has no huge pages, and its C library's mmap writes zero to every byte it
// maps, a fault for each fresh 4 KB: the block comes from the heap as it is, and each
// page is faulted in by whoever writes it first, the slot's Image or a file's read.
std::uint8_t* mapBlock() {
    return static_cast<std::uint8_t*>(std::malloc(BlockBytes));
}
#else
// Aligned to a huge page, so that each of the three can be one; the spare address
// range around it is handed back.
std::uint8_t* mapBlock() {
    const std::size_t mappedBytes = BlockBytes + HugePageBytes;
    void* mapped =
        mmap(nullptr, mappedBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        return nullptr;
    }
    auto* const start = static_cast<std::uint8_t*>(mapped);
    const auto misalignment = reinterpret_cast<std::uintptr_t>(mapped) % HugePageBytes;
    const std::size_t lead = misalignment == 0 ? 0 : HugePageBytes - misalignment;
    std::uint8_t* const base = start + lead;
    if (lead > 0) {
        munmap(start, lead);
    }
    if (lead < HugePageBytes) {
        munmap(base + BlockBytes, HugePageBytes - lead);
    }
    // Only a hint: without huge pages the block is faulted in page by page as before.
    madvise(base, BlockBytes, MADV_HUGEPAGE);
    return base;
}
#endif

// Called with blockLock held.
Block& block() {
    static Block made{mapBlock(), {}};
    return made;
}

}  // namespace

std::uint32_t* takeWindowSizedBuffer() {
    const std::lock_guard lock(blockLock);
    Block& b = block();
    if (b.base == nullptr) {
        return nullptr;
    }
    for (std::size_t i = 0; i < SlotCount; ++i) {
        if (!b.taken[i]) {
            b.taken[i] = true;
            return reinterpret_cast<std::uint32_t*>(b.base + i * SlotBytes);
        }
    }
    return nullptr;
}

bool giveBackWindowSizedBuffer(std::uint32_t* p) {
    const std::lock_guard lock(blockLock);
    Block& b = block();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(p);
    if (b.base == nullptr || bytes < b.base || bytes >= b.base + SlotCount * SlotBytes) {
        return false;
    }
    b.taken[static_cast<std::size_t>(bytes - b.base) / SlotBytes] = false;
    return true;
}

std::span<std::uint8_t> windowBlock() {
    const std::lock_guard lock(blockLock);
    Block& b = block();
    if (b.base == nullptr) {
        return {};
    }
    return {b.base, BlockBytes};
}

std::span<std::uint8_t> windowBlockScratch() {
    const std::lock_guard lock(blockLock);
    Block& b = block();
    if (b.base == nullptr) {
        return {};
    }
    return {b.base + SlotCount * SlotBytes, BlockBytes - SlotCount * SlotBytes};
}
