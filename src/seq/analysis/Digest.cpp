#include "seq/analysis/Digest.h"

#include <algorithm>
#include <utility>

namespace seq::analysis {

std::vector<Fragment> Digest(const std::vector<EnzymeCuts>& enzymes, std::size_t length, bool circular)
{
    std::vector<Fragment> out;
    if (length == 0)
        return out;
    // Every cut with its enzyme, by position, then in the order the enzymes came.
    std::vector<std::pair<std::size_t, std::size_t>> cuts;
    for (std::size_t e = 0; e < enzymes.size(); ++e)
        for (std::size_t c : enzymes[e].cuts)
            cuts.emplace_back(c, e);
    std::sort(cuts.begin(), cuts.end());
    // The positions, each once, with the enzymes cutting there.
    std::vector<std::size_t> at;
    std::vector<std::vector<const Enzyme*>> by;
    for (const auto& [position, e] : cuts) {
        if (at.empty() || at.back() != position) {
            at.push_back(position);
            by.emplace_back();
        }
        by.back().push_back(enzymes[e].enzyme);
    }
    const std::size_t k = at.size();
    if (k == 0) {
        out.push_back(Fragment{1, length, length, {}, {}});
        return out;
    }
    if (!circular) {
        std::size_t from = 1;
        std::vector<const Enzyme*> left;
        for (std::size_t i = 0; i < k; ++i) {
            out.push_back(Fragment{from, at[i] - 1, at[i] - from, left, by[i]});
            from = at[i];
            left = by[i];
        }
        out.push_back(Fragment{from, length, length - from + 1, left, {}});
        return out;
    }
    for (std::size_t i = 0; i < k; ++i) {
        const std::size_t next = i + 1 < k ? at[i + 1] : at[0];
        const std::size_t size = i + 1 < k ? at[i + 1] - at[i] : length - at[i] + at[0];
        const std::size_t end = next == 1 ? length : next - 1;
        out.push_back(Fragment{at[i], end, size, by[i], by[i + 1 < k ? i + 1 : 0]});
    }
    return out;
}

}  // namespace seq::analysis
