#include "seq/analysis/SiteSearch.h"

#include <algorithm>
#include <array>
#include <utility>

#include "seq/Motif.h"

namespace seq::analysis {

namespace {

// Anchors are at most this many letters: 4^8 codes per table.
constexpr std::size_t kWidest = 8;
// An anchor stands for at most this many codes of its width.
constexpr std::size_t kMostCodes = 256;
constexpr std::uint8_t kNoBase = 4;

// A, C, G, T as 0 to 3 (either case); every other byte no base.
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

// The bit of a letter in a site letter's set (A 1, C 2, G 4, T 8); 0 for no base.
std::uint8_t LetterBit(unsigned char letter)
{
    const std::uint8_t code = BaseCodes()[letter];
    return code == kNoBase ? 0 : static_cast<std::uint8_t>(1u << code);
}

std::size_t Bases(std::uint8_t set)
{
    return static_cast<std::size_t>(((set >> 0) & 1) + ((set >> 1) & 1) + ((set >> 2) & 1) + ((set >> 3) & 1));
}

std::uint8_t ComplementSet(std::uint8_t set)
{
    return static_cast<std::uint8_t>(((set & 1) << 3) | ((set & 2) << 1) | ((set & 4) >> 1) | ((set & 8) >> 3));
}

}  // namespace

SiteSearch::SiteSearch(std::vector<const Enzyme*> enzymes) : enzymes_(std::move(enzymes))
{
    compile();
}

void SiteSearch::compile()
{
    for (std::size_t i = 0; i < enzymes_.size(); ++i) {
        const Enzyme& e = *enzymes_[i];
        if (!e.CutKnown() || e.site.empty())
            continue;
        Pattern shown{i, false, e.Palindromic(), {}};
        for (char c : e.site)
            shown.sets.push_back(MotifCodeSet(static_cast<unsigned char>(c)));
        if (!shown.both) {
            Pattern reverse{i, true, false, {}};
            for (auto it = shown.sets.rbegin(); it != shown.sets.rend(); ++it)
                reverse.sets.push_back(ComplementSet(*it));
            patterns_.push_back(std::move(shown));
            patterns_.push_back(std::move(reverse));
        } else {
            patterns_.push_back(std::move(shown));
        }
    }

    // Each pattern is anchored on the stretch of its letters that the fewest
    // positions of random letters would match; codes per table.
    std::array<std::vector<std::pair<std::uint32_t, Anchor>>, kWidest + 1> coded;
    for (std::size_t p = 0; p < patterns_.size(); ++p) {
        const std::vector<std::uint8_t>& sets = patterns_[p].sets;
        longest_ = std::max(longest_, sets.size());
        std::size_t bestWidth = 0, bestOffset = 0;
        double bestRate = 2.0;
        for (std::size_t w = 1; w <= std::min(sets.size(), kWidest); ++w) {
            for (std::size_t o = 0; o + w <= sets.size(); ++o) {
                std::size_t codes = 1;
                for (std::size_t j = o; j < o + w; ++j)
                    codes *= Bases(sets[j]);
                if (codes == 0 || codes > kMostCodes)
                    continue;
                const double rate = static_cast<double>(codes) / static_cast<double>(1u << (2 * w));
                if (rate < bestRate) {
                    bestRate = rate;
                    bestWidth = w;
                    bestOffset = o;
                }
            }
        }
        if (bestWidth == 0)
            continue;  // a site letter that stands for no base: never matches
        std::vector<std::uint32_t> codes{0};
        for (std::size_t j = bestOffset; j < bestOffset + bestWidth; ++j) {
            std::vector<std::uint32_t> next;
            for (std::uint32_t c : codes)
                for (std::uint32_t b = 0; b < 4; ++b)
                    if (sets[j] & (1u << b))
                        next.push_back(c * 4 + b);
            codes = std::move(next);
        }
        for (std::uint32_t c : codes)
            coded[bestWidth].push_back({c, Anchor{static_cast<std::uint32_t>(p), static_cast<std::uint32_t>(bestOffset)}});
    }
    for (std::size_t w = 1; w <= kWidest; ++w) {
        if (coded[w].empty())
            continue;
        Table table;
        table.width = w;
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
        tables_.push_back(std::move(table));
    }
}

void SiteSearch::cutsOf(const Pattern& pattern, std::size_t start, std::size_t length, bool circular,
                        std::vector<std::size_t>& cuts) const
{
    const Enzyme& e = *enzymes_[pattern.enzyme];
    const auto n = static_cast<std::int64_t>(length);
    const std::int64_t first = static_cast<std::int64_t>(start) + 1;
    auto add = [&](std::int64_t top, int overhang) {
        if (circular) {
            cuts.push_back(static_cast<std::size_t>(((top - 1) % n + n) % n + 1));
            return;
        }
        // Both strands must be cut between two letters.
        const std::int64_t bottom = top - overhang;
        if (top >= 2 && top <= n && bottom >= 2 && bottom <= n)
            cuts.push_back(static_cast<std::size_t>(top));
    };
    if (!pattern.reverse) {
        add(first + e.fst5, e.Overhang());
        if (e.CutsTwice())
            add(first + e.scd5, e.Overhang(true));
    }
    if (pattern.reverse || pattern.both) {
        // Read on the lower strand, the site's end lies at `first`.
        add(first - e.fst3, e.Overhang());
        if (e.CutsTwice())
            add(first - e.scd3, e.Overhang(true));
    }
}

std::vector<EnzymeCuts> SiteSearch::Run(std::string_view letters, const SearchOptions& options) const
{
    const std::size_t n = letters.size();
    const bool circular = options.circular;
    std::vector<std::vector<std::size_t>> starts(patterns_.size());
    if (n == 0 || patterns_.empty())
        return {};
    const std::array<std::uint8_t, 256>& baseCodes = BaseCodes();
    const auto* bytes = reinterpret_cast<const unsigned char*>(letters.data());

    auto matches = [&](const Pattern& pattern, std::size_t s) {
        const std::size_t m = pattern.sets.size();
        if (s + m <= n) {
            for (std::size_t j = 0; j < m; ++j)
                if ((LetterBit(bytes[s + j]) & pattern.sets[j]) == 0)
                    return false;
            return true;
        }
        if (!circular || m > n)
            return false;
        for (std::size_t j = 0; j < m; ++j)
            if ((LetterBit(bytes[(s + j) % n]) & pattern.sets[j]) == 0)
                return false;
        return true;
    };

    // One pass; on a circle it reads on past the end into the first letters,
    // for the sites that the origin cuts.
    const std::size_t end = circular ? n + longest_ - 1 : n;
    std::uint32_t code = 0;
    std::size_t run = 0;
    for (std::size_t i = 0; i < end; ++i) {
        if ((i & 0xFFFF) == 0 && options.cancel && options.cancel->load(std::memory_order_relaxed))
            return {};
        const std::uint8_t b = baseCodes[bytes[i < n ? i : i % n]];
        if (b == kNoBase) {
            run = 0;
            continue;
        }
        code = ((code << 2) | b) & 0xFFFFu;
        ++run;
        for (const Table& table : tables_) {
            if (run < table.width)
                continue;
            const std::uint32_t k = code & ((1u << (2 * table.width)) - 1);
            for (std::uint32_t a = table.first[k]; a < table.first[k + 1]; ++a) {
                const Anchor& anchor = table.anchors[a];
                const std::size_t back = table.width - 1 + anchor.offset;
                if (i < back)
                    continue;  // its start lies before the first letter (on a circle: found at the end)
                const std::size_t s = i - back;
                if (s >= n)
                    continue;
                if (matches(patterns_[anchor.pattern], s))
                    starts[anchor.pattern].push_back(s);
            }
        }
    }

    std::vector<EnzymeCuts> out;
    std::size_t p = 0;
    while (p < patterns_.size()) {
        const std::size_t enzyme = patterns_[p].enzyme;
        EnzymeCuts result;
        result.enzyme = enzymes_[enzyme];
        for (; p < patterns_.size() && patterns_[p].enzyme == enzyme; ++p) {
            for (std::size_t s : starts[p]) {
                const std::size_t before = result.cuts.size();
                cutsOf(patterns_[p], s, n, circular, result.cuts);
                // A site that cuts nowhere (at the end of a linear sequence) is left out.
                if (options.keepSites && result.cuts.size() > before)
                    result.sites.push_back(Site{s, patterns_[p].reverse});
            }
            std::vector<std::size_t>().swap(starts[p]);
        }
        if (result.cuts.empty())
            continue;
        std::sort(result.cuts.begin(), result.cuts.end());
        result.cuts.erase(std::unique(result.cuts.begin(), result.cuts.end()), result.cuts.end());
        std::sort(result.sites.begin(), result.sites.end(),
                  [](const Site& a, const Site& b) { return a.start < b.start || (a.start == b.start && a.reverse < b.reverse); });
        out.push_back(std::move(result));
    }
    return out;
}

}  // namespace seq::analysis
