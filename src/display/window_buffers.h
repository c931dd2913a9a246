// The pixels of the window-sized buffers that start-up makes (the two Pages, the
// background and the frame) and the bytes of the pictures it reads share one block
// of memory, laid out in huge pages where the system offers them: start-up then
// faults in three pages of 2 MB instead of some 1,400 of 4 KB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <span>

inline constexpr std::size_t windowSizedPixels = std::size_t{640} * 480;

// Room for windowSizedPixels pixels from the block, or nullptr when every slot is
// taken. A slot given back is reused by the next request.
std::uint32_t* takeWindowSizedBuffer();
// Whether p came from the block; if so, its slot is free again.
bool giveBackWindowSizedBuffer(std::uint32_t* p);
// The rest of the block, for reading picture files into: at least as large as a
// window-sized picture file. Empty when the block could not be made.
std::span<std::uint8_t> windowBlockScratch();
// The whole block, the slots and then the scratch, made at the first request as by the
// two above; empty when it could not be made.
std::span<std::uint8_t> windowBlock();

// Allocates a window-sized run of pixels from the block while it has room, anything
// else from the heap.
template <typename T>
struct WindowBufferAllocator {
    static_assert(sizeof(T) == sizeof(std::uint32_t));
    using value_type = T;

    WindowBufferAllocator() = default;
    template <typename U>
    explicit WindowBufferAllocator(const WindowBufferAllocator<U>& /*other*/) {}

    T* allocate(std::size_t n) {
        if (n == windowSizedPixels) {
            if (std::uint32_t* p = takeWindowSizedBuffer()) {
                return reinterpret_cast<T*>(p);
            }
        }
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }

    void deallocate(T* p, std::size_t n) {
        if (n == windowSizedPixels &&
            giveBackWindowSizedBuffer(reinterpret_cast<std::uint32_t*>(p))) {
            return;
        }
        ::operator delete(p);
    }

    friend bool operator==(const WindowBufferAllocator&, const WindowBufferAllocator&) {
        return true;
    }
};
