#include "seq/analysis/SiteSearch.h"

#include <algorithm>
#include <array>
#include <limits>
#include <thread>
#include <utility>

#include "io/HugePages.h"
#include "seq/Motif.h"

namespace seq::analysis {

namespace {

// Anchors are at most this many letters: 4^6 codes in the widest table, which
// stays in the first-level cache.
constexpr std::size_t kWidest = 6;
// An anchor stands for at most this many codes of its width.
constexpr std::size_t kMostCodes = 256;
constexpr std::uint8_t kNoBase = 4;
// Letters from which the search is shared among threads, and how many at most.
constexpr std::size_t kParallelLetters = std::size_t{1} << 20;
constexpr std::size_t kMostThreads = 4;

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

// Fresh memory of many megabytes is filled page by page; huge pages make
// that many times cheaper (a third of the search of a genome otherwise).
template <typename T>
void ReserveLarge(std::vector<T>& v, std::size_t count)
{
    v.reserve(count);
    if (v.capacity() * sizeof(T) >= 2 * io::kHugePage)
        io::AdviseHugePages(v.data(), v.capacity() * sizeof(T));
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
        patterns_[p].probability = 1.0;
        for (std::uint8_t set : sets)
            patterns_[p].probability *= static_cast<double>(Bases(set)) / 4.0;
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

std::vector<EnzymeCuts> SiteSearch::Run(std::string_view letters, const SearchOptions& options) const
{
    // Site starts take half the room as 32-bit numbers where they fit.
    if (letters.size() <= std::numeric_limits<std::uint32_t>::max())
        return run<std::uint32_t>(letters, options);
    return run<std::size_t>(letters, options);
}

template <typename Start>
std::vector<EnzymeCuts> SiteSearch::run(std::string_view letters, const SearchOptions& options) const
{
    const std::size_t n = letters.size();
    const bool circular = options.circular;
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
    auto stopped = [&] { return options.cancel && options.cancel->load(std::memory_order_relaxed); };

    // One pass; on a circle it reads on past the end into the first letters,
    // for the sites that the origin cuts. Long letters are read in parts on
    // several threads, each part's sites (in the order of their start) after
    // those of the part before.
    const std::size_t end = circular ? n + longest_ - 1 : n;
    const std::size_t parts =
        options.threads > 0 ? options.threads
        : n < kParallelLetters ? 1
                               : std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kMostThreads);
    std::vector<std::vector<std::vector<Start>>> found(parts, std::vector<std::vector<Start>>(patterns_.size()));
    auto scan = [&](std::size_t part) {
        const std::size_t lo = end / parts * part;
        const std::size_t hi = part + 1 == parts ? end : end / parts * (part + 1);
        std::vector<std::vector<Start>>& starts = found[part];
        // Room for about the sites that random letters would hold.
        for (std::size_t p = 0; p < patterns_.size(); ++p)
            ReserveLarge(starts[p], static_cast<std::size_t>(std::min(static_cast<double>(hi - lo),
                                                                      static_cast<double>(hi - lo) * patterns_[p].probability * 1.05 + 16)));
        std::uint32_t code = 0;
        std::size_t run = 0;
        // The letters just before the part make its first anchors whole.
        for (std::size_t i = lo >= kWidest ? lo - (kWidest - 1) : 0; i < hi; ++i) {
            if ((i & 0xFFFF) == 0 && stopped())
                return;
            const std::uint8_t b = baseCodes[bytes[i < n ? i : i % n]];
            if (b == kNoBase) {
                run = 0;
                continue;
            }
            code = ((code << 2) | b) & 0xFFFFu;
            ++run;
            if (i < lo)
                continue;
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
                        starts[anchor.pattern].push_back(static_cast<Start>(s));
                }
            }
        }
    };

    // Then each enzyme's cuts from its sites, the enzymes shared among the threads.
    std::vector<std::pair<std::size_t, std::size_t>> groups;  // patterns [first, last) of an enzyme
    for (std::size_t p = 0; p < patterns_.size();) {
        std::size_t last = p;
        while (last < patterns_.size() && patterns_[last].enzyme == patterns_[p].enzyme)
            ++last;
        groups.emplace_back(p, last);
        p = last;
    }
    std::vector<EnzymeCuts> results(groups.size());
    std::atomic<std::size_t> nextGroup{0};
    auto cut = [&] {
        std::vector<std::vector<Start>> starts(patterns_.size());
        for (std::size_t g = nextGroup++; g < groups.size() && !stopped(); g = nextGroup++) {
            const auto [first, last] = groups[g];
            for (std::size_t p = first; p < last; ++p) {
                if (parts == 1) {
                    starts[p] = std::move(found[0][p]);
                    continue;
                }
                std::size_t total = 0;
                for (std::size_t part = 0; part < parts; ++part)
                    total += found[part][p].size();
                ReserveLarge(starts[p], total);
                for (std::size_t part = 0; part < parts; ++part) {
                    starts[p].insert(starts[p].end(), found[part][p].begin(), found[part][p].end());
                    std::vector<Start>().swap(found[part][p]);
                }
            }
            EnzymeCuts& result = results[g];
            result.enzyme = enzymes_[patterns_[first].enzyme];
            cutsOf(first, last, starts, n, circular, result.cuts);
            if (!result.cuts.empty() && options.keepSites)
                sitesOf(first, last, starts, n, circular, result.sites);
            for (std::size_t p = first; p < last; ++p)
                std::vector<Start>().swap(starts[p]);
        }
    };

    if (parts == 1) {
        scan(0);
        if (!stopped())
            cut();
    } else {
        std::vector<std::thread> threads;
        for (std::size_t part = 1; part < parts; ++part)
            threads.emplace_back(scan, part);
        scan(0);
        for (std::thread& t : threads)
            t.join();
        threads.clear();
        if (!stopped()) {
            for (std::size_t t = 1; t < parts; ++t)
                threads.emplace_back(cut);
            cut();
            for (std::thread& t : threads)
                t.join();
        }
    }
    if (stopped())
        return {};
    std::vector<EnzymeCuts> out;
    for (EnzymeCuts& r : results)
        if (!r.cuts.empty())
            out.push_back(std::move(r));
    return out;
}

template <typename Start>
void SiteSearch::cutsOf(std::size_t first, std::size_t last, const std::vector<std::vector<Start>>& starts,
                        std::size_t length, bool circular, std::vector<std::size_t>& cuts) const
{
    const Enzyme& e = *enzymes_[patterns_[first].enzyme];
    const auto n = static_cast<std::int64_t>(length);
    // Each cut of each pattern is a stream of cuts in the order of the sites
    // (on a circle from the site whose cut comes first after the origin); the
    // streams are merged straight into the cuts, each cut once.
    struct Stream {
        const std::vector<Start>* starts;
        std::int64_t delta;  // from the site's first letter (0-based) to the cut's number
        int overhang;
        std::size_t at = 0;
        std::size_t left = 0;
        std::int64_t head = 0;  // the next cut; 0 when the stream is done
    };
    std::vector<Stream> streams;
    auto addStream = [&](std::size_t p, std::int64_t delta, int overhang) {
        Stream stream{&starts[p], delta + 1, overhang};
        stream.left = starts[p].size();
        if (circular && stream.left > 0) {
            // The cut numbers ((s + delta) mod n) + 1 rise from the first site at or past t.
            const std::int64_t t = ((-stream.delta + 1) % n + n) % n;
            stream.at = static_cast<std::size_t>(
                std::lower_bound(starts[p].begin(), starts[p].end(), static_cast<std::size_t>(t),
                                 [](Start a, std::size_t b) { return static_cast<std::size_t>(a) < b; })
                - starts[p].begin());
            if (stream.at == starts[p].size())
                stream.at = 0;
        }
        streams.push_back(stream);
    };
    for (std::size_t p = first; p < last; ++p) {
        const Pattern& pattern = patterns_[p];
        if (!pattern.reverse) {
            addStream(p, e.fst5, e.Overhang());
            if (e.CutsTwice())
                addStream(p, e.scd5, e.Overhang(true));
        }
        if (pattern.reverse || pattern.both) {
            // Read on the lower strand, the site ends at its first letter.
            addStream(p, -static_cast<std::int64_t>(e.fst3), e.Overhang());
            if (e.CutsTwice())
                addStream(p, -static_cast<std::int64_t>(e.scd3), e.Overhang(true));
        }
    }
    auto advance = [&](Stream& stream) {
        while (stream.left > 0) {
            const std::int64_t top = static_cast<std::int64_t>((*stream.starts)[stream.at]) + stream.delta;
            --stream.left;
            if (++stream.at == stream.starts->size())
                stream.at = 0;
            if (circular) {
                stream.head = ((top - 1) % n + n) % n + 1;
                return;
            }
            // Both strands must be cut between two letters.
            const std::int64_t bottom = top - stream.overhang;
            if (top >= 2 && top <= n && bottom >= 2 && bottom <= n) {
                stream.head = top;
                return;
            }
        }
        stream.head = 0;
    };
    std::size_t total = 0;
    for (Stream& stream : streams) {
        total += stream.left;
        advance(stream);
    }
    ReserveLarge(cuts, total);
    for (;;) {
        Stream* lowest = nullptr;
        for (Stream& stream : streams)
            if (stream.head != 0 && (!lowest || stream.head < lowest->head))
                lowest = &stream;
        if (!lowest)
            break;
        const auto cut = static_cast<std::size_t>(lowest->head);
        if (cuts.empty() || cuts.back() != cut)
            cuts.push_back(cut);
        advance(*lowest);
    }
}

bool SiteSearch::cutsAnywhere(const Pattern& pattern, std::size_t start, std::size_t length) const
{
    const Enzyme& e = *enzymes_[pattern.enzyme];
    const auto n = static_cast<std::int64_t>(length);
    const std::int64_t first = static_cast<std::int64_t>(start) + 1;
    auto within = [n](std::int64_t top, int overhang) {
        return top >= 2 && top <= n && top - overhang >= 2 && top - overhang <= n;
    };
    bool cuts = false;
    if (!pattern.reverse)
        cuts = within(first + e.fst5, e.Overhang()) || (e.CutsTwice() && within(first + e.scd5, e.Overhang(true)));
    if (pattern.reverse || pattern.both)
        cuts = cuts || within(first - e.fst3, e.Overhang()) || (e.CutsTwice() && within(first - e.scd3, e.Overhang(true)));
    return cuts;
}

template <typename Start>
void SiteSearch::sitesOf(std::size_t first, std::size_t last, const std::vector<std::vector<Start>>& starts,
                         std::size_t length, bool circular, std::vector<Site>& sites) const
{
    // Only the sites that cut somewhere: on a linear sequence a site at an
    // end may not.
    for (std::size_t p = first; p < last; ++p) {
        const std::size_t from = sites.size();
        for (const Start s : starts[p])
            if (circular || cutsAnywhere(patterns_[p], s, length))
                sites.push_back(Site{s, patterns_[p].reverse});
        std::inplace_merge(sites.begin(), sites.begin() + static_cast<std::ptrdiff_t>(from), sites.end(),
                           [](const Site& a, const Site& b) { return a.start < b.start; });
    }
}

}  // namespace seq::analysis
