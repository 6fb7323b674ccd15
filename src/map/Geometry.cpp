/*
 * Plane geometry for the layout: orientation tests decide whether segments and polylines meet,
 * clamped projections and per-axis gaps give distances to segments and boxes, and NormalAngle
 * folds an angle into one turn.
 */
#include "Geometry.h"

#include <algorithm>
#include <cmath>

namespace seqmap {

namespace {

// Twice the signed area of triangle o, a, b; its sign tells on which side of line oa the point b
// lies.
double cross(Point o, Point a, Point b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Meaningful only for a point already known to be collinear with ab: it tests the bounding box
// with a 1e-9 slack.
bool onSegment(Point a, Point b, Point p)
{
    return std::min(a.x, b.x) - 1e-9 <= p.x && p.x <= std::max(a.x, b.x) + 1e-9 && std::min(a.y, b.y) - 1e-9 <= p.y &&
           p.y <= std::max(a.y, b.y) + 1e-9;
}

int sign(double v)
{
    constexpr double eps = 1e-9;
    return v > eps ? 1 : v < -eps ? -1 : 0;
}

}  // namespace

bool SegmentsMeet(Point a, Point b, Point c, Point d)
{
    const int d1 = sign(cross(c, d, a)), d2 = sign(cross(c, d, b));
    const int d3 = sign(cross(a, b, c)), d4 = sign(cross(a, b, d));
    // Endpoints strictly on opposite sides both ways make a proper crossing; otherwise only a
    // touch or a collinear overlap meets, so a shared endpoint counts.
    if (d1 * d2 < 0 && d3 * d4 < 0)
        return true;
    return (d1 == 0 && onSegment(c, d, a)) || (d2 == 0 && onSegment(c, d, b)) || (d3 == 0 && onSegment(a, b, c)) ||
           (d4 == 0 && onSegment(a, b, d));
}

bool PolylinesMeet(const std::vector<Point>& p, const std::vector<Point>& q)
{
    for (std::size_t i = 1; i < p.size(); ++i)
        for (std::size_t j = 1; j < q.size(); ++j)
            if (SegmentsMeet(p[i - 1], p[i], q[j - 1], q[j]))
                return true;
    return false;
}

double DistanceToSegment(Point c, Point a, Point b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((c.x - a.x) * dx + (c.y - a.y) * dy) / len2 : 0;
    // t is the projection clamped to the segment; a zero-length segment gives the distance to a.
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(a.x + t * dx - c.x, a.y + t * dy - c.y);
}

double DistanceToBox(Point c, const Box& box)
{
    const double dx = std::max({box.x - c.x, 0.0, c.x - box.Right()});
    const double dy = std::max({box.y - c.y, 0.0, c.y - box.Bottom()});
    return std::hypot(dx, dy);
}

double FarthestInBox(Point c, const Box& box)
{
    const double dx = std::max(std::abs(c.x - box.x), std::abs(c.x - box.Right()));
    const double dy = std::max(std::abs(c.y - box.y), std::abs(c.y - box.Bottom()));
    return std::hypot(dx, dy);
}

double NormalAngle(double angle)
{
    const double full = 2 * kPi;
    // fmod keeps the sign, so -0.5 becomes 2 pi - 0.5.
    angle = std::fmod(angle, full);
    return angle < 0 ? angle + full : angle;
}

}  // namespace seqmap
