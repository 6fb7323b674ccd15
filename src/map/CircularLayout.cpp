// The circular map: the backbone with the ruler's ticks inside it, the ORFs
// and then the features' lanes outside it, the labels in two columns, one
// each side, joined to their features by a radial stub and an elbow.
#include <algorithm>
#include <cmath>

#include "MapParts.h"
#include "Ruler.h"
#include "Spread.h"

namespace seqmap {

namespace {

// Kept clear between the labels and the page's top and bottom edges, and subtracted once more from
// the room around the circle.
constexpr double kMargin = 6;
// Radial space between neighbouring feature lanes; each lane takes thick + kLaneGap of depth.
constexpr double kLaneGap = 2;
// Vertical space between neighbouring boxes in one column, handed to SpreadInOrder and counted in
// each side's capacity.
constexpr double kLabelGap = 1;
// Labels whose anchors stand closer than this (radians) are moved apart
// along their features, so that their stubs do not lie on one line.
constexpr double kAnchorApart = 0.006;

// A site's lo and hi both equal its alpha, so the nudging in placeSide never moves it; `wish`
// points into the caller's wishes, which must stay unchanged while candidates live.
struct Candidate {
    const LabelWish* wish = nullptr;
    double alpha = 0;     // the anchor's angle in [0, 2 pi)
    double lo = 0, hi = 0;  // how far the anchor may move along its arrow
    double from = 0;      // the anchor's radius
    MapLabel label;
};

// Places one side's labels, dropping the least important until every
// leader runs outward and no two leaders meet.
std::vector<Candidate> placeSide(std::vector<Candidate> side, bool right, const MapLayout& m, double stub, double ring,
                                 double outermost, double boxH)
{
    const double H = m.height, W = m.width;
    const double cx = m.centre.x, cy = m.centre.y;
    // n boxes with their gaps need n * boxH + (n - 1) * kLabelGap <= H - 2 * kMargin; H = 600 and
    // boxH = 14 give (588 + 1) / 15 = 39.27, so 39 labels a side.
    const auto capacity = static_cast<std::size_t>(std::max(0.0, (H - 2 * kMargin + kLabelGap) / (boxH + kLabelGap)));
    const auto first = [](const Candidate& a, const Candidate& b) { return MoreImportant(*a.wish, *b.wish); };
    if (side.size() > capacity) {
        // nth_element keeps the `capacity` most important in no set order; the angular sort below
        // orders them anyway.
        std::nth_element(side.begin(), side.begin() + static_cast<std::ptrdiff_t>(capacity), side.end(), first);
        side.resize(capacity);
    }
    // Each pass either returns or erases one candidate, so the loop ends after at most side.size()
    // passes; an empty side returns on the first.
    for (;;) {
        // Angular order: down the right side, up the left.
        std::vector<std::size_t> order(side.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        // Ascending alpha on the right and descending alpha on the left both make cy - ring *
        // cos(alpha) grow along the order, so `want` lists the boxes from the top of the page
        // down.
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return right ? side[a].alpha < side[b].alpha : side[a].alpha > side[b].alpha;
        });
        std::vector<double> alpha(side.size());
        for (std::size_t k = 0; k < order.size(); ++k) {
            const Candidate& c = side[order[k]];
            double a = c.alpha;
            // An anchor within kAnchorApart of the one before is pushed on, but not past its
            // arrow's end (hi on the right, lo on the left): prev = 1.000, alpha = 1.002, hi =
            // 1.05 give 1.006. Only this copy moves; c.alpha keeps the first anchor.
            if (k > 0) {
                const double prev = alpha[order[k - 1]];
                if (right && a < prev + kAnchorApart)
                    a = std::min(prev + kAnchorApart, c.hi);
                if (!right && a > prev - kAnchorApart)
                    a = std::max(prev - kAnchorApart, c.lo);
            }
            alpha[order[k]] = a;
        }
        std::vector<double> want, size;
        for (std::size_t k : order) {
            // Each box is wanted centred on the height where the ring meets its anchor's angle.
            want.push_back(cy - ring * std::cos(alpha[k]) - boxH / 2);
            size.push_back(boxH);
        }
        // ys[k] is the top of the k-th box in angular order, not of side[k].
        const std::vector<double> ys = SpreadInOrder(want, size, kLabelGap, kMargin, H - kMargin);
        std::size_t worst = side.size();
        for (std::size_t k = 0; k < order.size(); ++k) {
            Candidate& c = side[order[k]];
            const double yc = ys[k] + boxH / 2;
            const double dy = yc - cy;
            // The box's inner edge sits on the ring at the box's height, at least 4 from the
            // vertical through the centre, and exactly 4 when the box stands beyond the ring's top
            // or bottom.
            const double xoff = std::max(4.0, std::abs(dy) < ring ? std::sqrt(ring * ring - dy * dy) : 0.0);
            const double w = c.wish->width;
            c.label.box = {right ? cx + xoff : cx - xoff - w, ys[k], w, boxH};
            // The leader runs from the arrow's outer edge (`from`) straight out to the stub at p,
            // then in one elbow to q, the box edge facing the circle at mid-height.
            const Point q{right ? c.label.box.x : c.label.box.Right(), yc};
            const double at = alpha[order[k]];
            const Point p = m.PointAt(at, stub);
            c.label.leader = {m.PointAt(at, c.from), p, q};
            // The elbow's component along (sin at, -cos at), the outward direction at the anchor
            // in these coordinates (angle 0 points up, as in `want`); negative when the elbow
            // turns back toward the circle.
            const double outward = (q.x - p.x) * std::sin(at) - (q.y - p.y) * std::cos(at);
            // A box also counts as bad when it comes within 1 of the outermost lane's radius,
            // where it would cover the lanes.
            const bool bad = c.label.box.x < 0 || c.label.box.Right() > W || outward < 0 ||
                             DistanceToBox(m.centre, c.label.box) <= outermost + 1;
            // Among the bad labels, worst ends as the least important one.
            if (bad && (worst == side.size() || MoreImportant(*side[worst].wish, *c.wish)))
                worst = order[k];
        }
        // Crossings are tested only when no label is bad; the first crossing pair gives up its
        // less important member, and the outer loop's condition ends the scan.
        if (worst == side.size()) {
            for (std::size_t i = 0; i < side.size() && worst == side.size(); ++i)
                for (std::size_t j = i + 1; j < side.size(); ++j)
                    if (PolylinesMeet(side[i].label.leader, side[j].label.leader)) {
                        worst = MoreImportant(*side[i].wish, *side[j].wish) ? j : i;
                        break;
                    }
        }
        if (worst == side.size())
            return side;
        // A feature crowded out by sites keeps its label: the site nearest
        // to it gives way instead.
        if (side[worst].wish->of == LabelOf::Feature) {
            // Nearness is the plain difference of first anchors, not wrapped around 2 pi: both lie
            // on one side, within [0, pi) or [pi, 2 pi).
            std::size_t site = side.size();
            for (std::size_t i = 0; i < side.size(); ++i)
                if (side[i].wish->of == LabelOf::Site
                    && (site == side.size()
                        || std::abs(side[i].alpha - side[worst].alpha) < std::abs(side[site].alpha - side[worst].alpha)))
                    site = i;
            if (site != side.size())
                worst = site;
        }
        // Erasing shifts the later candidates, so the next pass rebuilds order and alpha from
        // scratch.
        side.erase(side.begin() + static_cast<std::ptrdiff_t>(worst));
    }
}

}  // namespace

MapLayout LayOutCircular(const MapInput& input, const MapOptions& o)
{
    MapLayout m;
    m.shape = Shape::Circular;
    m.width = o.width;
    // A height of zero or less makes the map square.
    m.height = o.height > 0 ? o.height : o.width;
    m.length = input.length;
    m.centre = {m.width / 2, m.height / 2};
    // An empty entry returns before any arrow, label or tick is added.
    if (input.length == 0)
        return m;
    const double h = o.textHeight;
    const double boxH = h + 2;
    const auto L = static_cast<double>(input.length);
    const Features features = PlaceFeatures(input);
    const Features orfs = o.orfs ? PlaceOrfs(input) : Features{};

    std::vector<LabelWish> wishes = FeatureWishes(input, features, o, [](std::size_t) { return true; }, m.named);
    for (std::size_t s = 0; s < input.sites.size(); ++s)
        if (input.sites[s].cut <= input.length)
            wishes.push_back(SiteWish(input, s, o));

    // The room around the circle: the widest label (within reason), the
    // stubs and the elbows; the lanes take what is left outside the
    // backbone.
    const double half = std::min(m.width, m.height) / 2;
    double widest = 0;
    for (const LabelWish& w : wishes)
        widest = std::max(widest, w.width);
    // The cap keeps one long name from squeezing the circle; a wider label can still be dropped by
    // placeSide when its box leaves the page.
    widest = std::min(widest, 0.22 * m.width);
    const double elbows = wishes.empty() ? 0 : 2 * h + 16;
    // With width = height = 800, h = 12 and a widest label of 176: half = 400, elbows = 40, room =
    // 400 - 6 - 176 - 40 = 178.
    const double room = half - kMargin - widest - elbows;
    const double lanes = static_cast<double>(features.lanes);
    // The lanes share 30% of the room: 3 lanes give 178 * 0.3 / 3 = 17.8, clamped to 10; orfThick
    // is then 4 and each ORF lane takes 5.5.
    const double thick = std::clamp(room * 0.3 / std::max(1.0, lanes), 2.0, 10.0);
    const double orfThick = std::min(4.0, thick);
    const double orfDepth = static_cast<double>(orfs.lanes) * (orfThick + 1.5);
    const double depth = 4 + orfDepth + lanes * (thick + kLaneGap);
    // With 3 lanes and 2 ORF lanes, depth = 4 + 11 + 36 = 51, R = 127 and outermost = 178 = room:
    // the lanes end at `room` unless the floor of a quarter of `half` holds, which keeps the
    // backbone visible but lets the lanes run into the labels' room.
    m.backbone = std::max(room - depth, half * 0.25);
    const double R = m.backbone;
    const double laneBase = R + 4 + orfDepth;
    const double outermost = laneBase + lanes * (thick + kLaneGap);
    const double stub = outermost + 6;
    // ring = room + elbows whenever R is not floored, so ring + widest = half - kMargin: the
    // widest box, starting on the ring, ends a margin inside the page (218 + 176 = 394 against
    // 400).
    const double ring = stub + 2 * h + 10;

    // Arrows and the lines between parts.
    std::size_t parts = 0;
    for (const DrawnFeature& f : features.drawn)
        parts += f.parts.size();
    m.arrows.reserve(parts);
    // arrowsOf[d] lists the indices in m.arrows of drawn feature d's parts, for anchoring its
    // label.
    std::vector<std::vector<std::size_t>> arrowsOf(features.drawn.size());
    const auto arrowOf = [&](const DrawnFeature& f, const PartSpan& p, double r0, double thickness) {
        MapArrow a;
        a.index = f.feature;
        a.part = p.part;
        a.lane = f.lane;
        a.reverse = p.reverse;
        a.a0 = m.AngleOf(p.s);
        a.a1 = m.AngleOf(p.e);
        a.r0 = r0;
        a.r1 = r0 + thickness;
        return a;
    };
    for (std::size_t d = 0; d < features.drawn.size(); ++d) {
        const DrawnFeature& f = features.drawn[d];
        const double r0 = laneBase + static_cast<double>(f.lane) * (thick + kLaneGap);
        // reach is the farthest end of the parts so far; a part starting beyond it leaves a gap
        // drawn as an arc at the lane's mid-radius: parts 100-200 and 300-400 join from 200 to
        // 300, overlapping 100-250 and 200-400 get none.
        double reach = f.parts.front().s;
        for (const PartSpan& p : f.parts) {
            if (p.s > reach)
                m.joins.push_back({f.feature, 0, 0, 0, m.AngleOf(reach), m.AngleOf(p.s), r0 + thick / 2});
            reach = std::max(reach, p.e);
            arrowsOf[d].push_back(m.arrows.size());
            m.arrows.push_back(arrowOf(f, p, r0, thick));
        }
    }
    for (const DrawnFeature& f : orfs.drawn) {
        // ORF lanes stack from just outside the backbone, under the feature lanes, which begin at
        // R + 4 + orfDepth.
        const double r0 = R + 2 + static_cast<double>(f.lane) * (orfThick + 1.5);
        for (const PartSpan& p : f.parts)
            m.orfs.push_back(arrowOf(f, p, r0, orfThick));
    }
    for (std::size_t s = 0; s < input.sites.size(); ++s) {
        if (input.sites[s].cut > input.length)
            continue;
        const double angle = m.AngleOf(static_cast<double>(input.sites[s].cut));
        // A site's mark runs from just inside the backbone across the ORFs and lanes to 2 past the
        // outermost lane, where its label's leader starts.
        m.sites.push_back({s, m.PointAt(angle, R - 3), m.PointAt(angle, outermost + 2)});
    }

    // Labels: anchored on the middle of the feature's longest part.
    std::vector<Candidate> right, left;
    right.reserve(wishes.size());
    left.reserve(wishes.size());
    for (const LabelWish& w : wishes) {
        Candidate c;
        // The pointer into `wishes` stays valid through placeSide, as `wishes` is not resized
        // after this.
        c.wish = &w;
        c.label.of = w.of;
        c.label.index = w.index;
        if (w.of == LabelOf::Feature) {
            // The longest arrow by angular span gives the anchor; lo and hi keep that arrow's ends
            // relative to the normalised mid, so nudging stays on the arrow even when NormalAngle
            // moved the mid by a full turn.
            const std::vector<std::size_t>& mine = arrowsOf[w.drawn];
            std::size_t best = mine.front();
            for (std::size_t a : mine)
                if (m.arrows[a].a1 - m.arrows[a].a0 > m.arrows[best].a1 - m.arrows[best].a0)
                    best = a;
            const MapArrow& a = m.arrows[best];
            const double mid = (a.a0 + a.a1) / 2;
            c.alpha = NormalAngle(mid);
            c.lo = c.alpha - (mid - a.a0);
            c.hi = c.alpha + (a.a1 - mid);
            c.from = a.r1;
        } else {
            c.alpha = c.lo = c.hi = NormalAngle(m.AngleOf(static_cast<double>(input.sites[w.index].cut)));
            c.from = outermost + 2;
        }
        (c.alpha < kPi ? right : left).push_back(std::move(c));
    }
    // Anchors below pi went to the right column, the rest to the left; the right is placed first,
    // m.labelled counts the features that keep a label, and only the survivors get their text.
    for (bool isRight : {true, false})
        for (Candidate& c : placeSide(isRight ? right : left, isRight, m, stub, ring, outermost, boxH)) {
            if (c.label.of == LabelOf::Feature)
                ++m.labelled;
            c.label.text = c.wish->text;
            m.labels.push_back(std::move(c.label));
        }

    // The ruler: round numbers inside the backbone, far enough apart for
    // their widths where they stand.
    const std::string widestTick = Grouped(input.length);
    // The entry's length is the largest number printed, so its width spaces every tick.
    const double tickW = TextWidthOf(o, widestTick);
    // The radius where the tick texts stand, never below 1; TickStep shares out its circumference
    // at tickW + 14 a tick.
    const double inner = std::max(1.0, R - 8 - tickW / 2 - h / 2);
    const std::size_t step = TickStep(L, 2 * kPi * inner, tickW + 14);
    // The origin's tick has no text and is longer, 8 against 5.
    m.ticks.push_back({0, {}, m.PointAt(0, R), m.PointAt(0, R - 8), {}});
    // Ticks stop before `length`, whose position is the origin's.
    for (std::size_t at = step; at < input.length; at += step) {
        const double angle = m.AngleOf(static_cast<double>(at));
        MapTick t{at, Grouped(at), m.PointAt(angle, R), m.PointAt(angle, R - 5), {}};
        const double w = TextWidthOf(o, t.text);
        // reach is the half-extent of the text box along the radius: w/2 at angle pi/2, h/2 at 0,
        // so the box's outer side stays 8 inside the backbone at any angle.
        const double reach = w / 2 * std::abs(std::sin(angle)) + h / 2 * std::abs(std::cos(angle));
        const Point c = m.PointAt(angle, R - 8 - reach);
        t.textBox = {c.x - w / 2, c.y - h / 2, w, h};
        m.ticks.push_back(std::move(t));
    }

    m.title = input.name;
    m.subtitle = Grouped(input.length) + " bp";
    const double tw = TextWidthOf(o, m.title), sw = TextWidthOf(o, m.subtitle);
    // Title and subtitle are centred on the map's centre, 2 apart, the title above.
    m.titleBox = {m.centre.x - tw / 2, m.centre.y - h - 1, tw, h};
    m.subtitleBox = {m.centre.x - sw / 2, m.centre.y + 1, sw, h};
    return m;
}

}  // namespace seqmap
