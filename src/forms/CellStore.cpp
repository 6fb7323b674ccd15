/*
 * Each cell is an eight-byte Ref that holds a short text inline, a packed reference into a 2 MB
 * arena block, or an index into big_. Set and Resize release the old text first, which only moves
 * its size into the dead counters. compactIfWasteful then copies the live texts together once the
 * waste grows too large.
 */
#include "forms/CellStore.h"

#include <cstdint>
#include <cstring>

namespace forms {

namespace {
// Block references: block index (19 bits), offset (21 bits), length (16 bits).
std::uint64_t readPayload(const char* bytes)
{
    // The seven Ref bytes are read little-endian, giving 56 bits: exactly the 19 + 21 + 16 bits of
    // a block reference. writePayload writes them in the same order.
    std::uint64_t v = 0;
    for (int i = 6; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes[i]);
    return v;
}

void writePayload(char* bytes, std::uint64_t v)
{
    for (int i = 0; i < 7; ++i) {
        bytes[i] = static_cast<char>(v & 0xFF);
        v >>= 8;
    }
}
}  // namespace

void CellStore::Resize(std::size_t cells)
{
    for (std::size_t i = cells; i < refs_.size(); ++i)
        release(refs_[i]);
    refs_.resize(cells);
    compactIfWasteful();
}

std::string_view CellStore::Get(std::size_t i) const
{
    const Ref& r = refs_[i];
    // Tags 0 to 7 are the inline length, so an empty cell yields an empty view.
    if (r.tag <= 7)
        return std::string_view(r.bytes, r.tag);
    const std::uint64_t p = readPayload(r.bytes);
    if (r.tag == kBig)
        return big_[p];
    return std::string_view(blocks_[p >> 37].data + ((p >> 16) & 0x1FFFFF), p & 0xFFFF);
}

void CellStore::Set(std::size_t i, std::string_view text)
{
    release(refs_[i]);
    refs_[i] = store(text);
    compactIfWasteful();
}

CellStore::Ref CellStore::store(std::string_view text)
{
    Ref r;
    if (text.size() <= 7) {
        r.tag = static_cast<unsigned char>(text.size());
        if (!text.empty())
            std::memcpy(r.bytes, text.data(), text.size());
    } else if (text.size() <= kMaxArenaText) {
        // A text that does not fit in the rest of the last block starts the next block. For
        // example, 100 bytes with used_ at 2,097,100 of 2,097,152 goes to offset 0 of a new block.
        if (blocks_.empty() || used_ + text.size() > kBlock) {
            if (!spare_.empty()) {
                blocks_.push_back(std::move(spare_.back()));
                spare_.pop_back();
            } else {
                blocks_.emplace_back();
            }
            used_ = 0;
        }
        std::memcpy(blocks_.back().data + used_, text.data(), text.size());
        r.tag = kArena;
        writePayload(r.bytes, (static_cast<std::uint64_t>(blocks_.size() - 1) << 37)
                                  | (static_cast<std::uint64_t>(used_) << 16) | text.size());
        used_ += text.size();
        live_ += text.size();
    } else {
        r.tag = kBig;
        writePayload(r.bytes, big_.size());
        big_.emplace_back(text);
    }
    return r;
}

void CellStore::release(const Ref& ref)
{
    if (ref.tag == kArena) {
        const std::size_t size = readPayload(ref.bytes) & 0xFFFF;
        live_ -= size;
        dead_ += size;
    } else if (ref.tag == kBig) {
        // Swapping with an empty string frees the text's memory but keeps its slot, so the other
        // indices into big_ stay valid.
        std::string().swap(big_[readPayload(ref.bytes)]);
        ++bigDead_;
    }
}

void CellStore::compactIfWasteful()
{
    // Compacts when dead block bytes exceed the live ones by more than a block (with 1 MB live,
    // over 3 MB dead), or when freed big slots exceed half of big_ plus 16.
    if (dead_ <= live_ + kBlock && bigDead_ <= big_.size() / 2 + 16)
        return;
    // Copy the texts still there into fresh blocks (spare ones first), then
    // keep the old blocks as spares for the next fill.
    std::vector<Block> old;
    // The old blocks are moved aside, not freed, because the refs being rewritten still point into
    // them until the loop ends.
    old.swap(blocks_);
    std::vector<std::string> oldBig;
    oldBig.swap(big_);
    used_ = 0;
    live_ = 0;
    dead_ = 0;
    bigDead_ = 0;
    for (Ref& r : refs_) {
        if (r.tag == kArena) {
            const std::uint64_t p = readPayload(r.bytes);
            r = store(std::string_view(old[p >> 37].data + ((p >> 16) & 0x1FFFFF), p & 0xFFFF));
        } else if (r.tag == kBig) {
            const std::uint64_t was = readPayload(r.bytes);
            writePayload(r.bytes, big_.size());
            big_.push_back(std::move(oldBig[was]));
        }
    }
    for (auto& b : old)
        spare_.push_back(std::move(b));
    ++compactions_;
}

}  // namespace forms
