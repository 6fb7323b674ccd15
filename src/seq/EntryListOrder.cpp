// The list's order and finding in it: the sorts, the order of adding again,
// and the entries whose identifier holds a text.
#include "seq/EntryList.h"

#include <algorithm>
#include <numeric>

#include "seq/AsciiCase.h"

namespace seq {

// --- The order of the list ---------------------------------------------------

void EntryList::permute(const std::vector<std::size_t>& from)
{
    // Position i of the new order takes the row and the mark that stood at from[i]; for example,
    // from {2,0,1} moves the old third row to the front. Each mark moves with its row, so rows_
    // and marks_ stay aligned.
    std::vector<Slot> rows(from.size());
    std::vector<MarkValue> marks(from.size());
    for (std::size_t i = 0; i < from.size(); ++i) {
        rows[i] = rows_[from[i]];
        marks[i] = marks_[from[i]];
    }
    rows_.swap(rows);
    marks_.swap(marks);
}

// Reorders the list by the key and returns `from`, where from[i] is the old index of the row now
// at i. stable_sort keeps rows with equal keys in the order they had before the sort.
std::vector<std::size_t> EntryList::Sort(SortKey key)
{
    std::vector<std::size_t> from(rows_.size());
    std::iota(from.begin(), from.end(), std::size_t(0));
    // Each entry's key read once, not once per comparison.
    auto sortBy = [&](const auto& keys) {
        std::stable_sort(from.begin(), from.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    };
    switch (key) {
    case SortKey::Identifier: {
        // Names compare byte by byte, so upper-case letters sort before lower-case ones.
        std::vector<std::string_view> names(rows_.size());
        for (std::size_t i = 0; i < names.size(); ++i)
            names[i] = View(i).Name;
        sortBy(names);
        break;
    }
    case SortKey::Length: {
        std::vector<std::size_t> lengths(rows_.size());
        for (std::size_t i = 0; i < lengths.size(); ++i)
            lengths[i] = View(i).Sequence.size();
        sortBy(lengths);
        break;
    }
    case SortKey::Kind: {
        std::vector<std::uint8_t> kinds(rows_.size());
        for (std::size_t i = 0; i < kinds.size(); ++i)
            kinds[i] = static_cast<std::uint8_t>(View(i).Type);
        sortBy(kinds);
        break;
    }
    }
    permute(from);
    return from;
}

std::vector<std::size_t> EntryList::OriginalOrder()
{
    // The order of adding is the order of the places.
    std::vector<Place> places(rows_.size());
    for (std::size_t i = 0; i < places.size(); ++i)
        places[i] = placeOf(rows_[i]);
    // An empty result means the rows were already in adding order and nothing was moved.
    if (std::is_sorted(places.begin(), places.end()))
        return {};
    std::vector<std::size_t> from(rows_.size());
    std::iota(from.begin(), from.end(), std::size_t(0));
    std::sort(from.begin(), from.end(), [&](std::size_t a, std::size_t b) { return places[a] < places[b]; });
    permute(from);
    return from;
}

// --- Finding -----------------------------------------------------------------

std::vector<std::size_t> EntryList::Find(std::string_view text) const
{
    std::vector<std::size_t> found;
    // The reservation is capped at 65536 slots, so a large list does not reserve room for hits
    // that may never come.
    found.reserve(std::min<std::size_t>(rows_.size(), 1 << 16));
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (HoldsIgnoringCase(View(i).Name, text))
            found.push_back(i);
    return found;
}

std::vector<std::size_t> EntryList::Find(std::string_view text, const std::vector<std::size_t>& among) const
{
    std::vector<std::size_t> found;
    found.reserve(std::min<std::size_t>(among.size(), 1 << 16));
    // Results follow the order of `among`, repeats included. Indexes past the end of the list are
    // skipped.
    for (std::size_t i : among)
        if (i < rows_.size() && HoldsIgnoringCase(View(i).Name, text))
            found.push_back(i);
    return found;
}

}  // namespace seq
