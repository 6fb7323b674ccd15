// The picture of a gel: a ladder lane and a lane of digest fragments, each
// band placed by the logarithm of its size; drawn alike on the screen, on
// an image (PNG) and through Qt SVG.
#pragma once

#include <QString>
#include <QSizeF>
#include <cstddef>
#include <vector>

class QPainter;

struct GelLane {
    QString name;
    std::vector<std::size_t> sizes;  // base pairs
};

// Draws `ladder` and `sample` side by side on `size` (in the painter's units),
// the sizes of the ladder's bands written beside them.
void PaintGel(QPainter& painter, const QSizeF& size, const GelLane& ladder, const GelLane& sample);

// The height of a band of `bases` between the largest size `top` (at 0) and
// the smallest `bottom` (at 1), by the logarithm of the size.
double GelPosition(std::size_t bases, std::size_t top, std::size_t bottom);
