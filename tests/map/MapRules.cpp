/*
 * Checks a finished MapLayout against its MapInput and returns one readable line per broken rule,
 * so an empty vector means the layout passed. Broken first walks the labels for page bounds,
 * pairwise overlap, overlap with other features' arrows, the title and the ruler's numbers. It
 * then checks the leaders pairwise, then each label's name, placement and leader ends, and last
 * each arrow against its part's letters. The helpers in the anonymous namespace do the geometry
 * for both shapes: on the line an arrow is a box, and on the circle it is a ring sector between
 * radii r0 and r1 and angles a0 to a1. Most comparisons allow 0.01 pixels of slack.
 */
#include "MapRules.h"

#include <cmath>
#include <sstream>

namespace maprules {

using namespace seqmap;

namespace {

// Names the label as a feature or a site, with its index, text and box, so each message points at
// one label.
std::string describe(const MapLabel& l)
{
    std::ostringstream out;
    out << (l.of == LabelOf::Feature ? "feature " : "site ") << l.index << " '" << l.text << "' at (" << l.box.x << ", "
        << l.box.y << ", " << l.box.w << " x " << l.box.h << ")";
    return out.str();
}

// The default slack is a hundredth of a pixel; the angle checks pass 1e-6 instead.
bool near(double a, double b, double tolerance = 0.01) { return std::abs(a - b) <= tolerance; }

// Whether an angle lies on the arc from a0 to a1 (a1 may pass 2 pi).
bool onArc(double angle, double a0, double a1)
{
    // An arrow's arc may run past 2 pi when its feature crosses the origin, so the angle is also
    // tried a turn up and a turn down. Example: an arc from 6.0 to 6.6 and an angle of 0.1 gives
    // 0.1 + 2 pi ≈ 6.38, which lies on the arc.
    for (double lap : {0.0, 2 * kPi, -2 * kPi})
        if (angle + lap >= a0 - 1e-6 && angle + lap <= a1 + 1e-6)
            return true;
    // The angle is off the arc by more than 1e-6 on every lap.
    return false;
}

bool boxMeetsArrow(const MapLayout& m, const Box& box, const MapArrow& a)
{
    // On the line the arrow is the box from (x0, y0) to (x1, y1), so a box overlap decides.
    if (m.shape == Shape::Linear)
        return box.Overlaps({a.x0, a.y0, a.x1 - a.x0, a.y1 - a.y0});
    // Clear of the arrow's ring, or else of its arc.
    if (DistanceToBox(m.centre, box) >= a.r1 || FarthestInBox(m.centre, box) <= a.r0)
        return false;
    // Once the box reaches into the ring, it meets the arrow if the bearing of any corner from the
    // centre falls on the arc.
    const Point corners[] = {{box.x, box.y}, {box.Right(), box.y}, {box.x, box.Bottom()}, {box.Right(), box.Bottom()}};
    for (const Point& c : corners)
        if (onArc(NormalAngle(std::atan2(c.x - m.centre.x, m.centre.y - c.y)), a.a0, a.a1))
            return true;
    // A box over the centre spans every bearing, so it counts as meeting the arc whatever its
    // corners say.
    return box.Contains(m.centre);
}

// Whether a point lies on a feature's arrow edge, where its leader starts.
bool onArrow(const MapLayout& m, Point p, const MapArrow& a)
{
    // On the line the leader must start on the arrow's y0 edge, within its x range.
    if (m.shape == Shape::Linear)
        return p.x >= a.x0 - 0.01 && p.x <= a.x1 + 0.01 && near(p.y, a.y0);
    // On the circle the leader must start on the outer radius r1, at an angle on the arc.
    const double r = std::hypot(p.x - m.centre.x, p.y - m.centre.y);
    return near(r, a.r1) && onArc(NormalAngle(std::atan2(p.x - m.centre.x, m.centre.y - p.y)), a.a0, a.a1);
}

// Tells whether a box lies inside the arrow's bounding box, with 0.01 slack; this is how labels
// drawn inside linear arrows are checked.
bool within(const Box& inner, const MapArrow& a)
{
    return inner.x >= a.x0 - 0.01 && inner.Right() <= a.x1 + 0.01 && inner.y >= a.y0 - 0.01 && inner.Bottom() <= a.y1 + 0.01;
}

}  // namespace

std::vector<std::string> Broken(const MapInput& input, const MapLayout& m)
{
    std::vector<std::string> broken;
    // The sequence length as a double, added to a part's end when the part wraps past the origin.
    const auto L = static_cast<double>(input.length);
    // Labels apart, on the page, clear of other features' arrows.
    for (std::size_t i = 0; i < m.labels.size(); ++i) {
        const MapLabel& a = m.labels[i];
        if (a.box.x < -0.01 || a.box.y < -0.01 || a.box.Right() > m.width + 0.01 || a.box.Bottom() > m.height + 0.01)
            broken.push_back("off the page: " + describe(a));
        // Starting j after i checks each pair once.
        for (std::size_t j = i + 1; j < m.labels.size(); ++j)
            if (a.box.Overlaps(m.labels[j].box))
                broken.push_back("labels overlap: " + describe(a) + " and " + describe(m.labels[j]));
        for (const MapArrow& arrow : m.arrows) {
            // A feature label may sit on its own arrow. Site labels own no arrow, so every arrow
            // counts against them.
            const bool own = a.of == LabelOf::Feature && arrow.index == a.index;
            if (!own && boxMeetsArrow(m, a.box, arrow))
                broken.push_back("label over the arrow of feature " + std::to_string(arrow.index) + ": " + describe(a));
        }
        if (a.box.Overlaps(m.titleBox) || a.box.Overlaps(m.subtitleBox))
            broken.push_back("label over the title: " + describe(a));
        for (const MapTick& t : m.ticks)
            if (!t.text.empty() && a.box.Overlaps(t.textBox))
                broken.push_back("label over the ruler's " + t.text + ": " + describe(a));
    }
    // Leaders never meet.
    for (std::size_t i = 0; i < m.labels.size(); ++i)
        for (std::size_t j = i + 1; j < m.labels.size(); ++j)
            if (PolylinesMeet(m.labels[i].leader, m.labels[j].leader))
                broken.push_back("leaders meet: " + describe(m.labels[i]) + " and " + describe(m.labels[j]));
    // Each label on its feature's arrow, or its leader from the arrow (or
    // the site's mark) to its box.
    for (const MapLabel& l : m.labels) {
        // Only feature labels are checked for their text here.
        if (l.of == LabelOf::Feature && l.text != input.features[l.index].name)
            broken.push_back("label names another feature: " + describe(l));
        // An inside label needs no leader. It passes only when it is a feature label on a linear
        // map, within an arrow of its own index; an inside label on a circle always breaks this
        // rule.
        if (l.inside) {
            bool in = false;
            for (const MapArrow& a : m.arrows)
                in = in || (a.index == l.index && m.shape == Shape::Linear && within(l.box, a));
            if (!in || l.of != LabelOf::Feature)
                broken.push_back("label not on its arrow: " + describe(l));
            continue;
        }
        // A leader needs at least a start point and an end point.
        if (l.leader.size() < 2) {
            broken.push_back("label without its leader: " + describe(l));
            continue;
        }
        if (DistanceToBox(l.leader.back(), l.box) > 0.01)
            broken.push_back("leader does not reach its label: " + describe(l));
        bool starts = false;
        // A feature leader may start on the outer edge of any arrow of that feature. A site leader
        // must start on the site's mark, the segment from..to.
        if (l.of == LabelOf::Feature) {
            for (const MapArrow& a : m.arrows)
                starts = starts || (a.index == l.index && onArrow(m, l.leader.front(), a));
        } else {
            for (const MapMark& s : m.sites)
                starts = starts || (s.index == l.index && DistanceToSegment(l.leader.front(), s.from, s.to) < 0.01);
        }
        if (!starts)
            broken.push_back("leader does not start on its feature: " + describe(l));
    }
    // Each arrow where its part's letters are: on the circle at their
    // angles, on the line at their places (within the view).
    for (const MapArrow& a : m.arrows) {
        const MapSpan& p = input.features[a.index].parts[a.part];
        // s is the zero-based start and e the exclusive end. When first > last the part wraps, and
        // L is added to e. Example: with L = 5000, first 4601 and last 400 give s = 4600 and e =
        // 5400.
        const double s = static_cast<double>(p.first - 1);
        const double e = static_cast<double>(p.last) + (p.first > p.last ? L : 0);
        std::ostringstream what;
        what << "feature " << a.index << " part " << a.part << " (" << p.first << ".." << p.last << ")";
        // Features keyed source must not be drawn at all.
        if (input.features[a.index].key == "source")
            broken.push_back("source drawn");
        if (a.reverse != p.reverse)
            broken.push_back("arrow on the wrong strand: " + what.str());
        if (m.shape == Shape::Circular) {
            // On the circle the start angle must match letter s, compared after NormalAngle, and
            // the sweep must match e - s letters, each within 1e-6.
            if (!near(NormalAngle(a.a0), NormalAngle(m.AngleOf(s)), 1e-6) || !near(a.a1 - a.a0, m.AngleOf(e - s), 1e-6))
                broken.push_back("arrow off its letters: " + what.str());
            continue;
        }
        // On the line a part across the origin is two pieces.
        bool at = false;
        // On the line the part splits at L into s..min(e, L) and 0..e - L; the second piece's end
        // is negative when the part does not wrap. Both pieces are clamped to the view, and the
        // arrow passes if it matches either. Example: with s = 4600, e = 5400 and L = 5000, the
        // pieces are 4600..5000 and 0..400.
        const double pieces[][2] = {{s, std::min(e, L)}, {0, e - L}};
        for (const auto& piece : pieces) {
            const double x0 = m.XOf(std::max(piece[0], m.firstLetter)), x1 = m.XOf(std::min(piece[1], m.lastLetter));
            at = at || (near(a.x0, x0) && near(a.x1, x1));
        }
        if (!at)
            broken.push_back("arrow off its letters: " + what.str());
    }
    return broken;
}

}  // namespace maprules
