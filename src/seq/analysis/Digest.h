// The fragments that a set of enzymes cut a sequence into.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "seq/analysis/SiteSearch.h"

namespace seq::analysis {

struct Fragment {
    std::size_t start = 0;   // 1-based first letter
    std::size_t end = 0;     // 1-based last letter; smaller than start across the origin
    std::size_t length = 0;  // letters
    // The enzymes that cut at each end, in the order given; none at the end
    // of a linear sequence.
    std::vector<const Enzyme*> left;
    std::vector<const Enzyme*> right;
};

// The fragments of a sequence of `length` letters cut at the cuts of
// `enzymes` (as SiteSearch gives them), in increasing order of start. Uncut,
// the sequence is one fragment from 1 to `length` with no enzyme at either
// end; a circle cut once is one fragment of full length, from the cut to the
// letter before it.
std::vector<Fragment> Digest(const std::vector<EnzymeCuts>& enzymes, std::size_t length, bool circular);

}  // namespace seq::analysis
