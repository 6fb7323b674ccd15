// Lanes for things drawn along a line or a circle: those that meet go on
// separate lanes, and as few lanes are used as the order allows.
#pragma once

#include <cstddef>
#include <vector>

namespace seqmap {

// An extent from `start` to `end` (start < end). On a circle of `period`,
// start lies in [0, period) and an extent across the origin ends past
// period: it also takes [0, end - period).
struct Extent {
    double start = 0;
    double end = 0;
};

// The lane of each extent: extents on one lane keep at least `gap` between
// them. Interval partitioning: the extents by their starts, a min-heap of
// the lanes' ends, O(n log n), the fewest lanes possible on a line. Those
// across the origin (period > 0) take their lanes first; a lane of theirs
// takes others only between their two pieces.
std::vector<std::size_t> AssignLanes(const std::vector<Extent>& extents, double period, double gap);

}  // namespace seqmap
