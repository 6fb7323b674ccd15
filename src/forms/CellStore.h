// The grid's cell texts in as little memory as a million rows allow.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "io/HugePages.h"

namespace forms {

// Eight bytes per cell, holding texts of up to seven bytes themselves (marks,
// kinds, empty cells) and pointing into shared 2 MB blocks for longer ones,
// so a rebuild allocates nothing per cell and reuses the blocks of the last.
// Texts longer than 65,535 bytes get a string of their own. Once overwritten
// and dropped texts take more room than the live ones (and a block), the live
// texts are copied together into fresh blocks.
class CellStore {
public:
    std::size_t Size() const { return refs_.size(); }
    // Cells beyond `cells` are dropped; new cells are empty.
    void Resize(std::size_t cells);
    // Valid until the store changes.
    std::string_view Get(std::size_t i) const;
    void Set(std::size_t i, std::string_view text);

    // How often the live texts were copied together so far.
    std::size_t Compactions() const { return compactions_; }

private:
    struct Ref {
        unsigned char tag = 0;  // 0..7: the text's length, held in bytes; or kArena, kBig
        char bytes[7] = {};
    };
    static constexpr unsigned char kArena = 0xFE;
    static constexpr unsigned char kBig = 0xFF;
    // A block reference: block index (19 bits), offset (21 bits), length (16 bits).
    static constexpr std::size_t kBlock = std::size_t(2) << 20;
    static constexpr std::size_t kMaxArenaText = 0xFFFF;

    Ref store(std::string_view text);
    void release(const Ref& ref);
    void compactIfWasteful();

    struct Block {
        char* data = nullptr;
        Block() : data(static_cast<char*>(io::AllocateLarge(kBlock))) {}
        Block(Block&& o) noexcept : data(o.data) { o.data = nullptr; }
        Block& operator=(Block&& o) noexcept { std::swap(data, o.data); return *this; }
        ~Block() { if (data) io::FreeLarge(data, kBlock); }
    };

    std::vector<Ref, io::LargeAllocator<Ref>> refs_;
    std::vector<Block> blocks_;
    std::vector<Block> spare_;  // blocks of an earlier fill, kept for the next
    std::size_t used_ = 0;                          // bytes taken in the last block
    std::size_t live_ = 0;                          // block bytes of cells still there
    std::size_t dead_ = 0;                          // block bytes of cells overwritten or dropped
    std::vector<std::string> big_;                  // texts longer than kMaxArenaText
    std::size_t bigDead_ = 0;
    std::size_t compactions_ = 0;
};

}  // namespace forms
