// Memory that the system may back with huge pages: filling hundreds of
// megabytes of fresh memory page by page can cost more than the work done
// in it, and one fault per 2 MB is many times cheaper than one per 4 KB.
#pragma once

#include <cstddef>

namespace io {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

// Asks the system to back the whole huge pages inside [start, start + size)
// with huge pages. Does nothing where the system has no such request.
void AdviseHugePages(const void* start, std::size_t size);

// Buffers of 1 MB and more come straight from the system, aligned for huge
// pages and advised for them; smaller ones from operator new. FreeLarge must
// be given the size that was allocated.
void* AllocateLarge(std::size_t bytes);
void FreeLarge(void* p, std::size_t bytes);

// An allocator over AllocateLarge, for containers that grow large.
template <class T>
struct LargeAllocator {
    using value_type = T;
    LargeAllocator() = default;
    template <class U>
    LargeAllocator(const LargeAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(AllocateLarge(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) { FreeLarge(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const LargeAllocator<U>&) const { return true; }
    template <class U>
    bool operator!=(const LargeAllocator<U>&) const { return false; }
};

}  // namespace io
