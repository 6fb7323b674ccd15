#include "seq/analysis/SiteSearch.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <thread>
#include <utility>

#include "io/HugePages.h"
#include "seq/analysis/SitePatterns.h"

namespace seq::analysis {

namespace {

// Letters from which the search is shared among threads, and how many at most.
constexpr std::size_t kParallelLetters = std::size_t{1} << 20;
constexpr std::size_t kMostThreads = 4;

// A letter's bit in a site letter's set (A 1, C 2, G 4, T 8), by its code; none for no base.
constexpr std::uint8_t kBitOf[8] = {1, 2, 4, 8, 0, 0, 0, 0};

// Fresh memory of many megabytes, which the system may give in huge pages:
// one fault per 2 MB rather than per 4 KB.
template <typename Cut>
std::shared_ptr<Cut> NewStore(std::size_t count)
{
    std::shared_ptr<Cut> store(new Cut[std::max<std::size_t>(count, 1)], std::default_delete<Cut[]>());
    if (count * sizeof(Cut) >= 2 * io::kHugePage)
        io::AdviseHugePages(store.get(), count * sizeof(Cut));
    return store;
}

// Sorts numbers that stand at most a few places from where they belong.
template <typename Cut>
void SortNearlySorted(Cut* first, Cut* last)
{
    for (Cut* i = first + (first != last ? 1 : 0); i < last; ++i) {
        const Cut v = *i;
        Cut* j = i;
        for (; j > first && *(j - 1) > v; --j)
            *j = *(j - 1);
        *j = v;
    }
}

}  // namespace

CutList::CutList(const std::vector<std::size_t>& cuts)
{
    auto store = NewStore<std::uint64_t>(cuts.size());
    std::copy(cuts.begin(), cuts.end(), store.get());
    wide_ = store.get();
    size_ = cuts.size();
    store_ = std::move(store);
}

bool operator==(const CutList& a, const CutList& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

bool operator==(const CutList& a, const std::vector<std::size_t>& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

SiteSearch::SiteSearch(std::vector<const Enzyme*> enzymes)
    : enzymes_(std::move(enzymes)), patterns_(std::make_unique<SitePatterns>(enzymes_))
{
}

SiteSearch::~SiteSearch() = default;
SiteSearch::SiteSearch(SiteSearch&&) noexcept = default;
SiteSearch& SiteSearch::operator=(SiteSearch&&) noexcept = default;

std::vector<EnzymeCuts> SiteSearch::Run(std::string_view letters, const SearchOptions& options) const
{
    // Cuts take half the room as 32-bit numbers where they fit (on a
    // circle with room for those not yet turned round the origin).
    if (letters.size() < std::numeric_limits<std::uint32_t>::max() - 4096)
        return run<std::uint32_t>(letters, options);
    return run<std::uint64_t>(letters, options);
}

template <typename Cut>
std::vector<EnzymeCuts> SiteSearch::run(std::string_view letters, const SearchOptions& options) const
{
    const std::size_t n = letters.size();
    const bool circular = options.circular;
    const SitePatterns& compiled = *patterns_;
    const std::vector<PatternGroup>& groups = compiled.Groups();
    if (n == 0 || groups.empty())
        return {};
    auto stopped = [&] { return options.cancel && options.cancel->load(std::memory_order_relaxed); };

    // The letters' bases, on a circle read on past the end into the first
    // letters for the sites that the origin cuts.
    const std::size_t end = circular ? n + compiled.Longest() - 1 : n;
    std::vector<std::uint8_t> codes(end);
    {
        const std::array<std::uint8_t, 256>& baseCodes = BaseCodes();
        const auto* bytes = reinterpret_cast<const unsigned char*>(letters.data());
        for (std::size_t i = 0; i < n; ++i)
            codes[i] = baseCodes[bytes[i]];
        for (std::size_t i = n; i < end; ++i)
            codes[i] = codes[i % n];
    }

    // A letter as the byte of its base's bit (0 for no base), eight to a
    // word when a site is checked; room to read a word past the end.
    std::vector<std::uint8_t> bits(end + 8, 0);
    for (std::size_t i = 0; i < end; ++i)
        bits[i] = kBitOf[codes[i]];
    const auto length = static_cast<std::int64_t>(n);
    // On a circle a cut is kept as its number before it is turned round the
    // origin, less the least delta: the numbers then rise with the sites.
    const std::int64_t least = compiled.LeastDelta();
    const bool tiny = circular && length <= compiled.GreatestDelta() - least + static_cast<std::int64_t>(compiled.Longest());

    std::vector<EnzymeCuts> results(enzymes_.size());
    // One pass for each group of enzymes; each pass writes its cuts into a
    // store of its own, each enzyme's after the one before with the room
    // random letters would fill, any more beside it. They come in the order
    // of the sites found, at most a few places from their order.
    auto pass = [&](const PatternGroup& group) {
        struct Stream {
            Cut* first;
            Cut* at;
            Cut* room;  // its end of the store
            std::vector<Cut> more;
        };
        const std::vector<SitePattern>& patterns = compiled.Patterns();
        std::vector<Stream> streams(group.members.size());
        std::vector<std::size_t> room(group.members.size(), 16);
        std::size_t total = 0;
        for (const PatternGroup::Pattern& p : group.patterns)
            room[p.member] += static_cast<std::size_t>(static_cast<double>(end) * patterns[p.pattern].probability
                                                        * static_cast<double>(p.lastRule - p.firstRule) * 1.05);
        for (std::size_t r : room)
            total += r;
        std::shared_ptr<Cut> store = NewStore<Cut>(total);
        Cut* next = store.get();
        for (std::size_t m = 0; m < streams.size(); ++m) {
            streams[m].first = streams[m].at = next;
            next += room[m];
            streams[m].room = next;
        }
        std::vector<std::vector<Cut>> starts(options.keepSites ? group.patterns.size() : 0);

        // The tables and the write positions as plain locals: the cuts
        // written could otherwise be taken to change them.
        struct Table {
            std::uint32_t width, mask;
            const std::uint32_t* first;
            const Anchor* anchors;
        };
        std::vector<Table> tables;
        for (const AnchorTable& t : group.tables)
            tables.push_back({t.width, t.mask, t.first.data(), t.anchors.data()});
        const PatternGroup::Pattern* const read = group.patterns.data();
        const SiteWords* const words = group.words.data();
        const CutRule* const rules = group.rules.data();
        const std::uint8_t* const letterBits = bits.data();
        std::vector<Cut*> at(streams.size()), roomEnd(streams.size());
        for (std::size_t m = 0; m < streams.size(); ++m) {
            at[m] = streams[m].at;
            roomEnd[m] = streams[m].room;
        }

        std::uint32_t code = 0;
        std::size_t run = 0;
        for (std::size_t i = 0; i < end; ++i) {
            if ((i & 0xFFFF) == 0 && stopped())
                return;
            const std::uint8_t b = codes[i];
            if (b == kNoBase) {
                run = 0;
                continue;
            }
            code = (code << 2) | b;
            ++run;
            for (const Table& table : tables) {
                if (run < table.width)
                    continue;
                const std::uint32_t k = code & table.mask;
                const std::uint32_t lastAnchor = table.first[k + 1];
                for (std::uint32_t a = table.first[k]; a < lastAnchor; ++a) {
                    const Anchor anchor = table.anchors[a];
                    if (i < anchor.back)
                        continue;  // its start lies before the first letter (on a circle: found at the end)
                    const std::size_t s = i - anchor.back;
                    const PatternGroup::Pattern& pattern = read[anchor.pattern];
                    if (s >= n || pattern.length > n || s + pattern.length > end)
                        continue;
                    bool match = true;
                    for (std::uint32_t w = pattern.firstWord; match && w < pattern.lastWord; ++w) {
                        std::uint64_t word;
                        std::memcpy(&word, letterBits + s + 8 * (w - pattern.firstWord), sizeof word);
                        word = (word & words[w].set) | words[w].fill;
                        match = ((word + 0x7F7F7F7F7F7F7F7Full) & 0x8080808080808080ull) == 0x8080808080808080ull;
                    }
                    if (!match)
                        continue;
                    Cut*& to = at[pattern.member];
                    for (std::uint32_t r = pattern.firstRule; r < pattern.lastRule; ++r) {
                        std::int64_t top = static_cast<std::int64_t>(s) + rules[r].delta;
                        if (circular) {
                            top -= least;
                        } else {
                            // Both strands must be cut between two letters.
                            const std::int64_t bottom = top - rules[r].overhang;
                            if (top < 2 || top > length || bottom < 2 || bottom > length)
                                continue;
                        }
                        if (to < roomEnd[pattern.member])
                            *to++ = static_cast<Cut>(top);
                        else
                            streams[pattern.member].more.push_back(static_cast<Cut>(top));
                    }
                    if (options.keepSites)
                        starts[anchor.pattern].push_back(static_cast<Cut>(s));
                }
            }
        }
        for (std::size_t m = 0; m < streams.size(); ++m)
            streams[m].at = at[m];

        // Each enzyme's cuts rising, each once.
        for (std::size_t m = 0; m < streams.size(); ++m) {
            const PatternGroup::Member& member = group.members[m];
            Stream& stream = streams[m];
            std::shared_ptr<Cut> owner = store;
            Cut* first = stream.first;
            std::size_t count = static_cast<std::size_t>(stream.at - stream.first);
            if (!stream.more.empty()) {
                owner = NewStore<Cut>(count + stream.more.size());
                first = owner.get();
                std::copy(stream.first, stream.at, first);
                std::copy(stream.more.begin(), stream.more.end(), first + count);
                count += stream.more.size();
                std::vector<Cut>().swap(stream.more);
            }
            Cut* last = first + count;
            SortNearlySorted(first, last);
            if (circular) {
                // Turned round the origin: those before letter 1 go to the
                // end, those past the last letter to the start.
                for (Cut* c = first; c < last; ++c)
                    *c = static_cast<Cut>(((static_cast<std::int64_t>(*c) + least - 1) % length + length) % length + 1);
                if (tiny) {
                    std::sort(first, last);
                } else {
                    Cut* middle = std::is_sorted_until(first, last);
                    Cut* tail = std::is_sorted_until(middle, last);
                    std::inplace_merge(first, middle, tail);
                    std::inplace_merge(first, tail, last);
                }
            }
            last = std::unique(first, last);
            EnzymeCuts& result = results[member.enzyme];
            result.enzyme = enzymes_[member.enzyme];
            result.cuts = CutList(owner, first, static_cast<std::size_t>(last - first));
            if (!options.keepSites || result.cuts.empty())
                continue;
            // Only the sites that cut somewhere: on a linear sequence a site at an end may not.
            std::size_t found = 0;
            for (std::uint32_t p = member.firstPattern; p < member.lastPattern; ++p)
                found += starts[p].size();
            result.sites.reserve(found);
            for (std::uint32_t p = member.firstPattern; p < member.lastPattern; ++p) {
                const PatternGroup::Pattern& pattern = group.patterns[p];
                const std::size_t from = result.sites.size();
                for (const Cut s : starts[p]) {
                    bool cuts = circular;
                    for (std::uint32_t r = pattern.firstRule; !cuts && r < pattern.lastRule; ++r) {
                        const std::int64_t top = static_cast<std::int64_t>(s) + group.rules[r].delta;
                        const std::int64_t bottom = top - group.rules[r].overhang;
                        cuts = top >= 2 && top <= length && bottom >= 2 && bottom <= length;
                    }
                    if (cuts)
                        result.sites.push_back(Site{s, patterns[pattern.pattern].reverse});
                }
                std::inplace_merge(result.sites.begin(), result.sites.begin() + static_cast<std::ptrdiff_t>(from),
                                   result.sites.end(), [](const Site& a, const Site& b) { return a.start < b.start; });
            }
        }
    };

    const std::size_t threads = std::min(
        groups.size(), options.threads > 0 ? options.threads
                       : n < kParallelLetters
                           ? std::size_t{1}
                           : std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kMostThreads));
    std::atomic<std::size_t> nextGroup{0};
    auto work = [&] {
        for (std::size_t g = nextGroup++; g < groups.size() && !stopped(); g = nextGroup++)
            pass(groups[g]);
    };
    std::vector<std::thread> helpers;
    for (std::size_t t = 1; t < threads; ++t)
        helpers.emplace_back(work);
    work();
    for (std::thread& t : helpers)
        t.join();
    if (stopped())
        return {};
    std::vector<EnzymeCuts> out;
    for (EnzymeCuts& r : results)
        if (!r.cuts.empty())
            out.push_back(std::move(r));
    return out;
}

}  // namespace seq::analysis
