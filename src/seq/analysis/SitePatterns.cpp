#include "seq/analysis/SitePatterns.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "seq/Motif.h"

namespace seq::analysis {

namespace {

// Anchors are at most this many letters: 4^6 codes in the widest table, which
// stays in the first-level cache.
constexpr std::size_t kWidest = 6;
// An anchor stands for at most this many codes of its width.
constexpr std::size_t kMostCodes = 256;
// Groups of enzymes, each found in a pass of its own: more groups than
// threads, so that a thread that is done early takes another.
constexpr std::size_t kGroups = 8;

std::size_t Bases(std::uint8_t set)
{
    return static_cast<std::size_t>(((set >> 0) & 1) + ((set >> 1) & 1) + ((set >> 2) & 1) + ((set >> 3) & 1));
}

std::uint8_t ComplementSet(std::uint8_t set)
{
    return static_cast<std::uint8_t>(((set & 1) << 3) | ((set & 2) << 1) | ((set & 4) >> 1) | ((set & 8) >> 3));
}

void AddRule(std::vector<CutRule>& rules, std::int64_t delta, int overhang)
{
    for (const CutRule& r : rules)
        if (r.delta == delta && r.overhang == overhang)
            return;
    rules.push_back({delta, overhang});
}

// The stretch of a pattern's letters that the fewest positions of random
// letters would match; width 0 when a letter admits no base.
struct AnchorPlace {
    std::size_t width = 0;
    std::size_t offset = 0;
    double rate = 2.0;
};

AnchorPlace BestAnchor(const std::vector<std::uint8_t>& sets)
{
    AnchorPlace best;
    for (std::size_t w = 1; w <= std::min(sets.size(), kWidest); ++w) {
        for (std::size_t o = 0; o + w <= sets.size(); ++o) {
            std::size_t codes = 1;
            for (std::size_t j = o; j < o + w; ++j)
                codes *= Bases(sets[j]);
            if (codes == 0 || codes > kMostCodes)
                continue;
            const double rate = static_cast<double>(codes) / static_cast<double>(std::size_t{1} << (2 * w));
            if (rate < best.rate)
                best = {w, o, rate};
        }
    }
    return best;
}

}  // namespace

const std::array<std::uint8_t, 256>& BaseCodes()
{
    static const std::array<std::uint8_t, 256> codes = [] {
        std::array<std::uint8_t, 256> t{};
        t.fill(kNoBase);
        const char* bases = "ACGT";
        for (std::uint8_t b = 0; b < 4; ++b) {
            t[static_cast<unsigned char>(bases[b])] = b;
            t[static_cast<unsigned char>(bases[b] + ('a' - 'A'))] = b;
        }
        return t;
    }();
    return codes;
}

SitePatterns::SitePatterns(const std::vector<const Enzyme*>& enzymes)
{
    // Each enzyme's patterns side by side: the site as shown, then its
    // reverse complement unless the site is palindromic.
    struct Searched {
        std::size_t enzyme;
        std::uint32_t first, last;
        AnchorPlace anchor;  // of its first pattern
        double cost;
    };
    std::vector<Searched> searched;
    std::vector<AnchorPlace> anchors;
    for (std::size_t i = 0; i < enzymes.size(); ++i) {
        const Enzyme& e = *enzymes[i];
        if (!e.CutKnown() || e.site.empty())
            continue;
        SitePattern shown{i, false, {}, {}, 1.0};
        for (char c : e.site)
            shown.sets.push_back(MotifCodeSet(static_cast<unsigned char>(c)));
        const bool both = e.Palindromic();
        // Read on the upper strand the cut falls before letter first + fst5;
        // read on the lower strand the site ends at its first letter.
        std::vector<CutRule> upper, lower;
        AddRule(upper, e.fst5 + 1, e.Overhang());
        if (e.CutsTwice())
            AddRule(upper, e.scd5 + 1, e.Overhang(true));
        AddRule(lower, -static_cast<std::int64_t>(e.fst3) + 1, e.Overhang());
        if (e.CutsTwice())
            AddRule(lower, -static_cast<std::int64_t>(e.scd3) + 1, e.Overhang(true));
        Searched s{i, static_cast<std::uint32_t>(patterns_.size()), 0, {}, 0};
        if (both) {
            shown.cuts = upper;
            for (const CutRule& r : lower)
                AddRule(shown.cuts, r.delta, r.overhang);
            patterns_.push_back(std::move(shown));
        } else {
            SitePattern reverse{i, true, {}, std::move(lower), 1.0};
            for (auto it = shown.sets.rbegin(); it != shown.sets.rend(); ++it)
                reverse.sets.push_back(ComplementSet(*it));
            shown.cuts = std::move(upper);
            patterns_.push_back(std::move(shown));
            patterns_.push_back(std::move(reverse));
        }
        s.last = static_cast<std::uint32_t>(patterns_.size());
        for (std::uint32_t p = s.first; p < s.last; ++p) {
            SitePattern& pattern = patterns_[p];
            longest_ = std::max(longest_, pattern.sets.size());
            for (std::uint8_t set : pattern.sets)
                pattern.probability *= static_cast<double>(Bases(set)) / 4.0;
            anchors.push_back(BestAnchor(pattern.sets));
            for (const CutRule& r : pattern.cuts) {
                leastDelta_ = std::min(leastDelta_, r.delta);
                greatestDelta_ = std::max(greatestDelta_, r.delta);
            }
            // What a letter costs: the sites checked from the anchor, and the cuts written.
            s.cost += anchors.back().rate * 4.0 + pattern.probability * static_cast<double>(pattern.cuts.size()) * 8.0;
        }
        s.anchor = anchors[s.first];
        if (s.anchor.width == 0)
            continue;  // a site letter that stands for no base: never matches
        searched.push_back(s);
    }
    if (searched.empty())
        return;

    // Enzymes of the same anchor width together, so that a pass looks in
    // few tables; cut into groups of about the same cost.
    std::stable_sort(searched.begin(), searched.end(),
                     [](const Searched& a, const Searched& b) { return a.anchor.width > b.anchor.width; });
    const double total = std::accumulate(searched.begin(), searched.end(), 0.0,
                                         [](double sum, const Searched& s) { return sum + s.cost; });
    const std::size_t groups = std::min(kGroups, searched.size());
    std::vector<std::vector<const Searched*>> members(groups);
    double sum = 0;
    for (const Searched& s : searched) {
        const auto g = std::min(groups - 1, static_cast<std::size_t>(sum / total * static_cast<double>(groups)));
        members[g].push_back(&s);
        sum += s.cost;
    }
    for (std::vector<const Searched*>& list : members) {
        if (list.empty())
            continue;
        // In the order of the enzymes given.
        std::sort(list.begin(), list.end(), [](const Searched* a, const Searched* b) { return a->enzyme < b->enzyme; });
        PatternGroup group;
        std::array<std::vector<std::pair<std::uint32_t, Anchor>>, kWidest + 1> coded;
        for (const Searched* s : list) {
            PatternGroup::Member member{s->enzyme, static_cast<std::uint32_t>(group.patterns.size()), 0};
            for (std::uint32_t p = s->first; p < s->last; ++p) {
                const std::vector<std::uint8_t>& sets = patterns_[p].sets;
                const AnchorPlace& place = anchors[p];
                const Anchor anchor{static_cast<std::uint32_t>(group.patterns.size()),
                                    static_cast<std::uint32_t>(place.offset + place.width - 1)};
                PatternGroup::Pattern read;
                read.length = static_cast<std::uint32_t>(sets.size());
                read.firstWord = static_cast<std::uint32_t>(group.words.size());
                for (std::size_t j = 0; j < sets.size(); j += 8) {
                    SiteWords w;
                    for (std::size_t b = 0; b < 8; ++b) {
                        if (j + b < sets.size())
                            w.set |= std::uint64_t{sets[j + b]} << (8 * b);
                        else
                            w.fill |= std::uint64_t{1} << (8 * b);
                    }
                    group.words.push_back(w);
                }
                read.lastWord = static_cast<std::uint32_t>(group.words.size());
                read.firstRule = static_cast<std::uint32_t>(group.rules.size());
                group.rules.insert(group.rules.end(), patterns_[p].cuts.begin(), patterns_[p].cuts.end());
                read.lastRule = static_cast<std::uint32_t>(group.rules.size());
                read.member = static_cast<std::uint32_t>(group.members.size());
                read.pattern = p;
                group.patterns.push_back(read);
                std::vector<std::uint32_t> codes{0};
                for (std::size_t j = place.offset; j < place.offset + place.width; ++j) {
                    std::vector<std::uint32_t> next;
                    for (std::uint32_t c : codes)
                        for (std::uint32_t b = 0; b < 4; ++b)
                            if (sets[j] & (1u << b))
                                next.push_back(c * 4 + b);
                    codes = std::move(next);
                }
                for (std::uint32_t c : codes)
                    coded[place.width].push_back({c, anchor});
            }
            member.lastPattern = static_cast<std::uint32_t>(group.patterns.size());
            group.members.push_back(member);
        }
        for (std::size_t w = kWidest; w >= 1; --w) {
            if (coded[w].empty())
                continue;
            AnchorTable table;
            table.width = static_cast<std::uint32_t>(w);
            table.mask = static_cast<std::uint32_t>((std::size_t{1} << (2 * w)) - 1);
            const std::size_t buckets = std::size_t{1} << (2 * w);
            table.first.assign(buckets + 1, 0);
            for (const auto& entry : coded[w])
                ++table.first[entry.first + 1];
            for (std::size_t b = 0; b < buckets; ++b)
                table.first[b + 1] += table.first[b];
            table.anchors.resize(coded[w].size());
            std::vector<std::uint32_t> fill(table.first.begin(), table.first.end() - 1);
            for (const auto& entry : coded[w])
                table.anchors[fill[entry.first]++] = entry.second;
            group.tables.push_back(std::move(table));
        }
        groups_.push_back(std::move(group));
    }
}

}  // namespace seq::analysis
