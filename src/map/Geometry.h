// Plain geometry of the map layout: points, boxes, segments, and the tests
// of overlap and crossing the layout keeps to (and its tests check).
#pragma once

#include <vector>

namespace seqmap {

inline constexpr double kPi = 3.14159265358979323846;

struct Point {
    double x = 0, y = 0;
};

struct Box {
    double x = 0, y = 0, w = 0, h = 0;
    double Right() const { return x + w; }
    double Bottom() const { return y + h; }
    bool Contains(Point p) const { return p.x >= x && p.x <= Right() && p.y >= y && p.y <= Bottom(); }
    // Whether the insides of two boxes meet (touching edges do not).
    bool Overlaps(const Box& o) const { return x < o.Right() && o.x < Right() && y < o.Bottom() && o.y < Bottom(); }
};

// Whether segments ab and cd have a point in common.
bool SegmentsMeet(Point a, Point b, Point c, Point d);
// Whether two polylines meet anywhere.
bool PolylinesMeet(const std::vector<Point>& p, const std::vector<Point>& q);
// The least distance from `c` to a point of segment ab.
double DistanceToSegment(Point c, Point a, Point b);
// The least distance from `c` to a point of the box (0 inside it).
double DistanceToBox(Point c, const Box& box);
// The greatest distance from `c` to a point of the box.
double FarthestInBox(Point c, const Box& box);

// An angle of the circular map, clockwise from the top, taken into [0, 2 pi).
double NormalAngle(double angle);

}  // namespace seqmap
