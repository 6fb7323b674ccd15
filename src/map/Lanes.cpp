/*
 * Assigns lanes in one sweep: extents across the origin each open a lane first, free only between
 * their two pieces; the rest, by start, take a lane from a min-heap of free-from positions that is
 * free at their start and stays free to their end, or else a new unbounded lane.
 */
#include "Lanes.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <numeric>
#include <queue>
#include <utility>

namespace seqmap {

std::vector<std::size_t> AssignLanes(const std::vector<Extent>& extents, double period, double gap)
{
    const std::size_t n = extents.size();
    std::vector<std::size_t> lane(n, 0);
    std::vector<double> limit;  // per lane: where its piece before the origin begins
    using Free = std::pair<double, std::size_t>;  // a lane's end, the lane
    std::priority_queue<Free, std::vector<Free>, std::greater<Free>> heap;

    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    const auto wraps = [&](std::size_t i) { return period > 0 && extents[i].end > period; };
    const auto firstLine = std::stable_partition(order.begin(), order.end(), wraps);
    // Each extent across the origin holds 0 and needs a lane of its own.
    for (auto it = order.begin(); it != firstLine; ++it) {
        const Extent& e = extents[*it];
        lane[*it] = limit.size();
        // Period 100, gap 1: [90, 110] leaves lane 0 free from 11 up to 89; [20, 50] fits it, but
        // [60, 95] ends past 89 and opens a lane.
        heap.push({e.end - period + gap, limit.size()});
        limit.push_back(e.start - gap);
    }
    std::stable_sort(firstLine, order.end(), [&](std::size_t a, std::size_t b) { return extents[a].start < extents[b].start; });
    std::vector<Free> aside;
    for (auto it = firstLine; it != order.end(); ++it) {
        const Extent& e = extents[*it];
        std::size_t chosen = std::numeric_limits<std::size_t>::max();
        // Ties on the free-from position go to the lower lane number.
        while (!heap.empty() && heap.top().first <= e.start) {
            const Free top = heap.top();
            heap.pop();
            if (e.end <= limit[top.second]) {
                chosen = top.second;
                break;
            }
            // Lanes set aside go back afterward, since a later extent may end sooner.
            aside.push_back(top);  // free here, but not up to this extent's end
        }
        for (const Free& f : aside)
            heap.push(f);
        aside.clear();
        if (chosen == std::numeric_limits<std::size_t>::max()) {
            chosen = limit.size();
            limit.push_back(std::numeric_limits<double>::infinity());
        }
        lane[*it] = chosen;
        heap.push({e.end + gap, chosen});
    }
    return lane;
}

}  // namespace seqmap
