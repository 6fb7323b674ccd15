// The compiled sites of a site search: each enzyme's site, and its reverse
// complement when that differs, as sets of bases; the cuts a site gives;
// and, for groups of enzymes searched in one pass over the letters, tables
// that lead from a few letters (an anchor) to the sites that hold them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "seq/analysis/Enzymes.h"

namespace seq::analysis {

inline constexpr std::uint8_t kNoBase = 4;
// A, C, G, T as 0 to 3 (either case); every other byte kNoBase.
const std::array<std::uint8_t, 256>& BaseCodes();

// One cut of a site: its number is the site's first letter (0-based) plus
// delta; overhang is the upper strand's cut less the lower strand's.
struct CutRule {
    std::int64_t delta = 0;
    int overhang = 0;
};

struct SitePattern {
    std::size_t enzyme = 0;  // index into the enzymes searched
    bool reverse = false;    // the reverse complement of the site
    std::vector<std::uint8_t> sets;  // per letter, bit 1 << base of each base it admits
    std::vector<CutRule> cuts;       // each different
    double probability = 0;          // of a match at a letter of random letters
};

// A site letter's set as a byte, eight letters to a word: the letters
// match where every byte of (letters & set) | fill is not 0, a letter
// being the byte of its base's bit (0 for no base).
struct SiteWords {
    std::uint64_t set = 0;
    std::uint64_t fill = 0;
};

struct Anchor {
    std::uint32_t pattern = 0;  // index into the group's patterns
    std::uint32_t back = 0;     // from the anchor's last letter back to the site's first
};

// The anchors of one width: for each code of `width` letters (2 bits each,
// first letter highest), anchors[first[code]] to anchors[first[code + 1]].
struct AnchorTable {
    std::uint32_t width = 0;
    std::uint32_t mask = 0;
    std::vector<std::uint32_t> first;
    std::vector<Anchor> anchors;
};

// Enzymes whose sites one pass over the letters finds.
struct PatternGroup {
    struct Member {
        std::size_t enzyme = 0;
        std::uint32_t firstPattern = 0;  // [firstPattern, lastPattern) of `patterns`
        std::uint32_t lastPattern = 0;
    };
    // A pattern as the pass reads it.
    struct Pattern {
        std::uint32_t length = 0;
        std::uint32_t firstWord = 0, lastWord = 0;  // of `words`
        std::uint32_t firstRule = 0, lastRule = 0;  // of `rules`
        std::uint32_t member = 0;                   // whose cuts it gives
        std::uint32_t pattern = 0;                  // into SitePatterns::Patterns()
    };
    std::vector<Member> members;
    std::vector<Pattern> patterns;
    std::vector<SiteWords> words;
    std::vector<CutRule> rules;
    std::vector<AnchorTable> tables;  // only the widths in use
};

class SitePatterns {
public:
    explicit SitePatterns(const std::vector<const Enzyme*>& enzymes);

    const std::vector<SitePattern>& Patterns() const { return patterns_; }
    const std::vector<PatternGroup>& Groups() const { return groups_; }
    // Letters of the longest site.
    std::size_t Longest() const { return longest_; }
    // The least and the greatest delta of a cut rule.
    std::int64_t LeastDelta() const { return leastDelta_; }
    std::int64_t GreatestDelta() const { return greatestDelta_; }

private:
    std::vector<SitePattern> patterns_;
    std::vector<PatternGroup> groups_;
    std::size_t longest_ = 0;
    std::int64_t leastDelta_ = 0;
    std::int64_t greatestDelta_ = 0;
};

}  // namespace seq::analysis
