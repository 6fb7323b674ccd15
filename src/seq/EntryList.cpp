#include "seq/EntryList.h"

#include <algorithm>
#include <utility>

#include "seq/EntryStore.h"

namespace seq {

EntryList::EntryList(EntryList&& other) noexcept
    : slots_(std::move(other.slots_)), stores_(std::move(other.stores_))
{
    other.slots_.clear();
    other.stores_.clear();
}

EntryList& EntryList::operator=(EntryList&& other) noexcept
{
    if (this != &other) {
        clear();
        slots_ = std::move(other.slots_);
        stores_ = std::move(other.stores_);
        other.slots_.clear();
        other.stores_.clear();
    }
    return *this;
}

EntryList::~EntryList()
{
    for (Slot s : slots_)
        if (s != 0 && !inStore(s))
            delete owned(s);
}

void EntryList::letGo(Slot s)
{
    if (s == 0)
        return;
    if (!inStore(s)) {
        delete owned(s);
        return;
    }
    StoreUse& use = stores_[storeOf(s)];
    if (--use.live == 0)
        use.store.reset();  // its last entry is gone: so are its bytes
}

void EntryList::drop(std::size_t i)
{
    const Slot s = slots_[i];
    slots_[i] = 0;
    letGo(s);
}

EntryView EntryList::View(std::size_t i) const
{
    const Slot s = slots_[i];
    if (inStore(s))
        return stores_[storeOf(s)].store->View(offsetOf(s));
    return EntryView(*owned(s));
}

SeqUnit* EntryList::record(std::size_t i)
{
    Slot& s = slots_[i];
    if (s == 0)
        return nullptr;
    if (inStore(s)) {
        std::unique_ptr<SeqUnit> copy = View(i).Copy();
        const Slot old = s;
        s = reinterpret_cast<Slot>(copy.release());
        letGo(old);
    }
    return owned(s);
}

std::unique_ptr<SeqUnit> EntryList::release(std::size_t i)
{
    SeqUnit* entry = record(i);
    slots_[i] = 0;
    return std::unique_ptr<SeqUnit>(entry);
}

void EntryList::push_back(std::unique_ptr<SeqUnit> entry)
{
    slots_.push_back(0);
    slots_.back() = reinterpret_cast<Slot>(entry.release());
}

void EntryList::push_back(Ref&& slot)
{
    if (slot.list_ == this) {
        const Slot s = slots_[slot.index_];
        slots_[slot.index_] = 0;
        slots_.push_back(s);
        return;
    }
    push_back(slot.release());
}

void EntryList::pop_back()
{
    drop(slots_.size() - 1);
    slots_.pop_back();
}

void EntryList::resize(std::size_t n)
{
    for (std::size_t i = n; i < slots_.size(); ++i)
        drop(i);
    slots_.resize(n, 0);
}

void EntryList::clear()
{
    resize(0);
    stores_.clear();
}

void EntryList::Erase(std::size_t i)
{
    drop(i);
    slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(i));
}

void EntryList::Append(EntryList&& other)
{
    if (&other == this)
        return;
    // Room first, so that nothing moves unless all of it can.
    slots_.reserve(slots_.size() + other.slots_.size());
    stores_.reserve(stores_.size() + other.stores_.size());
    const std::size_t base = stores_.size();
    if (base + other.stores_.size() > kMaxStores) {
        // More files than a slot can name: the entries come as records.
        for (std::size_t i = 0; i < other.size(); ++i)
            push_back(other.release(i));
        other.clear();
        return;
    }
    for (StoreUse& use : other.stores_)
        stores_.push_back(std::move(use));
    for (Slot s : other.slots_) {
        if (inStore(s))
            s = stored(base + storeOf(s), offsetOf(s));
        slots_.push_back(s);
    }
    other.slots_.clear();
    other.stores_.clear();
}

void EntryList::Adopt(std::shared_ptr<const EntryStore> store)
{
    const std::size_t count = store->Count();
    if (count == 0)
        return;
    // A list filled batch by batch grows in steps, not by each batch's size.
    if (slots_.size() + count > slots_.capacity())
        slots_.reserve(std::max(slots_.size() + count, slots_.capacity() + slots_.capacity() / 2));
    if (stores_.size() >= kMaxStores || store->Bytes() >= kMaxOffset) {
        for (std::size_t at = store->First(), n = 0; n < count; ++n, at = store->Next(at))
            push_back(store->View(at).Copy());
        return;
    }
    stores_.reserve(stores_.size() + 1);
    const std::size_t index = stores_.size();
    for (std::size_t at = store->First(), n = 0; n < count; ++n, at = store->Next(at))
        slots_.push_back(stored(index, at));
    stores_.push_back(StoreUse{std::move(store), count});
}

void EntryList::ReleaseStores(std::vector<std::shared_ptr<const EntryStore>>& stores)
{
    for (StoreUse& use : stores_)
        if (use.store)
            stores.push_back(std::move(use.store));
    stores_.clear();
    for (Slot s : slots_)
        if (s != 0 && !inStore(s))
            delete owned(s);
    slots_.clear();
}

EntryList::Ref& EntryList::Ref::operator=(Ref&& other)
{
    if (other.list_ == list_) {
        if (other.index_ != index_) {
            const Slot s = list_->slots_[other.index_];
            list_->slots_[other.index_] = 0;
            list_->drop(index_);
            list_->slots_[index_] = s;
        }
        return *this;
    }
    return *this = other.release();
}

EntryList::Ref& EntryList::Ref::operator=(std::unique_ptr<SeqUnit> entry)
{
    list_->drop(index_);
    list_->slots_[index_] = reinterpret_cast<Slot>(entry.release());
    return *this;
}

EntryList::Ref& EntryList::Ref::operator=(std::nullptr_t)
{
    list_->drop(index_);
    return *this;
}

}  // namespace seq
