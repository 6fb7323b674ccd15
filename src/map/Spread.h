// Places boxes in a row in a given order as near as they can be to where
// each wants to be, without overlapping.
#pragma once

#include <vector>

namespace seqmap {

// Positions p (the starts of boxes of `size`, in this order) that minimise
// the sum of (p[i] - want[i])^2 under p[i + 1] >= p[i] + size[i] + gap,
// p[0] >= lo and p[last] + size[last] <= hi. That is isotonic regression of
// want[i] minus the room the boxes before i take, solved by
// pool-adjacent-violators in O(n), then held within the bounds. The boxes
// must fit between lo and hi.
std::vector<double> SpreadInOrder(const std::vector<double>& want, const std::vector<double>& size, double gap, double lo,
                                  double hi);

// The room boxes of `size` take in a row with `gap` between them.
double RoomTaken(const std::vector<double>& size, double gap);

}  // namespace seqmap
