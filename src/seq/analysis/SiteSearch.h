// Where restriction enzymes cut: their sites on both strands, IUPAC letters
// of a site matching the bases they stand for, across the origin of a
// circular sequence.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "seq/analysis/Enzymes.h"

namespace seq::analysis {

// One site of an enzyme.
struct Site {
    std::size_t start = 0;  // 0-based index of its first letter on the upper strand; on a
                            // circle it may run on past the last letter to the first
    bool reverse = false;   // the site is read on the lower strand (a palindromic site on both: false)
};

// What one enzyme does to the letters.
struct EnzymeCuts {
    const Enzyme* enzyme = nullptr;
    // The cuts, each the number of the first letter after the cut on the upper
    // strand (1-based), in increasing order, each once. On a linear sequence a
    // cut counts only when it falls between two letters on both strands; on a
    // circle a cut before letter 1 is numbered 1.
    std::vector<std::size_t> cuts;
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
// The enzymes' sites are compiled once; one pass over the letters finds the
// sites of all of them.
class SiteSearch {
public:
    explicit SiteSearch(std::vector<const Enzyme*> enzymes);

    // The enzymes that cut the letters, in the order given, with their cuts.
    // Enzymes whose cut is not known are not searched.
    std::vector<EnzymeCuts> Run(std::string_view letters, const SearchOptions& options = {}) const;

private:
    struct Pattern {
        std::size_t enzyme = 0;  // index into enzymes_
        bool reverse = false;    // the reverse complement of the site
        bool both = false;       // a palindromic site: cuts of both strands
        std::vector<std::uint8_t> sets;
        double probability = 0;  // of a match at a letter of random letters
    };
    struct Anchor {
        std::uint32_t pattern = 0;
        std::uint32_t offset = 0;  // of the anchor within the pattern
    };
    // The patterns anchored on `width` letters: for each code of `width`
    // letters (2 bits each, first letter highest), the anchors whose letters
    // admit it.
    struct Table {
        std::size_t width = 0;
        std::vector<std::uint32_t> first;  // 4^width + 1 offsets into anchors
        std::vector<Anchor> anchors;
    };

    void compile();
    // The cuts, or the sites, of the enzyme of patterns [first, last) from
    // the starts of their sites.
    template <typename Start>
    std::vector<EnzymeCuts> run(std::string_view letters, const SearchOptions& options) const;
    template <typename Start>
    void cutsOf(std::size_t first, std::size_t last, const std::vector<std::vector<Start>>& starts,
                std::size_t length, bool circular, std::vector<std::size_t>& cuts) const;
    template <typename Start>
    void sitesOf(std::size_t first, std::size_t last, const std::vector<std::vector<Start>>& starts,
                 std::size_t length, bool circular, std::vector<Site>& sites) const;
    bool cutsAnywhere(const Pattern& pattern, std::size_t start, std::size_t length) const;

    std::vector<const Enzyme*> enzymes_;
    std::vector<Pattern> patterns_;
    std::vector<Table> tables_;  // only the widths in use
    std::size_t longest_ = 0;
};

}  // namespace seq::analysis
