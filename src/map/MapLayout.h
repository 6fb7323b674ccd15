// The map's layout: plain geometry computed from a MapInput before anything
// is drawn: the lanes and arrows of the features, the labels with their
// boxes and leader lines, the cut sites, the ORFs, the ruler and the title.
// The painter draws exactly this, on the screen, into SVG or into an image.
//
// The rules it keeps (and its tests check): no two label boxes overlap, no
// label box overlaps an arrow other than its own feature's, no two leader
// lines meet, every label lies on its feature's arrow or is joined to it by
// a leader that starts on it, every arrow stands at its feature's letters.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "Geometry.h"
#include "MapInput.h"

namespace seqmap {

enum class Shape { Circular, Linear };

using TextWidth = std::function<double(const std::string&)>;

struct MapOptions {
    Shape shape = Shape::Circular;
    double width = 800;
    // 0: the circular map is as tall as it is wide, the linear one as tall
    // as it needs.
    double height = 0;
    // The letters the linear map shows, as boundaries between letters
    // (0 before the first); both 0: the whole entry.
    double firstLetter = 0;
    double lastLetter = 0;
    bool orfs = false;
    double textHeight = 13;  // the line height of the labels' font
    TextWidth textWidth;     // the width of a text in that font
};

// One part of a feature (or one ORF) as drawn. Linear: from x0 to x1 and y0
// to y1. Circular: from angle a0 to a1 (radians clockwise from the top; a1
// may pass 2 pi for a part across the origin), radius r0 to r1.
struct MapArrow {
    std::size_t index = 0;  // the feature (or ORF) in the input
    std::size_t part = 0;
    std::size_t lane = 0;
    bool reverse = false;
    bool head = true;  // drawn with its point (not where the view cuts it)
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    double a0 = 0, a1 = 0, r0 = 0, r1 = 0;
};

// The thin line between two parts of a feature: linear from x0 to x1 at y;
// circular from angle a0 to a1 at radius r.
struct MapJoin {
    std::size_t index = 0;
    double x0 = 0, x1 = 0, y = 0;
    double a0 = 0, a1 = 0, r = 0;
};

enum class LabelOf { Feature, Site };

struct MapLabel {
    LabelOf of = LabelOf::Feature;
    std::size_t index = 0;  // the feature or site in the input
    std::string text;       // the whole text, drawn on one line
    Box box;                // where the text stands
    bool inside = false;    // on the feature's arrow (no leader)
    std::vector<Point> leader;  // from the feature to the box; empty when inside
};

struct MapMark {
    std::size_t index = 0;  // site
    Point from, to;
};

struct MapTick {
    std::size_t letters = 0;
    std::string text;
    Point from, to;
    Box textBox;
};

struct MapLayout {
    Shape shape = Shape::Circular;
    double width = 0, height = 0;
    std::size_t length = 0;
    // Circular: the centre and the backbone's radius.
    Point centre;
    double backbone = 0;
    // Linear: where the view's letters stand across, and the backbone line.
    double left = 0, right = 0;
    double firstLetter = 0, lastLetter = 0;
    double backboneY = 0;
    double tracksTop = 0;  // the top of the lanes (linear)

    std::vector<MapArrow> arrows;
    std::vector<MapJoin> joins;
    std::vector<MapArrow> orfs;
    std::vector<MapLabel> labels;
    std::vector<MapMark> sites;
    std::vector<MapTick> ticks;
    std::string title;     // the entry's name
    std::string subtitle;  // its length
    Box titleBox, subtitleBox;

    std::size_t named = 0;     // named features drawn
    std::size_t labelled = 0;  // of them, those with their label

    // Where a boundary between letters stands: across (linear), or its angle
    // (circular).
    double XOf(double letters) const;
    double AngleOf(double letters) const;
    Point PointAt(double angle, double radius) const;
    // The letter boundary nearest a point (its angle on the circle).
    double LettersAt(Point p) const;
};

// Lays out the map of `input` for `options`.
MapLayout LayOutMap(const MapInput& input, const MapOptions& options);

struct MapHit {
    enum class Kind { None, Feature, Site } kind = Kind::None;
    std::size_t index = 0;
};

// What stands at a point of the layout: a feature (its arrow or label) or a
// site (its mark or label).
MapHit HitTest(const MapLayout& layout, Point p);

}  // namespace seqmap
