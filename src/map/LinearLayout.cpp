// The linear map, from the top: the title, the rows of labels, the marks of
// the cut sites, the features' lanes, the ORFs' lanes and the ruler. A label
// stands on its feature's arrow when it fits there; otherwise in the lowest
// row with room right above its feature, joined to it by a vertical leader
// that passes no label below it.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>
#include <utility>

#include "LabelRows.h"
#include "MapParts.h"
#include "Ruler.h"

namespace seqmap {

namespace {

constexpr double kSide = 10;
constexpr double kRowGap = 2;
constexpr double kBoxGap = 4;  // between labels in a row, as LabelRows keeps them
constexpr std::size_t kAutoRows = 14;
// Where the height is free, the rows grow with the labels up to this many:
// past it the leaders' feet, kept apart on the arrows, are the limit.
constexpr std::size_t kMostRows = 48;

// One piece of a part within one lap of the entry.
struct Piece {
    double s, e;
    bool reverse;
    bool headStart, headEnd;  // the part's own start or end is here
    std::size_t part;
};

std::vector<Piece> piecesOf(const DrawnFeature& f, double L)
{
    std::vector<Piece> out;
    for (const PartSpan& p : f.parts) {
        double s = p.s, e = p.e;
        if (s >= L) {
            s -= L;
            e -= L;
        }
        if (e > L) {
            out.push_back({s, L, p.reverse, true, false, p.part});
            out.push_back({0, e - L, p.reverse, false, true, p.part});
        } else {
            out.push_back({s, e, p.reverse, true, true, p.part});
        }
    }
    return out;
}

struct Pending {
    MapLabel label;
    std::size_t row = 0;
    double anchorY = 0;  // where its leader starts
    bool fromArrow = false;
    std::size_t arrow = 0;
};

}  // namespace

MapLayout LayOutLinear(const MapInput& input, const MapOptions& o)
{
    MapLayout m;
    m.shape = Shape::Linear;
    m.width = o.width;
    m.length = input.length;
    const auto L = static_cast<double>(input.length);
    m.firstLetter = std::clamp(o.firstLetter, 0.0, L);
    m.lastLetter = std::clamp(o.lastLetter, 0.0, L);
    if (m.lastLetter <= m.firstLetter) {
        m.firstLetter = 0;
        m.lastLetter = L;
    }
    m.left = kSide;
    m.right = std::max(kSide + 1, o.width - kSide);
    const double h = o.textHeight;
    const double boxH = h + 2;
    const Features features = PlaceFeatures(input);
    const Features orfs = o.orfs ? PlaceOrfs(input) : Features{};
    const bool hasSites = !input.sites.empty();
    const double rowsTop = 4 + h + 6;
    const double fixedPart = rowsTop + (hasSites ? 10 : 4) + static_cast<double>(orfs.lanes) * 6 + 4 + 6 + h + 6;
    const auto lanes = static_cast<double>(features.lanes);
    // Lanes tall enough for a label on an arrow, lower when a given height
    // holds no more.
    double laneH = boxH + 2;
    if (o.height > 0 && lanes > 0)
        laneH = std::clamp((o.height - fixedPart) / lanes - 2, 2.0, boxH + 2);
    const double below = fixedPart - rowsTop + lanes * (laneH + 2);
    std::size_t rowCount = kAutoRows;
    // A given height holds as many rows as fit, up to a few more than the
    // usual, or as many as the entry's names want when it is drawn whole
    // (the same for every view of it, so that the lanes stay put as one
    // zooms and scrolls); the rest of it stays below the ruler.
    if (o.height > 0) {
        double names = 0;
        for (const DrawnFeature& d : features.drawn)
            if (const std::size_t n = input.features[d.feature].name.size())
                names += 0.6 * h * static_cast<double>(n) + kBoxGap;
        const double whole = std::min(static_cast<double>(kMostRows), std::ceil(names / std::max(1.0, (o.width - 4) * 0.85)));
        const double fit = std::floor((o.height - rowsTop - below) / (boxH + kRowGap));
        rowCount = static_cast<std::size_t>(std::max(0.0, std::min(fit, std::max(whole, static_cast<double>(kAutoRows + 2)))));
    }

    // The arrows in view, and the lines between parts.
    const auto visible = [&](double s, double e) { return e > m.firstLetter && s < m.lastLetter; };
    // A piece in view as drawn: cut at the view's ends, its point only
    // where its own end is in view.
    const auto arrowOf = [&](const DrawnFeature& f, const Piece& p) {
        MapArrow a;
        a.index = f.feature;
        a.part = p.part;
        a.lane = f.lane;
        a.reverse = p.reverse;
        a.x0 = m.XOf(std::max(p.s, m.firstLetter));
        a.x1 = m.XOf(std::min(p.e, m.lastLetter));
        a.head = p.reverse ? p.headStart && p.s >= m.firstLetter : p.headEnd && p.e <= m.lastLetter;
        return a;
    };
    std::vector<std::vector<std::size_t>> arrowsOf(features.drawn.size());
    m.arrows.reserve(features.drawn.size());
    for (std::size_t d = 0; d < features.drawn.size(); ++d) {
        const DrawnFeature& f = features.drawn[d];
        for (const Piece& p : piecesOf(f, L)) {
            if (!visible(p.s, p.e))
                continue;
            arrowsOf[d].push_back(m.arrows.size());
            m.arrows.push_back(arrowOf(f, p));
        }
        double reach = f.parts.front().s;
        for (const PartSpan& p : f.parts) {
            if (p.s > reach) {
                double j0 = reach, j1 = p.s;
                if (j0 >= L) {
                    j0 -= L;
                    j1 -= L;
                }
                if (j1 <= L && visible(j0, j1))
                    m.joins.push_back({f.feature, m.XOf(std::max(j0, m.firstLetter)), m.XOf(std::min(j1, m.lastLetter)), f.lane * 1.0});
            }
            reach = std::max(reach, p.e);
        }
    }
    for (const DrawnFeature& f : orfs.drawn)
        for (const Piece& p : piecesOf(f, L))
            if (visible(p.s, p.e))
                m.orfs.push_back(arrowOf(f, p));

    // The labels, most important first.
    std::vector<LabelWish> wishes =
        FeatureWishes(input, features, o, [&](std::size_t d) { return !arrowsOf[d].empty(); }, m.named);
    for (std::size_t s = 0; s < input.sites.size(); ++s) {
        const auto cut = static_cast<double>(input.sites[s].cut);
        if (input.sites[s].cut > input.length || cut < m.firstLetter || cut > m.lastLetter)
            continue;
        wishes.push_back(SiteWish(input, s, o));
        m.sites.push_back({s, {m.XOf(cut), 0}, {m.XOf(cut), 0}});
    }
    std::sort(wishes.begin(), wishes.end(), MoreImportant);
    if (o.height <= 0) {
        double wanted = 0;
        for (const LabelWish& w : wishes)
            wanted += w.of == LabelOf::Feature ? w.width + kBoxGap : 0;
        const double need = std::ceil(wanted / std::max(1.0, (o.width - 4) * 0.85));
        rowCount = static_cast<std::size_t>(std::clamp(need, static_cast<double>(kAutoRows), static_cast<double>(kMostRows)));
    }

    LabelRows rows(rowCount, 2, o.width - 2);
    std::set<double> anchors;  // the leaders' x, kept apart
    for (const MapMark& s : m.sites)
        anchors.insert(s.from.x);
    const auto freeAnchor = [&](double x) {
        auto it = anchors.lower_bound(x - 1.5);
        return it == anchors.end() || *it > x + 1.5;
    };
    // The arrows of each lane by their left ends, with the farthest right
    // end so far: whether a leader at x crosses an arrow of a lane above.
    std::vector<std::vector<std::pair<double, double>>> lanesAbove(features.lanes);
    for (const MapArrow& a : m.arrows)
        lanesAbove[a.lane].push_back({a.x0, a.x1});
    for (auto& lane : lanesAbove) {
        std::sort(lane.begin(), lane.end());
        for (std::size_t i = 1; i < lane.size(); ++i)
            lane[i].second = std::max(lane[i].second, lane[i - 1].second);
    }
    const auto clearAbove = [&](double x, std::size_t lane) {
        for (std::size_t l = 0; l < lane; ++l) {
            const auto& spans = lanesAbove[l];
            auto it = std::upper_bound(spans.begin(), spans.end(), std::pair<double, double>{x + 0.5, 1e300});
            if (it != spans.begin() && std::prev(it)->second >= x - 0.5)
                return false;
        }
        return true;
    };
    std::vector<Pending> placed;
    std::vector<bool> inside(m.arrows.size(), false);
    // The widest part of a feature in view: where its label goes.
    const auto widestArrow = [&](const LabelWish& w) {
        std::size_t best = arrowsOf[w.drawn].front();
        for (std::size_t a : arrowsOf[w.drawn])
            if (m.arrows[a].x1 - m.arrows[a].x0 > m.arrows[best].x1 - m.arrows[best].x0)
                best = a;
        return best;
    };
    const auto start = [&](const LabelWish& w) {
        Pending p;
        p.label.of = w.of;
        p.label.index = w.index;
        p.label.text = w.text;
        return p;
    };
    // First the labels that fit on their arrows, clear of its point.
    std::vector<const LabelWish*> rest;
    for (const LabelWish& w : wishes) {
        if (w.of == LabelOf::Feature && laneH >= boxH) {
            const std::size_t best = widestArrow(w);
            const MapArrow& a = m.arrows[best];
            const double head = a.head ? std::min(8.0, (a.x1 - a.x0) / 3) : 0;
            if (!inside[best] && a.x1 - a.x0 - head >= w.width + 8) {
                inside[best] = true;
                Pending p = start(w);
                const double from = a.x0 + (a.reverse ? head : 0), to = a.x1 - (a.reverse ? 0 : head);
                p.label.inside = true;
                p.fromArrow = true;
                p.arrow = best;
                p.label.box = {(from + to - w.width) / 2, 0, w.width, boxH};
                placed.push_back(std::move(p));
                continue;
            }
        }
        rest.push_back(&w);
    }
    // Then the others in rows: the lowest row with room right above the
    // leader's foot, the leader passing no box below.
    const auto tryRows = [&](const LabelWish& w, bool leftOf) {
        Pending p = start(w);
        double ax = 0;
        if (w.of == LabelOf::Feature) {
            const std::size_t best = widestArrow(w);
            const MapArrow& a = m.arrows[best];
            p.fromArrow = true;
            p.arrow = best;
            // The foot on the arrow, apart from the other leaders; in the
            // sweep to the right of those before it, whose boxes end there.
            // Where it can, its leader rises clear of the arrows on the
            // lanes above.
            const double mid = (a.x0 + a.x1) / 2;
            bool found = false;
            const double toward = leftOf ? 1 : -1;
            for (const bool clear : {true, false})
                for (double step = 0; !found && step <= (a.x1 - a.x0) / 2; step += 3)
                    for (double x : {mid + toward * step, mid - toward * step})
                        if (!found && x >= a.x0 && x <= a.x1 && freeAnchor(x) && (!clear || clearAbove(x, a.lane))) {
                            ax = x;
                            found = true;
                        }
            if (!found)
                return false;
        } else {
            ax = m.XOf(static_cast<double>(input.sites[w.index].cut));
        }
        for (std::size_t r = 0; r < rowCount && rows.Passes(r, ax); ++r) {
            if (const std::optional<double> left = rows.Slot(r, ax, w.width, leftOf)) {
                rows.Put(r, *left, w.width, ax);
                if (w.of == LabelOf::Feature)
                    anchors.insert(ax);
                p.row = r;
                p.label.box = {*left, 0, w.width, boxH};
                p.label.leader = {{ax, 0}, {ax, 0}};
                placed.push_back(std::move(p));
                return true;
            }
        }
        return false;
    };
    // The most important that the rows could hold go first, from left to
    // right, each box ending at its leader, so that the rows fill like a
    // staircase and no box hides a foot still to come; then any others that
    // still find room, most important first. The features go so first,
    // then the sites in the room they leave, so that a crowd of sites never
    // costs a feature its name.
    const double budget = static_cast<double>(rowCount) * (o.width - 4) * 0.85;
    double taken = 0;
    const auto fillRows = [&](const std::vector<const LabelWish*>& group) {
        std::size_t chosen = 0;
        while (chosen < group.size() && taken + group[chosen]->width + kBoxGap <= budget)
            taken += group[chosen++]->width + kBoxGap;
        std::vector<const LabelWish*> sweep(group.begin(), group.begin() + static_cast<std::ptrdiff_t>(chosen));
        const auto footOf = [&](const LabelWish* w) {
            if (w->of == LabelOf::Site)
                return m.XOf(static_cast<double>(input.sites[w->index].cut));
            const MapArrow& a = m.arrows[widestArrow(*w)];
            return (a.x0 + a.x1) / 2;
        };
        std::stable_sort(sweep.begin(), sweep.end(), [&](const LabelWish* a, const LabelWish* b) { return footOf(a) < footOf(b); });
        std::vector<bool> done(group.size(), false);
        for (const LabelWish* w : sweep)
            done[static_cast<std::size_t>(std::find(group.begin(), group.end(), w) - group.begin())] = tryRows(*w, true);
        // Past a long run of labels that found no room, the rows are full.
        constexpr std::size_t kGiveUpAfter = 400;
        std::size_t failed = 0;
        for (std::size_t i = 0; i < group.size() && failed < kGiveUpAfter; ++i)
            if (!done[i])
                failed = tryRows(*group[i], false) ? 0 : failed + 1;
    };
    std::vector<const LabelWish*> featureWishes, siteWishes;
    for (const LabelWish* w : rest)
        (w->of == LabelOf::Feature ? featureWishes : siteWishes).push_back(w);
    fillRows(featureWishes);
    fillRows(siteWishes);

    // Now the heights: rows used, then the sites, the lanes, the ORFs, the ruler.
    std::size_t used = 0;
    for (const Pending& p : placed)
        if (!p.label.inside)
            used = std::max(used, p.row + 1);
    const std::size_t shownRows = o.height > 0 ? rowCount : used;
    const double rowsBottom = rowsTop + static_cast<double>(shownRows) * (boxH + kRowGap);
    const double siteTop = rowsBottom + 2;
    m.tracksTop = siteTop + (hasSites ? 10 : 4);
    for (MapArrow& a : m.arrows) {
        a.y0 = m.tracksTop + static_cast<double>(a.lane) * (laneH + 2);
        a.y1 = a.y0 + laneH;
    }
    for (MapJoin& j : m.joins)
        j.y = m.tracksTop + j.y * (laneH + 2) + laneH / 2;
    const double orfTop = m.tracksTop + static_cast<double>(features.lanes) * (laneH + 2);
    for (MapArrow& a : m.orfs) {
        a.y0 = orfTop + static_cast<double>(a.lane) * 6;
        a.y1 = a.y0 + 4;
    }
    m.backboneY = orfTop + static_cast<double>(orfs.lanes) * 6 + 4;
    for (MapMark& s : m.sites) {
        s.from.y = m.backboneY;
        s.to.y = siteTop;
    }
    for (Pending& p : placed) {
        if (p.label.inside) {
            const MapArrow& a = m.arrows[p.arrow];
            p.label.box.y = a.y0 + (laneH - boxH) / 2;
        } else {
            p.label.box.y = rowsBottom - static_cast<double>(p.row + 1) * (boxH + kRowGap) + kRowGap / 2;
            const double foot = p.fromArrow ? m.arrows[p.arrow].y0 : siteTop;
            p.label.leader[0].y = foot;
            p.label.leader[1].y = p.label.box.Bottom();
        }
        if (p.label.of == LabelOf::Feature)
            ++m.labelled;
        m.labels.push_back(std::move(p.label));
    }

    // The ruler.
    const std::string widestTick = Grouped(input.length);
    const double tickW = TextWidthOf(o, widestTick);
    const std::size_t step = TickStep(m.lastLetter - m.firstLetter, m.right - m.left, tickW + 24);
    for (auto at = static_cast<std::size_t>(std::ceil(m.firstLetter / static_cast<double>(step))) * step;
         static_cast<double>(at) <= m.lastLetter; at += step) {
        if (at == 0)
            continue;
        const double x = m.XOf(static_cast<double>(at));
        MapTick t{at, Grouped(at), {x, m.backboneY}, {x, m.backboneY + 5}, {}};
        const double w = TextWidthOf(o, t.text);
        t.textBox = {std::clamp(x - w / 2, 0.0, std::max(0.0, o.width - w)), m.backboneY + 7, w, h};
        m.ticks.push_back(std::move(t));
    }
    m.height = o.height > 0 ? o.height : m.backboneY + 7 + h + 6;

    m.title = input.name;
    m.subtitle = Grouped(input.length) + " bp";
    const double tw = TextWidthOf(o, m.title);
    m.titleBox = {m.left, 4, tw, h};
    m.subtitleBox = {m.left + tw + 12, 4, TextWidthOf(o, m.subtitle), h};
    return m;
}

}  // namespace seqmap
