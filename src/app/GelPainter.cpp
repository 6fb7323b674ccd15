/*
 * Draws a two-lane gel with QPainter: PaintGel takes the largest and smallest size across both
 * lanes, maps each band through GelPosition to a height inside a dark gel rectangle, and writes
 * each band's size beside it. Every length is a multiple of the font's line height, so the layout
 * follows the painter's font on screen, on an image or in SVG.
 */
#include "GelPainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

double GelPosition(std::size_t bases, std::size_t top, std::size_t bottom)
{
    // With no span to map onto (a zero size, or top no larger than bottom, as when every band has
    // one size), the band sits mid-gel.
    if (bases == 0 || top <= bottom)
        return 0.5;
    const double high = std::log10(static_cast<double>(top));
    const double low = std::log10(static_cast<double>(bottom));
    // Example: top 10000, bottom 100 and bases 1000 give (4 − 3) / (4 − 2) = 0.5, halfway down;
    // sizes outside the span are held to 0 or 1.
    return std::clamp((high - std::log10(static_cast<double>(bases))) / (high - low), 0.0, 1.0);
}

void PaintGel(QPainter& painter, const QSizeF& size, const GelLane& ladder, const GelLane& sample)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(QPointF(0, 0), size), QColor(250, 250, 250));
    const QFontMetricsF metrics(painter.font());
    const double line = metrics.height();
    // The gel leaves 4.5 lines on each side for the size labels, 2.5 lines above for the lane
    // names and 1.5 lines below.
    const QRectF gel(line * 4.5, line * 2.5, size.width() - line * 9, size.height() - line * 4);
    painter.fillRect(gel, QColor(40, 44, 52));

    std::size_t top = 0, bottom = 0;
    for (const GelLane* lane : {&ladder, &sample})
        for (std::size_t s : lane->sizes) {
            top = std::max(top, s);
            // bottom starts at 0 as "none yet", so the first size seen becomes it.
            bottom = bottom == 0 ? s : std::min(bottom, s);
        }
    // Room above the largest band and below the smallest.
    const double margin = line;
    auto yOf = [&](std::size_t s) { return gel.top() + margin + GelPosition(s, top, bottom) * (gel.height() - 2 * margin); };

    const double laneWidth = gel.width() / 2;
    const GelLane* lanes[] = {&ladder, &sample};
    for (int i = 0; i < 2; ++i) {
        const GelLane& lane = *lanes[i];
        const double x = gel.left() + laneWidth * i;
        const QRectF well(x + laneWidth * 0.2, gel.top() + 2, laneWidth * 0.6, line * 0.4);
        painter.fillRect(well, QColor(20, 22, 26));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(x, 0, laneWidth, line * 2.3), Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap,
                         lane.name);
        for (std::size_t s : lane.sizes) {
            const double y = yOf(s);
            painter.fillRect(QRectF(x + laneWidth * 0.2, y - 1.5, laneWidth * 0.6, 3), QColor(255, 170, 60));
            const QString label = QString::number(static_cast<qulonglong>(s));
            painter.setPen(QColor(30, 30, 30));
            // The ladder's sizes are written left of the gel, right-aligned; the sample's go to
            // its right.
            if (i == 0)
                painter.drawText(QRectF(0, y - line / 2, gel.left() - line * 0.3, line), Qt::AlignRight | Qt::AlignVCenter,
                                 label);
            else
                painter.drawText(QRectF(gel.right() + line * 0.3, y - line / 2, line * 4.2, line),
                                 Qt::AlignLeft | Qt::AlignVCenter, label);
        }
    }
    painter.restore();
}
