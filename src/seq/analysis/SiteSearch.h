// Where restriction enzymes cut: their sites on both strands, IUPAC letters
// of a site matching the bases they stand for, across the origin of a
// circular sequence.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string_view>
#include <vector>

#include "seq/analysis/Enzymes.h"

namespace seq::analysis {

class SitePatterns;

// One site of an enzyme.
struct Site {
    std::size_t start = 0;  // 0-based index of its first letter on the upper strand; on a
                            // circle it may run on past the last letter to the first
    bool reverse = false;   // the site is read on the lower strand (a palindromic site on both: false)
};

// The cuts of one enzyme, numbers read as std::size_t. A search keeps the
// cuts of all its enzymes in a few large blocks of 32-bit numbers (64-bit
// ones for letters beyond 4 G), which the lists share: copying a list
// copies no cuts.
class CutList {
public:
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::size_t;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::size_t;
        const_iterator() = default;
        const_iterator(const CutList* list, std::size_t at) : list_(list), at_(at) {}
        std::size_t operator*() const { return (*list_)[at_]; }
        std::size_t operator[](difference_type d) const { return (*list_)[at_ + static_cast<std::size_t>(d)]; }
        const_iterator& operator++() { ++at_; return *this; }
        const_iterator operator++(int) { const_iterator was = *this; ++at_; return was; }
        const_iterator& operator--() { --at_; return *this; }
        const_iterator operator--(int) { const_iterator was = *this; --at_; return was; }
        const_iterator& operator+=(difference_type d) { at_ += static_cast<std::size_t>(d); return *this; }
        const_iterator& operator-=(difference_type d) { at_ -= static_cast<std::size_t>(d); return *this; }
        friend const_iterator operator+(const_iterator i, difference_type d) { return i += d; }
        friend const_iterator operator+(difference_type d, const_iterator i) { return i += d; }
        friend const_iterator operator-(const_iterator i, difference_type d) { return i -= d; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b)
        {
            return static_cast<difference_type>(a.at_) - static_cast<difference_type>(b.at_);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.at_ == b.at_; }
        friend bool operator!=(const const_iterator& a, const const_iterator& b) { return a.at_ != b.at_; }
        friend bool operator<(const const_iterator& a, const const_iterator& b) { return a.at_ < b.at_; }

    private:
        const CutList* list_ = nullptr;
        std::size_t at_ = 0;
    };
    using iterator = const_iterator;
    using value_type = std::size_t;
    using size_type = std::size_t;

    CutList() = default;
    CutList(std::initializer_list<std::size_t> cuts) : CutList(std::vector<std::size_t>(cuts)) {}
    explicit CutList(const std::vector<std::size_t>& cuts);
    // `count` numbers at `first`, kept alive by `store`.
    CutList(std::shared_ptr<const void> store, const std::uint32_t* first, std::size_t count)
        : store_(std::move(store)), narrow_(first), size_(count)
    {
    }
    CutList(std::shared_ptr<const void> store, const std::uint64_t* first, std::size_t count)
        : store_(std::move(store)), wide_(first), size_(count)
    {
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::size_t operator[](std::size_t i) const
    {
        return narrow_ ? static_cast<std::size_t>(narrow_[i]) : static_cast<std::size_t>(wide_[i]);
    }
    std::size_t front() const { return (*this)[0]; }
    std::size_t back() const { return (*this)[size_ - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }
    std::vector<std::size_t> Vector() const { return {begin(), end()}; }

    friend bool operator==(const CutList& a, const CutList& b);
    friend bool operator!=(const CutList& a, const CutList& b) { return !(a == b); }
    friend bool operator==(const CutList& a, const std::vector<std::size_t>& b);
    friend bool operator==(const std::vector<std::size_t>& a, const CutList& b) { return b == a; }

private:
    std::shared_ptr<const void> store_;
    const std::uint32_t* narrow_ = nullptr;
    const std::uint64_t* wide_ = nullptr;
    std::size_t size_ = 0;
};

// What one enzyme does to the letters.
struct EnzymeCuts {
    const Enzyme* enzyme = nullptr;
    // The cuts, each the number of the first letter after the cut on the upper
    // strand (1-based), in increasing order, each once. On a linear sequence a
    // cut counts only when it falls between two letters on both strands; on a
    // circle a cut before letter 1 is numbered 1.
    CutList cuts;
    std::vector<Site> sites;  // in increasing order of start; only when asked for
};

struct SearchOptions {
    bool circular = false;
    bool keepSites = false;
    // Set from elsewhere to stop the search, which then gives nothing.
    const std::atomic<bool>* cancel = nullptr;
    // Threads to share the search among; 0: as many as there are cores (up
    // to 4) for letters of a million or more, else one.
    std::size_t threads = 0;
};

// Searches letters for the sites of a set of enzymes. Letters are A, C, G and
// T (either case); any other letter, N among them, matches no site letter.
// The enzymes' sites are compiled once, into groups of enzymes; a pass over
// the letters finds the sites of one group, and the groups are shared among
// threads.
class SiteSearch {
public:
    explicit SiteSearch(std::vector<const Enzyme*> enzymes);
    ~SiteSearch();
    SiteSearch(SiteSearch&&) noexcept;
    SiteSearch& operator=(SiteSearch&&) noexcept;

    // The enzymes that cut the letters, in the order given, with their cuts.
    // Enzymes whose cut is not known are not searched.
    std::vector<EnzymeCuts> Run(std::string_view letters, const SearchOptions& options = {}) const;

private:
    template <typename Cut>
    std::vector<EnzymeCuts> run(std::string_view letters, const SearchOptions& options) const;

    std::vector<const Enzyme*> enzymes_;
    std::unique_ptr<const SitePatterns> patterns_;
};

}  // namespace seq::analysis
