#include "io/Region.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include <sys/mman.h>
#include <unistd.h>

#include "io/HugePages.h"

namespace io {

namespace {
constexpr std::size_t kPage = 4096;
constexpr std::size_t kFirst = std::size_t(4) << 10;
// Below this a region lives on the heap (a small text costs no system
// call); from it on, in pages of its own that grow without a copy.
constexpr std::size_t kMapped = std::size_t(1) << 20;

std::size_t roundUp(std::size_t n, std::size_t unit)
{
    return (n + unit - 1) / unit * unit;
}
}  // namespace

Region::Region(std::size_t expected)
{
    if (expected > 0)
        reserve(expected);
}

Region::Region(Region&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0))
{
}

void Region::release()
{
    if (data_ == nullptr)
        return;
    if (capacity_ < kMapped)
        std::free(data_);
    else
        ::munmap(data_, capacity_);
    data_ = nullptr;
}

Region& Region::operator=(Region&& other) noexcept
{
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

Region::~Region()
{
    release();
}

char* Region::Room(std::size_t n)
{
    if (capacity_ - size_ < n) {
        if (n > static_cast<std::size_t>(-1) / 4 - size_)
            throw std::bad_alloc();
        reserve(std::max({size_ + n, capacity_ * 2, kFirst}));
    }
    return data_ + size_;
}

void Region::reserve(std::size_t capacity)
{
    if (capacity < kMapped) {
        void* p = std::realloc(data_, capacity);
        if (p == nullptr)
            throw std::bad_alloc();
        data_ = static_cast<char*>(p);
        capacity_ = capacity;
        return;
    }
    // Past a huge page, whole huge pages, so the last one can be backed too.
    capacity = roundUp(capacity, capacity >= kHugePage ? kHugePage : kPage);
    void* p = MAP_FAILED;
    if (data_ != nullptr && capacity_ >= kMapped) {
        p = ::mremap(data_, capacity_, capacity, MREMAP_MAYMOVE);
    } else {
        p = ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p != MAP_FAILED && data_ != nullptr) {
            std::memcpy(p, data_, size_);  // once, from the heap: under a megabyte
            std::free(data_);
        }
    }
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    data_ = static_cast<char*>(p);
    capacity_ = capacity;
    if (capacity_ >= kHugePage)
        AdviseHugePages(data_, capacity_);
}

void Region::Trim()
{
    if (data_ == nullptr || capacity_ < kMapped)
        return;
    const std::size_t keep = roundUp(std::max(size_, kMapped), kPage);
    if (keep >= capacity_)
        return;
    void* p = ::mremap(data_, capacity_, keep, 0);
    if (p != MAP_FAILED)
        capacity_ = keep;
}

}  // namespace io
