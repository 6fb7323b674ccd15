// The rows of labels above the linear map's lanes: the boxes in each (left
// edge to right edge) and the vertical leaders that pass through each on
// their way to a row above, so that a new box covers no leader and a new
// leader passes no box.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace seqmap {

class LabelRows {
public:
    LabelRows(std::size_t count, double minX, double maxX);

    // Whether a leader at x may pass through row r.
    bool Passes(std::size_t r, double x) const;
    // The left edge of a box `w` wide in row r that holds x, nearest to
    // centring on it (or, `leftOf`, to ending at it); none when the row has
    // no room there.
    std::optional<double> Slot(std::size_t r, double x, double w, bool leftOf) const;
    // Puts a box in row r whose leader stands at leaderX below it.
    void Put(std::size_t r, double left, double w, double leaderX);

private:
    std::vector<std::map<double, double>> boxes_;  // left edge to right edge
    std::vector<std::set<double>> leaders_;
    double minX_, maxX_;
    double widest_ = 0;
};

}  // namespace seqmap
