#include "io/Region.h"

#include <algorithm>
#include <new>
#include <utility>

#include <sys/mman.h>
#include <unistd.h>

#include "io/HugePages.h"

namespace io {

namespace {
constexpr std::size_t kPage = 4096;
constexpr std::size_t kFirst = std::size_t(64) << 10;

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

Region& Region::operator=(Region&& other) noexcept
{
    if (this != &other) {
        if (data_)
            ::munmap(data_, capacity_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

Region::~Region()
{
    if (data_)
        ::munmap(data_, capacity_);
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
    // Past a huge page, whole huge pages, so the last one can be backed too.
    capacity = roundUp(capacity, capacity >= kHugePage ? kHugePage : kPage);
    void* p = data_ == nullptr
                  ? ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                  : ::mremap(data_, capacity_, capacity, MREMAP_MAYMOVE);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    data_ = static_cast<char*>(p);
    capacity_ = capacity;
    if (capacity_ >= kHugePage)
        AdviseHugePages(data_, capacity_);
}

void Region::Trim()
{
    if (data_ == nullptr)
        return;
    const std::size_t keep = roundUp(std::max(size_, std::size_t(1)), kPage);
    if (keep >= capacity_)
        return;
    void* p = ::mremap(data_, capacity_, keep, 0);
    if (p != MAP_FAILED)
        capacity_ = keep;
}

}  // namespace io
