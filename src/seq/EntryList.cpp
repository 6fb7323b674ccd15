#include "seq/EntryList.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <utility>

#include "seq/EntryStore.h"

namespace seq {

namespace {
// A slot keeps 63 bits of a place.
constexpr std::uint64_t kPlaces = std::uint64_t(1) << 63;
}  // namespace

EntryList::EntryList() = default;
EntryList::~EntryList() = default;

EntryList::EntryList(EntryList&& other) noexcept
{
    *this = std::move(other);
}

EntryList& EntryList::operator=(EntryList&& other) noexcept
{
    if (this == &other)
        return *this;
    rows_ = std::move(other.rows_);
    marks_ = std::move(other.marks_);
    removed_ = std::move(other.removed_);
    stores_ = std::move(other.stores_);
    records_ = std::move(other.records_);
    freeRecords_ = std::move(other.freeRecords_);
    nextPlace_ = std::exchange(other.nextPlace_, 0);
    other.rows_.clear();
    other.marks_.clear();
    other.removed_ = Removed();
    other.stores_.clear();
    other.records_.clear();
    other.freeRecords_.clear();
    return *this;
}

// --- Stores, records and places ----------------------------------------------

std::size_t EntryList::storeAt(Place place) const
{
    if (stores_.size() == 1)
        return 0;
    const auto after = std::upper_bound(stores_.begin(), stores_.end(), place,
                                        [](Place p, const StoreUse& use) { return p < use.first; });
    return static_cast<std::size_t>(after - stores_.begin()) - 1;
}

EntryList::Place EntryList::placeOf(Slot slot) const
{
    return slot.InStore() ? slot.StorePlace() : records_[slot.Record()].place;
}

EntryList::Place EntryList::takePlaces(std::uint64_t n)
{
    if (n >= kPlaces - nextPlace_)
        throw std::length_error("the entry list has no places left");
    const Place first = nextPlace_;
    nextPlace_ += n;
    return first;
}

std::size_t EntryList::keep(Record record)
{
    if (!freeRecords_.empty()) {
        const std::size_t index = freeRecords_.back();
        freeRecords_.pop_back();
        records_[index] = std::move(record);
        return index;
    }
    records_.push_back(std::move(record));
    // Room for every index to come free, so that letting one go cannot fail.
    freeRecords_.reserve(records_.capacity());
    return records_.size() - 1;
}

void EntryList::leaveStore(std::size_t store)
{
    StoreUse& use = stores_[store];
    if (--use.live == 0)
        use.store.reset();  // its last entry is gone: so are its bytes, unless a record holds them
}

void EntryList::letGo(Slot slot)
{
    if (slot.InStore()) {
        leaveStore(storeAt(slot.StorePlace()));
        return;
    }
    records_[slot.Record()] = Record();
    freeRecords_.push_back(slot.Record());
}

void EntryList::dropUnusedStores()
{
    const auto unused = std::count_if(stores_.begin(), stores_.end(), [](const StoreUse& use) { return use.live == 0; });
    if (static_cast<std::size_t>(unused) * 2 < stores_.size())
        return;
    // Their places are no one's any more; the rest keep theirs, in order.
    stores_.erase(std::remove_if(stores_.begin(), stores_.end(), [](const StoreUse& use) { return use.live == 0; }),
                  stores_.end());
}

EntryView EntryList::View(std::size_t i) const
{
    const Slot s = rows_[i];
    if (!s.InStore())
        return EntryView(*records_[s.Record()].entry);
    const StoreUse& use = stores_[storeAt(s.StorePlace())];
    return use.store->View(static_cast<std::size_t>(s.StorePlace() - use.first));
}

SeqUnit& EntryList::Edit(std::size_t i)
{
    Slot& s = rows_[i];
    if (s.InStore()) {
        // The record holds the store: views taken of this entry before, and
        // of the store's other entries, remain valid.
        const std::size_t store = storeAt(s.StorePlace());
        const StoreUse& use = stores_[store];
        const std::size_t index = keep(Record{View(i).Copy(), use.store, s.StorePlace(), use.source});
        leaveStore(store);
        s = Slot::OfRecord(index);
    }
    return *records_[s.Record()].entry;
}

void EntryList::SetMarks(const std::vector<std::size_t>& which, MarkValue mark)
{
    for (std::size_t i : which)
        if (i < marks_.size())
            marks_[i] = mark;
}

// --- Adding ------------------------------------------------------------------

void EntryList::Add(std::unique_ptr<SeqUnit> entry, MarkValue mark)
{
    // Room in both, so that the row and its mark come together.
    if (rows_.size() == rows_.capacity())
        rows_.reserve(std::max<std::size_t>(8, rows_.capacity() + rows_.capacity() / 2));
    marks_.reserve(rows_.capacity());
    const Place place = takePlaces(1);
    rows_.push_back(Slot::OfRecord(keep(Record{std::move(entry), nullptr, place, {}})));
    marks_.push_back(mark);
}

void EntryList::Adopt(std::shared_ptr<const EntryStore> store)
{
    const std::size_t count = store->Count();
    if (count == 0)
        return;
    const std::size_t need = rows_.size() + count;
    if (need > rows_.capacity())
        rows_.reserve(std::max(need, rows_.capacity() + rows_.capacity() / 2));
    marks_.reserve(rows_.capacity());
    if (stores_.size() == stores_.capacity()) {
        dropUnusedStores();
        stores_.reserve(std::max<std::size_t>(8, stores_.size() * 2));
    }
    // Nothing can fail from here.
    const Place first = takePlaces(std::max<std::size_t>(store->Bytes(), 1));
    for (std::size_t at = store->First(), n = 0; n < count; ++n, at = store->Next(at))
        rows_.push_back(Slot::InStoreAt(first + at));
    marks_.resize(rows_.size(), 1);
    stores_.push_back(StoreUse{std::move(store), first, count, {}});
}

void EntryList::Append(EntryList&& other)
{
    if (&other == this)
        return;
    other.ForgetRemoved();
    if (other.empty())
        return;
    if (empty() && !CanRestore()) {
        // Nothing here to keep an order with: the other list as it stands.
        *this = std::move(other);
        return;
    }
    // Room first, so that nothing moves unless all of it can.
    dropUnusedStores();
    if (other.nextPlace_ >= kPlaces - nextPlace_)
        throw std::length_error("the entry list has no places left");
    auto grow = [](auto& v, std::size_t more) {
        const std::size_t need = v.size() + more;
        if (need > v.capacity())
            v.reserve(std::max(need, v.capacity() + v.capacity() / 2));
    };
    grow(rows_, other.size());
    marks_.reserve(rows_.capacity());
    grow(stores_, other.stores_.size());
    grow(records_, other.records_.size());
    freeRecords_.reserve(records_.capacity());
    // Nothing can fail from here. The other list's places come after this
    // one's, and its records after these.
    const Place places = nextPlace_;
    const std::size_t records = records_.size();
    for (StoreUse& use : other.stores_) {
        use.first += places;
        stores_.push_back(std::move(use));
    }
    for (Record& record : other.records_) {
        record.place += places;
        records_.push_back(std::move(record));
    }
    for (std::size_t index : other.freeRecords_)
        freeRecords_.push_back(index + records);
    for (Slot s : other.rows_)
        rows_.push_back(s.Moved(places, records));
    marks_.insert(marks_.end(), other.marks_.begin(), other.marks_.end());
    nextPlace_ += other.nextPlace_;
    other = EntryList();
}

void EntryList::Clear()
{
    *this = EntryList();
}

void EntryList::ReleaseStores(std::vector<std::shared_ptr<const EntryStore>>& stores)
{
    for (StoreUse& use : stores_)
        if (use.store)
            stores.push_back(std::move(use.store));
    // Emptied as a fresh list, with the room of its rows, marks and store
    // uses kept for the entries it takes next.
    std::vector<Slot> rows = std::move(rows_);
    std::vector<MarkValue> marks = std::move(marks_);
    std::vector<StoreUse> uses = std::move(stores_);
    Clear();
    rows.clear();
    marks.clear();
    uses.clear();
    rows_ = std::move(rows);
    marks_ = std::move(marks);
    stores_ = std::move(uses);
}

// --- Removing, and taking it back --------------------------------------------

void EntryList::ForgetRemoved()
{
    for (Slot s : removed_.rows)
        letGo(s);
    removed_ = Removed();
}

void EntryList::removeKept(std::vector<std::size_t> at)
{
    ForgetRemoved();
    if (at.empty())
        return;
    if (at.size() == rows_.size()) {
        // Every entry: the rows themselves are kept.
        removed_.rows = std::move(rows_);
        removed_.marks = std::move(marks_);
        removed_.at = std::move(at);
        rows_ = {};
        marks_ = {};
        return;
    }
    Removed removed;
    removed.rows.reserve(at.size());
    removed.marks.reserve(at.size());
    // Nothing can fail from here. The gaps close in one pass, rather than
    // moving the tail of a long list once per entry.
    std::size_t next = 0;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (next < at.size() && at[next] == i) {
            ++next;
            removed.rows.push_back(rows_[i]);
            removed.marks.push_back(marks_[i]);
            continue;
        }
        rows_[kept] = rows_[i];
        marks_[kept] = marks_[i];
        ++kept;
    }
    rows_.resize(kept);
    marks_.resize(kept);
    removed.at = std::move(at);
    removed_ = std::move(removed);
}

void EntryList::Remove(std::size_t i)
{
    removeKept({i});
}

std::size_t EntryList::RemoveMarked()
{
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < marks_.size(); ++i)
        if (marks_[i] == 1)
            at.push_back(i);
    const std::size_t n = at.size();
    removeKept(std::move(at));
    return n;
}

void EntryList::RemoveAll()
{
    std::vector<std::size_t> at(rows_.size());
    std::iota(at.begin(), at.end(), std::size_t(0));
    removeKept(std::move(at));
}

EntryList::Span EntryList::RestoreSpan() const
{
    const std::vector<std::size_t>& at = removed_.at;
    if (at.empty())
        return {};
    // Removed entry r goes back to its place, or to the end of a list that
    // has since grown shorter: to min(at[r], size + r).
    const std::size_t k = at.size();
    const std::size_t n = rows_.size();
    const std::size_t first = std::min(at.front(), n);
    const std::size_t last = std::min(at.back(), n + k - 1);
    return Span{first, last + 1 - first - k, last + 1 - first};
}

void EntryList::Restore()
{
    const std::size_t k = removed_.at.size();
    if (k == 0)
        return;
    const std::size_t n = rows_.size();
    if (n == 0) {
        // All of them, into an empty list: the rows kept are the list.
        rows_ = std::move(removed_.rows);
        marks_ = std::move(removed_.marks);
        removed_ = Removed();
        return;
    }
    std::vector<Slot> rows;
    std::vector<MarkValue> marks;
    rows.reserve(n + k);
    marks.reserve(n + k);
    for (std::size_t j = 0, r = 0; rows.size() < n + k;) {
        const bool back = r < k && (removed_.at[r] <= rows.size() || j == n);
        rows.push_back(back ? removed_.rows[r] : rows_[j]);
        marks.push_back(back ? removed_.marks[r] : marks_[j]);
        if (back)
            ++r;
        else
            ++j;
    }
    rows_.swap(rows);
    marks_.swap(marks);
    removed_ = Removed();
}

// --- Where the entries came from ---------------------------------------------

std::string_view EntryList::Source(std::size_t i) const
{
    const Slot s = rows_[i];
    if (s.InStore())
        return stores_[storeAt(s.StorePlace())].source;
    return records_[s.Record()].source;
}

void EntryList::NameSources(std::string_view name)
{
    for (StoreUse& use : stores_)
        if (use.source.empty())
            use.source = name;
    // Records copied from a store are from its file too.
    for (Record& record : records_)
        if (record.from && record.source.empty())
            record.source = name;
}

}  // namespace seq
