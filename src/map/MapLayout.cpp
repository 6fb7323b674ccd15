/*
 * Maps letter boundaries to screen positions and back for both shapes, hands layout to the routine
 * of the chosen shape, and finds what lies under a point. HitTest checks labels first, then site
 * marks, then arrows from the last drawn to the first, so the topmost thing drawn is the one
 * reported.
 */
#include "MapLayout.h"

#include <cmath>

#include "MapParts.h"

namespace seqmap {

double MapLayout::XOf(double letters) const
{
    // A view of zero letters puts every boundary at the left edge instead of dividing by zero.
    const double span = lastLetter - firstLetter;
    return span > 0 ? left + (letters - firstLetter) / span * (right - left) : left;
}

double MapLayout::AngleOf(double letters) const
{
    // Example: length 1000 and boundary 250 give pi/2, a quarter turn clockwise from the top.
    return length > 0 ? 2 * kPi * letters / static_cast<double>(length) : 0;
}

Point MapLayout::PointAt(double angle, double radius) const
{
    // Screen y grows downward, so at angle 0 the point stands at centre.y minus the radius, the
    // top of the circle.
    return {centre.x + radius * std::sin(angle), centre.y - radius * std::cos(angle)};
}

double MapLayout::LettersAt(Point p) const
{
    if (shape == Shape::Linear) {
        const double w = right - left;
        return w > 0 ? firstLetter + (p.x - left) / w * (lastLetter - firstLetter) : firstLetter;
    }
    // atan2 of (dx, -dy) measures clockwise from the top, the inverse of PointAt.
    const double angle = NormalAngle(std::atan2(p.x - centre.x, centre.y - p.y));
    return angle / (2 * kPi) * static_cast<double>(length);
}

MapLayout LayOutMap(const MapInput& input, const MapOptions& options)
{
    return options.shape == Shape::Circular ? LayOutCircular(input, options) : LayOutLinear(input, options);
}

namespace {

bool inArrow(const MapLayout& layout, const MapArrow& a, Point p)
{
    if (layout.shape == Shape::Linear)
        return p.x >= a.x0 - 1 && p.x <= a.x1 + 1 && p.y >= a.y0 && p.y <= a.y1;
    const double r = std::hypot(p.x - layout.centre.x, p.y - layout.centre.y);
    if (r < a.r0 || r > a.r1)
        return false;
    const double angle = NormalAngle(std::atan2(p.x - layout.centre.x, layout.centre.y - p.y));
    // A part at least a pixel wide along its arc.
    const double slack = r > 0 ? 1.0 / r : 0;
    // An arc across the origin has a1 past 2 pi, so an angle just after the top is tried again one
    // lap on.
    for (double lap : {0.0, 2 * kPi})
        if (angle + lap >= a.a0 - slack && angle + lap <= a.a1 + slack)
            return true;
    return false;
}

}  // namespace

MapHit HitTest(const MapLayout& layout, Point p)
{
    for (const MapLabel& label : layout.labels)
        if (label.box.Contains(p))
            return {label.of == LabelOf::Feature ? MapHit::Kind::Feature : MapHit::Kind::Site, label.index};
    for (const MapMark& m : layout.sites)
        if (DistanceToSegment(p, m.from, m.to) <= 3)
            return {MapHit::Kind::Site, m.index};
    // The outermost lane's arrows lie over the others: the last drawn first.
    for (auto it = layout.arrows.rbegin(); it != layout.arrows.rend(); ++it)
        if (inArrow(layout, *it, p))
            return {MapHit::Kind::Feature, it->index};
    return {};
}

}  // namespace seqmap
