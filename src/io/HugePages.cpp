#include "io/HugePages.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <new>

#include <sys/mman.h>
#include <unistd.h>

namespace io {

namespace {
constexpr std::size_t kLarge = std::size_t(1) << 20;

std::size_t roundToHugePage(std::size_t bytes)
{
    return (bytes + kHugePage - 1) & ~(kHugePage - 1);
}
}  // namespace

void AdviseHugePages(const void* start, std::size_t size)
{
#ifdef MADV_HUGEPAGE
    auto begin = reinterpret_cast<std::uintptr_t>(start);
    auto end = begin + size;
    begin = (begin + kHugePage - 1) & ~(std::uintptr_t(kHugePage) - 1);
    end &= ~(std::uintptr_t(kHugePage) - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)start;
    (void)size;
#endif
}

void* AllocateLarge(std::size_t bytes)
{
#ifdef MADV_HUGEPAGE
    if (bytes >= kLarge) {
        // Aligned to a huge page, so the system can back it with huge pages.
        const std::size_t size = roundToHugePage(bytes);
        void* raw = ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw == MAP_FAILED)
            throw std::bad_alloc();
        const auto start = reinterpret_cast<std::uintptr_t>(raw);
        const std::uintptr_t aligned = (start + kHugePage - 1) & ~(std::uintptr_t(kHugePage) - 1);
        if (aligned > start)
            ::munmap(raw, aligned - start);
        if (const std::size_t tail = kHugePage - (aligned - start))
            ::munmap(reinterpret_cast<void*>(aligned + size), tail);
        AdviseHugePages(reinterpret_cast<void*>(aligned), size);
        return reinterpret_cast<void*>(aligned);
    }
#endif
    return ::operator new(bytes);
}

void FreeLarge(void* p, std::size_t bytes)
{
#ifdef MADV_HUGEPAGE
    if (bytes >= kLarge) {
        ::munmap(p, roundToHugePage(bytes));
        return;
    }
#endif
    ::operator delete(p);
}

}  // namespace io
