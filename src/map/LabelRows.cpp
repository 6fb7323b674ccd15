/*
 * Keeps for each row its boxes by left edge and the x of the leaders crossing it. Slot places a
 * box by banning ranges of left edges and searching the free gaps, Passes tests a leader against
 * the box nearest x, and Put records both. Rows count upward from 0, so a leader to row r crosses
 * rows 0 to r - 1.
 */
#include "LabelRows.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace seqmap {

namespace {
constexpr double kBoxGap = 4;
}  // namespace

LabelRows::LabelRows(std::size_t count, double minX, double maxX)
    : boxes_(count), leaders_(count), minX_(minX), maxX_(maxX)
{
}

bool LabelRows::Passes(std::size_t r, double x) const
{
    const auto& row = boxes_[r];
    // With boxes kept apart by Slot, only the last one starting at or before x + 1 can hold x: a
    // box ending at 30 blocks x = 31 and passes x = 32.
    auto it = row.upper_bound(x + 1);
    if (it == row.begin())
        return true;
    --it;
    return it->second < x - 1;
}

std::optional<double> LabelRows::Slot(std::size_t r, double x, double w, bool leftOf) const
{
    // The box must reach at least 1 past x on each side; leftOf lets its right edge fall only
    // between x + 1 and x + 3.
    const double lo = std::max(minX_, x - w + 1);
    // Ending at x, a box leaves the feet to its right free.
    const double hi = std::min(maxX_ - w, leftOf ? std::max(lo, x - w + 3) : x - 1);
    if (lo > hi)
        return std::nullopt;
    // Obstacles as the ranges of left edges they forbid.
    std::vector<std::pair<double, double>> ban;
    const auto& row = boxes_[r];
    // Starting widest_ + kBoxGap before lo catches every box that could reach into the range.
    for (auto it = row.lower_bound(lo - widest_ - kBoxGap); it != row.end() && it->first < hi + w + kBoxGap; ++it)
        ban.push_back({it->first - kBoxGap - w, it->second + kBoxGap});
    const auto& passing = leaders_[r];
    for (auto it = passing.lower_bound(lo - 2); it != passing.end() && *it <= hi + w + 2; ++it)
        ban.push_back({*it - 1.5 - w, *it + 1.5});
    std::sort(ban.begin(), ban.end());
    // x = 100, w = 40 and no obstacles give lo 61, hi 99 and want 80: the box spans 80 to 120.
    const double want = std::clamp(leftOf ? x - w + 1 : x - w / 2, lo, hi);
    std::optional<double> best;
    double from = lo;
    const auto consider = [&](double a, double b) {
        if (a > b)
            return;
        const double p = std::clamp(want, a, b);
        if (!best || std::abs(p - want) < std::abs(*best - want))
            best = p;
    };
    for (const auto& [a, b] : ban) {
        consider(from, std::min(hi, a));
        from = std::max(from, b);
    }
    consider(from, hi);
    return best;
}

void LabelRows::Put(std::size_t r, double left, double w, double leaderX)
{
    boxes_[r][left] = left + w;
    widest_ = std::max(widest_, w);
    for (std::size_t below = 0; below < r; ++below)
        leaders_[below].insert(leaderX);
}

}  // namespace seqmap
