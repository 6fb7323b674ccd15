// The list of entries and their marks: records of their own (made new,
// edited) and entries laid out in the store of the file they were read from,
// side by side, each with its mark beside it.
//
// Reading an entry (View) makes nothing and changes nothing; an entry of a
// store gets a record of its own only through Edit, as the edit window asks
// for one. A store lives while the list holds an entry that came from it,
// edited or not, so a view of an entry stays valid until that entry leaves
// the list (or, for a record, until the record is changed).
//
// EntryList.cpp holds the entries and their removal, EntryListOrder.cpp the
// sorts and finding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "seq/SeqUnit.h"

namespace seq {

class EntryStore;

class EntryList {
public:
    // 1 marked (the grid shows "*"), 0 not.
    using MarkValue = std::int16_t;

    EntryList();
    EntryList(const EntryList&) = delete;
    EntryList& operator=(const EntryList&) = delete;
    // The list moved from is left empty.
    EntryList(EntryList&& other) noexcept;
    EntryList& operator=(EntryList&& other) noexcept;
    ~EntryList();

    std::size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    // Room the list holds for entries without growing.
    std::size_t Capacity() const { return rows_.capacity(); }

    // Entry `i` (counted from 0), read in place.
    EntryView View(std::size_t i) const;
    // True when entry `i` is a record of its own (not an entry of a store).
    bool HasRecord(std::size_t i) const { return !rows_[i].InStore(); }
    // Entry `i` as a record of its own, to be changed in place: an entry of
    // a store is copied into one the first time. Views of other entries stay valid.
    SeqUnit& Edit(std::size_t i);

    MarkValue Mark(std::size_t i) const { return marks_[i]; }
    void SetMark(std::size_t i, MarkValue mark) { marks_[i] = mark; }
    // Gives the entries at the positions `which` the mark `mark` (positions
    // past the end are passed over).
    void SetMarks(const std::vector<std::size_t>& which, MarkValue mark);
    // Every mark, in list order.
    const std::vector<MarkValue>& Marks() const { return marks_; }

    // Appends a record (which must not be null) with `mark`.
    void Add(std::unique_ptr<SeqUnit> entry, MarkValue mark = 1);
    // Appends every entry of `other` with its mark, in order, and empties it.
    void Append(EntryList&& other);
    // Appends every entry of `store`, each marked 1.
    void Adopt(std::shared_ptr<const EntryStore> store);
    // Empties the list, the entries removed last included: a list of a batch
    // that is to be filled again.
    void Clear();
    // Empties the list and adds the stores its entries were in to `stores`.
    void ReleaseStores(std::vector<std::shared_ptr<const EntryStore>>& stores);

    // Removing entries: the entries removed last are kept, with their marks
    // and the places they stood, until Restore puts them back, ForgetRemoved
    // lets them go, or the next removal replaces them.
    void Remove(std::size_t i);
    // Removes every entry marked 1, keeping the order of the rest; returns
    // how many went.
    std::size_t RemoveMarked();
    void RemoveAll();
    bool CanRestore() const { return !removed_.at.empty(); }
    // The places Restore changes: from `at`, the `before` entries there now
    // become `after` entries, the ones put back among them.
    struct Span {
        std::size_t at = 0;
        std::size_t before = 0;
        std::size_t after = 0;
    };
    Span RestoreSpan() const;
    // Puts the entries removed last back at the places they stood (those
    // past the end of the list, at its end), with their marks.
    void Restore();
    void ForgetRemoved();

    // Stable sorts: entries that compare equal keep their order, and every
    // entry keeps its mark. Identifiers compare byte by byte. Each gives
    // where every entry came from (entry i now is the one that stood at
    // [i]), or nothing when no entry moved.
    enum class SortKey { Identifier, Length, Kind };
    std::vector<std::size_t> Sort(SortKey key);
    // Puts the entries back in the order they were added.
    std::vector<std::size_t> OriginalOrder();

    // The positions, in list order, of the entries whose identifier holds
    // `text`, letters compared without regard to case (every entry for an
    // empty text).
    std::vector<std::size_t> Find(std::string_view text) const;
    // The same among the positions `among` (ascending), which a longer text
    // can only narrow: the ones whose identifier holds `text`, in order.
    std::vector<std::size_t> Find(std::string_view text, const std::vector<std::size_t>& among) const;

    // The name of the file entry `i` was read from (an entry edited since
    // keeps it), or empty for an entry made here.
    std::string_view Source(std::size_t i) const;
    // Gives every store of the list without a name `name`: the list a file
    // was read into, before it is appended.
    void NameSources(std::string_view name);

private:
    // Every entry added has a place in the list's one line of places, in the
    // order of adding: a store's entries take the places of their bytes (the
    // store's first place plus the entry's offset in it), a record made new
    // takes the next place. The places never run out: they count bytes read
    // and records made. A place is also an entry's rank in the original order.
    using Place = std::uint64_t;

    // Eight bytes naming an entry by number: a place in a store, or the index
    // of a record of its own.
    class Slot {
    public:
        Slot() = default;
        static Slot InStoreAt(Place place) { return Slot((place << 1) | 1); }
        static Slot OfRecord(std::size_t index) { return Slot(static_cast<std::uint64_t>(index) << 1); }
        bool InStore() const { return (bits_ & 1) != 0; }
        Place StorePlace() const { return bits_ >> 1; }
        std::size_t Record() const { return static_cast<std::size_t>(bits_ >> 1); }
        // The same entry in a list whose places begin `places` later and
        // whose records begin `records` later.
        Slot Moved(Place places, std::size_t records) const
        {
            return InStore() ? InStoreAt(StorePlace() + places) : OfRecord(Record() + records);
        }

    private:
        explicit Slot(std::uint64_t bits) : bits_(bits) {}
        std::uint64_t bits_ = 0;
    };

    struct StoreUse {
        std::shared_ptr<const EntryStore> store;  // null once no entry of it is listed
        Place first = 0;        // the place of its byte 0
        std::size_t live = 0;   // listed entries still read from it
        std::string source;     // the file it was read from, when known
    };

    // A record of its own, with the store it was copied from (held, so that
    // views taken of it before stay valid) and that store's file.
    struct Record {
        std::unique_ptr<SeqUnit> entry;  // null: a free index
        std::shared_ptr<const EntryStore> from;
        Place place = 0;
        std::string source;
    };

    struct Removed {
        std::vector<std::size_t> at;  // ascending: the places they stood
        std::vector<Slot> rows;
        std::vector<MarkValue> marks;
    };

    // The store whose bytes hold `place`.
    std::size_t storeAt(Place place) const;
    // The original order's rank of the entry in `slot`.
    Place placeOf(Slot slot) const;
    // Takes `n` places, the first of them returned.
    Place takePlaces(std::uint64_t n);
    // Files `record` under a free index, which it returns.
    std::size_t keep(Record record);
    // Counts the entry in `slot` out of its store, or frees its record.
    void letGo(Slot slot);
    void leaveStore(std::size_t store);
    // Drops the stores no entry is read from any more, once they are as
    // many as the rest.
    void dropUnusedStores();
    // Removes the entries at `at` (ascending), keeping them in removed_.
    void removeKept(std::vector<std::size_t> at);
    // Rearranges the entries so that entry i becomes the one at `from[i]`.
    void permute(const std::vector<std::size_t>& from);

    std::vector<Slot> rows_;
    std::vector<MarkValue> marks_;  // one per row
    Removed removed_;
    std::vector<StoreUse> stores_;  // ascending by first place
    std::vector<Record> records_;
    std::vector<std::size_t> freeRecords_;  // indices of records_ free for reuse
    Place nextPlace_ = 0;
};

}  // namespace seq
