// The list of entries: records of their own (made new, edited, handed over
// one by one) and entries laid out in the store of the file they were read
// from, side by side. A slot is eight bytes; an entry of a store gets a
// record of its own only when it is asked for one (Ref::get(), ->, *), as
// the edit window does, and costs nothing more until then. Writers and the
// grid read any entry through View() without making a record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

#include "seq/SeqUnit.h"

namespace seq {

class EntryStore;

class EntryList {
    template <class List, class Entry>
    class basic_iterator;

public:
    // One slot of the list, as a unique_ptr<SeqUnit> is one: it may be empty;
    // assigning to it replaces (and frees) the entry it held.
    class Ref {
    public:
        Ref(const Ref&) = default;
        Ref& operator=(const Ref&) = delete;
        // Moves the entry of `other` into this slot, leaving `other` empty.
        Ref& operator=(Ref&& other);
        Ref& operator=(std::unique_ptr<SeqUnit> entry);
        Ref& operator=(std::nullptr_t);

        // The entry's own record, made now for an entry of a store.
        SeqUnit* get() const { return list_->record(index_); }
        SeqUnit* operator->() const { return get(); }
        SeqUnit& operator*() const { return *get(); }
        explicit operator bool() const { return list_->slots_[index_] != 0; }
        // Takes the entry out as a record; the slot is left empty.
        std::unique_ptr<SeqUnit> release() const { return list_->release(index_); }
        // Empties the slot, freeing its entry.
        void reset() const { list_->drop(index_); }
        EntryView View() const { return list_->View(index_); }

    private:
        friend class EntryList;
        template <class, class>
        friend class basic_iterator;
        Ref(EntryList* list, std::size_t index) : list_(list), index_(index) {}
        EntryList* list_;
        std::size_t index_;
    };

    // A slot read only; -> and * still give a record (made when needed).
    class ConstRef {
    public:
        ConstRef(const ConstRef&) = default;
        ConstRef& operator=(const ConstRef&) = delete;
        const SeqUnit* get() const { return const_cast<EntryList*>(list_)->record(index_); }
        const SeqUnit* operator->() const { return get(); }
        const SeqUnit& operator*() const { return *get(); }
        explicit operator bool() const { return list_->slots_[index_] != 0; }
        EntryView View() const { return list_->View(index_); }

    private:
        friend class EntryList;
        template <class, class>
        friend class basic_iterator;
        ConstRef(const EntryList* list, std::size_t index) : list_(list), index_(index) {}
        const EntryList* list_;
        std::size_t index_;
    };

    using iterator = basic_iterator<EntryList, Ref>;
    using const_iterator = basic_iterator<const EntryList, ConstRef>;

    EntryList() = default;
    EntryList(const EntryList&) = delete;
    EntryList& operator=(const EntryList&) = delete;
    EntryList(EntryList&& other) noexcept;
    EntryList& operator=(EntryList&& other) noexcept;
    ~EntryList();

    std::size_t size() const { return slots_.size(); }
    std::size_t capacity() const { return slots_.capacity(); }
    bool empty() const { return slots_.empty(); }
    Ref operator[](std::size_t i) { return Ref(this, i); }
    ConstRef operator[](std::size_t i) const { return ConstRef(this, i); }
    Ref front() { return Ref(this, 0); }
    Ref back() { return Ref(this, slots_.size() - 1); }
    ConstRef front() const { return ConstRef(this, 0); }
    ConstRef back() const { return ConstRef(this, slots_.size() - 1); }
    iterator begin();
    iterator end();
    const_iterator begin() const;
    const_iterator end() const;

    void push_back(std::unique_ptr<SeqUnit> entry);
    // Moves the entry of `slot` (of this or another list) to the end.
    void push_back(Ref&& slot);
    // Takes ownership of `entry`.
    void emplace_back(SeqUnit* entry) { push_back(std::unique_ptr<SeqUnit>(entry)); }
    void pop_back();
    void reserve(std::size_t n) { slots_.reserve(n); }
    // Cuts the list to `n` slots, or adds empty ones.
    void resize(std::size_t n);
    void clear();
    // Removes slot `i`; the slots after it move up.
    void Erase(std::size_t i);
    iterator erase(iterator at);

    // True when slot `i` holds a record of its own (not an entry of a store).
    bool HasRecord(std::size_t i) const { return slots_[i] != 0 && !inStore(slots_[i]); }
    // The entry of slot `i` (which must not be empty), read in place.
    EntryView View(std::size_t i) const;
    // Appends every entry of `other`, in order, and empties it.
    void Append(EntryList&& other);
    // Appends every entry of `store`; the store lives while one of them is listed.
    void Adopt(std::shared_ptr<const EntryStore> store);
    // Empties the list and adds the stores its entries were in to `stores`.
    void ReleaseStores(std::vector<std::shared_ptr<const EntryStore>>& stores);

private:
    using Slot = std::uint64_t;  // 0 empty; low bit 0 a record's address; 1 a store's entry
    static constexpr unsigned kStoreBits = 20;
    static constexpr std::uint64_t kMaxStores = std::uint64_t(1) << kStoreBits;
    static constexpr std::uint64_t kMaxOffset = std::uint64_t(1) << (63 - kStoreBits);

    struct StoreUse {
        std::shared_ptr<const EntryStore> store;
        std::size_t live = 0;  // listed entries of the store
    };

    static bool inStore(Slot s) { return (s & 1) != 0; }
    static SeqUnit* owned(Slot s) { return reinterpret_cast<SeqUnit*>(s); }
    static std::size_t storeOf(Slot s) { return static_cast<std::size_t>((s >> 1) & (kMaxStores - 1)); }
    static std::size_t offsetOf(Slot s) { return static_cast<std::size_t>(s >> (kStoreBits + 1)); }
    static Slot stored(std::size_t store, std::size_t offset)
    {
        return (static_cast<Slot>(offset) << (kStoreBits + 1)) | (static_cast<Slot>(store) << 1) | 1;
    }

    SeqUnit* record(std::size_t i);
    std::unique_ptr<SeqUnit> release(std::size_t i);
    // Empties slot `i`, freeing what it held.
    void drop(std::size_t i);
    void letGo(Slot s);

    std::vector<Slot> slots_;
    std::vector<StoreUse> stores_;
};

template <class List, class Entry>
class EntryList::basic_iterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Entry;
    using difference_type = std::ptrdiff_t;
    using pointer = Entry*;
    using reference = Entry&;

    basic_iterator(List* list, std::size_t index) : ref_(list, index) {}
    Entry& operator*() const { return ref_; }
    Entry* operator->() const { return &ref_; }
    basic_iterator& operator++()
    {
        ++ref_.index_;
        return *this;
    }
    bool operator==(const basic_iterator& o) const { return ref_.index_ == o.ref_.index_; }
    bool operator!=(const basic_iterator& o) const { return ref_.index_ != o.ref_.index_; }

private:
    friend class EntryList;
    mutable Entry ref_;
};

inline EntryList::iterator EntryList::begin() { return iterator(this, 0); }
inline EntryList::iterator EntryList::end() { return iterator(this, slots_.size()); }
inline EntryList::const_iterator EntryList::begin() const { return const_iterator(this, 0); }
inline EntryList::const_iterator EntryList::end() const { return const_iterator(this, slots_.size()); }
inline EntryList::iterator EntryList::erase(iterator at)
{
    Erase(at.ref_.index_);
    return at;
}

}  // namespace seq
