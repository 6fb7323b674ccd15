// Where Dam (GATC) and Dcm (CCWGG) methylation may block a site.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace seq::analysis {

class Methylation {
public:
    // Finds the methylation sites of `letters` (across the origin on a circle).
    Methylation(std::string_view letters, bool circular);

    // The methylases ("Dam", "Dcm") one of whose sites shares a letter with
    // the `size` letters from 0-based `start` (which may run past the end on
    // a circle), in the table's order.
    std::vector<std::string_view> Overlapping(std::size_t start, std::size_t size) const;

    // "may be blocked by Dam methylation", "... by Dam/Dcm methylation", or
    // empty when neither overlaps.
    static std::string BlockedText(const std::vector<std::string_view>& methylases);

private:
    struct Sites {
        std::string_view methylase;
        std::size_t size = 0;
        std::vector<std::size_t> starts;  // increasing
    };
    std::vector<Sites> sites_;  // one per methylase
    std::size_t length_ = 0;
    bool circular_ = false;
};

}  // namespace seq::analysis
