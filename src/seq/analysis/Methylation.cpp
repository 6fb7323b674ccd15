#include "seq/analysis/Methylation.h"

#include <algorithm>
#include <cstdint>

#include "seq/Motif.h"
#include "seq/analysis/Enzymes.h"

namespace seq::analysis {

namespace {

std::uint8_t LetterSet(char c)
{
    switch (c) {
    case 'A': case 'a': return 1;
    case 'C': case 'c': return 2;
    case 'G': case 'g': return 4;
    case 'T': case 't': return 8;
    default: return 0;
    }
}

}  // namespace

Methylation::Methylation(std::string_view letters, bool circular) : length_(letters.size()), circular_(circular)
{
    const std::size_t n = letters.size();
    for (const MethylationSite& m : MethylationSites()) {
        auto it = std::find_if(sites_.begin(), sites_.end(), [&](const Sites& s) { return s.methylase == m.methylase; });
        if (it == sites_.end()) {
            sites_.push_back(Sites{m.methylase, m.site.size(), {}});
            it = sites_.end() - 1;
        }
        const std::size_t k = m.site.size();
        if (k == 0 || k > n)
            continue;
        std::vector<std::uint8_t> sets;
        for (char c : m.site)
            sets.push_back(MotifCodeSet(static_cast<unsigned char>(c)));
        const std::size_t last = circular ? n : n - k + 1;
        for (std::size_t s = 0; s < last; ++s) {
            bool match = true;
            for (std::size_t j = 0; j < k && match; ++j)
                match = (LetterSet(letters[(s + j) % n]) & sets[j]) != 0;
            if (match)
                it->starts.push_back(s);
        }
        it->size = std::max(it->size, k);
    }
    for (Sites& s : sites_)
        std::sort(s.starts.begin(), s.starts.end());
}

std::vector<std::string_view> Methylation::Overlapping(std::size_t start, std::size_t size) const
{
    std::vector<std::string_view> out;
    const auto n = static_cast<std::int64_t>(length_);
    for (const Sites& sites : sites_) {
        // A methylation site from d shares a letter when d lies in
        // (start - its size, start + size); on a circle also a lap away.
        bool found = false;
        const std::int64_t lo = static_cast<std::int64_t>(start) - static_cast<std::int64_t>(sites.size) + 1;
        const std::int64_t hi = static_cast<std::int64_t>(start + size) - 1;
        for (const std::int64_t lap : circular_ ? std::vector<std::int64_t>{-n, 0, n} : std::vector<std::int64_t>{0}) {
            const std::int64_t a = std::max<std::int64_t>(lo + lap, 0);
            const std::int64_t b = hi + lap;
            if (b < a)
                continue;
            auto it = std::lower_bound(sites.starts.begin(), sites.starts.end(), static_cast<std::size_t>(a));
            if (it != sites.starts.end() && static_cast<std::int64_t>(*it) <= b) {
                found = true;
                break;
            }
        }
        if (found)
            out.push_back(sites.methylase);
    }
    return out;
}

std::string Methylation::BlockedText(const std::vector<std::string_view>& methylases)
{
    if (methylases.empty())
        return {};
    std::string text = "may be blocked by ";
    for (std::size_t i = 0; i < methylases.size(); ++i) {
        if (i > 0)
            text += "/";
        text += methylases[i];
    }
    return text + " methylation";
}

}  // namespace seq::analysis
