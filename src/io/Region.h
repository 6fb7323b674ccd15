// One run of memory that grows in place: the system moves its pages when it
// must, so growing never copies the bytes and offsets into it stay valid
// (pointers into it do not survive a growth). A small region lives on the
// heap; regions of a few megabytes and more are advised for huge pages.
#pragma once

#include <cstddef>

namespace io {

class Region {
public:
    // Reserves room for `expected` bytes; nothing is touched until written.
    explicit Region(std::size_t expected = 0);
    Region(const Region&) = delete;
    Region& operator=(const Region&) = delete;
    Region(Region&& other) noexcept;
    Region& operator=(Region&& other) noexcept;
    ~Region();

    char* Data() { return data_; }
    const char* Data() const { return data_; }
    std::size_t Size() const { return size_; }
    std::size_t Capacity() const { return capacity_; }
    // Forgets every byte used; the room stays.
    void Clear() { size_ = 0; }
    // Room for at least `n` bytes after Size(); throws std::bad_alloc when
    // the system has none. Returns where they go.
    char* Room(std::size_t n);
    // Counts `n` bytes written at Room() as used.
    void Grow(std::size_t n) { size_ += n; }
    // Forgets the last `n` bytes used.
    void Shrink(std::size_t n) { size_ -= n < size_ ? n : size_; }
    // Gives back the room beyond Size().
    void Trim();

private:
    void reserve(std::size_t capacity);
    void release();

    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace io
