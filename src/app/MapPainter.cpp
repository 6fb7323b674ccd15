/*
 * Draws a MapLayout with QPainter and writes it to SVG or PNG files. The helpers turn layout
 * arrows and bands into polygons sampled along arcs or lines. OptionsFor measures label text with
 * font metrics cached per resolution. Paint draws in a fixed stacking order: background, backbone
 * and ruler, band, ORFs, joins, feature arrows, cut sites, leaders, labels, then the title.
 * WriteMapFile lays out with the metrics of a probe device of the same kind as the output, paints
 * into memory, and only then replaces the file.
 */
#include "MapPainter.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

#include "map/Palette.h"

using namespace seqmap;

namespace {

constexpr int kFontPixels = 12;

QColor colourOf(Rgb c)
{
    return QColor(c.r, c.g, c.b);
}

QString text(const std::string& bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QPointF at(const MapLayout& m, double angle, double radius)
{
    const Point p = m.PointAt(angle, radius);
    return {p.x, p.y};
}

// Points along an arc, about every three pixels.
void arcPoints(QPolygonF& out, const MapLayout& m, double a0, double a1, double r)
{
    // Arc length over 3 pixels, clamped to 1..1440 segments. A quarter turn (1.571) at radius 200
    // gives ceil(104.7) = 105 segments, so 106 points, both ends included.
    const int n = std::clamp(static_cast<int>(std::ceil(std::abs(a1 - a0) * r / 3)), 1, 1440);
    for (int i = 0; i <= n; ++i)
        out << at(m, a0 + (a1 - a0) * i / n, r);
}

// A part on the circle: a ring's sector with its point at its 3' end.
QPolygonF circularArrow(const MapLayout& m, const MapArrow& a)
{
    // The point of the arrow sits on this middle radius.
    const double mid = (a.r0 + a.r1) / 2;
    const double span = a.a1 - a.a0;
    // At least half a pixel either side of its middle, so that it shows.
    const double least = 0.5 / std::max(1.0, mid);
    double a0 = a.a0, a1 = a.a1;
    if (span < 2 * least) {
        a0 = (a.a0 + a.a1) / 2 - least;
        a1 = (a.a0 + a.a1) / 2 + least;
    }
    // The head is 8 pixels turned into an angle at the middle radius, but never more than 40% of
    // the sector, so short parts stay mostly body.
    const double head = a.head ? std::min(8.0 / std::max(1.0, mid), (a1 - a0) * 0.4) : 0;
    QPolygonF p;
    // Outer arc up to the head, the point on the middle radius, then the inner arc back. The
    // polygon closes itself, which joins the two arcs at the tail end.
    if (!a.reverse) {
        arcPoints(p, m, a0, a1 - head, a.r1);
        p << at(m, a1, mid);
        arcPoints(p, m, a1 - head, a0, a.r0);
    } else {
        arcPoints(p, m, a1, a0 + head, a.r1);
        p << at(m, a0, mid);
        arcPoints(p, m, a0 + head, a1, a.r0);
    }
    return p;
}

QPolygonF linearArrow(const MapArrow& a)
{
    double x0 = a.x0, x1 = a.x1;
    // A part under a pixel long is widened to exactly one pixel about its centre.
    if (x1 - x0 < 1) {
        const double c = (x0 + x1) / 2;
        x0 = c - 0.5;
        x1 = c + 0.5;
    }
    const double ym = (a.y0 + a.y1) / 2;
    // The head is at most 8 pixels and at most half the length.
    const double head = a.head ? std::min(8.0, (x1 - x0) / 2) : 0;
    QPolygonF p;
    if (!a.reverse)
        p << QPointF(x0, a.y0) << QPointF(x1 - head, a.y0) << QPointF(x1, ym) << QPointF(x1 - head, a.y1) << QPointF(x0, a.y1);
    else
        p << QPointF(x1, a.y0) << QPointF(x0 + head, a.y0) << QPointF(x0, ym) << QPointF(x0 + head, a.y1) << QPointF(x1, a.y1);
    return p;
}

void paintBand(QPainter& painter, const MapLayout& m, const MapBand& band)
{
    const QColor fill(70, 130, 230, 60);
    const QColor edge(40, 90, 200, 160);
    painter.setPen(QPen(edge, 1));
    painter.setBrush(fill);
    const auto L = static_cast<double>(m.length);
    const auto from = static_cast<double>(band.from);
    const auto to = static_cast<double>(band.to);
    if (m.shape == Shape::Linear) {
        // Across the origin: the two ends of the line.
        const std::pair<double, double> pieces[] = {{from, band.Across() ? L : to}, {0, band.Across() ? to : 0}};
        for (const auto& [s, e] : pieces) {
            // Pieces wholly outside the shown letters are skipped; the rest are clamped to the
            // drawn line's ends.
            if (e <= s || e < m.firstLetter || s > m.lastLetter)
                continue;
            const double x0 = std::clamp(m.XOf(s), m.left, m.right), x1 = std::clamp(m.XOf(e), m.left, m.right);
            // Runs from 4 pixels above the tracks to 2 pixels below the backbone, and is at least
            // a pixel wide.
            painter.drawRect(QRectF(x0, m.tracksTop - 4, std::max(1.0, x1 - x0), m.backboneY - m.tracksTop + 6));
        }
        return;
    }
    // The ring reaches 2 pixels past the outermost arrow, and at least 4 past the backbone.
    double outer = m.backbone + 4;
    for (const MapArrow& a : m.arrows)
        outer = std::max(outer, a.r1 + 2);
    const double inner = m.backbone - 4;
    QPolygonF p;
    // A band across the origin ends at `to + L`, so that its end angle lies beyond its start. The
    // max keeps at least half a pixel of arc at the outer radius.
    const double a0 = m.AngleOf(from), a1 = std::max(m.AngleOf(band.Across() ? to + L : to), a0 + 0.5 / outer);
    arcPoints(p, m, a0, a1, outer);
    arcPoints(p, m, a1, a0, inner);
    painter.drawPolygon(p);
}

}  // namespace

QFont MapPainter::LabelFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"), QStringLiteral("sans-serif")});
    font.setPixelSize(kFontPixels);
    return font;
}

// Fresh options carrying the shape, size and text measures only; callers set the view and ORF
// fields themselves.
MapOptions MapPainter::OptionsFor(QPaintDevice* device, Shape shape, double width, double height)
{
    MapOptions o;
    o.shape = shape;
    o.width = width;
    o.height = height;
    const QFont font = LabelFont();
    struct Measure {
        QFontMetricsF metrics;
        // A genome's names are measured once, not at every frame.
        std::unordered_map<std::string, double> widths;
    };
    // One per resolution, kept for the life of the program.
    static std::map<int, std::shared_ptr<Measure>> measures;
    // A null device is keyed as resolution 0 and measured with the default QFontMetricsF.
    const int dpi = device ? device->logicalDpiX() : 0;
    std::shared_ptr<Measure>& measure = measures[dpi];
    if (!measure)
        measure = std::make_shared<Measure>(Measure{device ? QFontMetricsF(font, device) : QFontMetricsF(font), {}});
    o.textHeight = measure->metrics.height();
    // The lambda holds the shared_ptr, so the cache lives on with the options. The cache is
    // emptied when it passes 200000 names, to bound its memory. try_emplace measures each name
    // only on its first use.
    o.textWidth = [measure](const std::string& s) {
        if (measure->widths.size() > 200000)
            measure->widths.clear();
        const auto [it, fresh] = measure->widths.try_emplace(s, 0.0);
        if (fresh)
            it->second = measure->metrics.horizontalAdvance(text(s));
        return it->second;
    };
    return o;
}

void MapPainter::Paint(QPainter& painter, const MapInput& input, const MapLayout& m, const std::optional<MapBand>& band)
{
    // save() and the matching restore() at the end give the painter back with its state unchanged.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setFont(LabelFont());
    // The white background covers the whole layout, so a PNG has no transparent margin.
    painter.fillRect(QRectF(0, 0, m.width, m.height), Qt::white);
    const QColor ink(40, 40, 40);
    const QColor grey(120, 120, 120);

    // The backbone and the ruler.
    painter.setPen(QPen(grey, 1.5));
    painter.setBrush(Qt::NoBrush);
    if (m.shape == Shape::Circular)
        painter.drawEllipse(QPointF(m.centre.x, m.centre.y), m.backbone, m.backbone);
    else
        painter.drawLine(QPointF(m.left, m.backboneY), QPointF(m.right, m.backboneY));
    painter.setPen(QPen(grey, 1));
    for (const MapTick& t : m.ticks) {
        painter.drawLine(QPointF(t.from.x, t.from.y), QPointF(t.to.x, t.to.y));
        if (!t.text.empty())
            painter.drawText(QRectF(t.textBox.x, t.textBox.y, t.textBox.w, t.textBox.h), Qt::AlignCenter | Qt::TextDontClip,
                             text(t.text));
    }
    if (band)
        paintBand(painter, m, *band);

    // ORFs, thin, in one colour.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(150, 170, 150));
    for (const MapArrow& a : m.orfs)
        painter.drawPolygon(m.shape == Shape::Circular ? circularArrow(m, a) : linearArrow(a));

    // The lines between the parts of a feature, then its parts.
    for (const MapJoin& j : m.joins) {
        // A join takes its feature's forward colour, darkened.
        painter.setPen(QPen(colourOf(FeatureColour(input.features[j.index], false)).darker(130), 1));
        painter.setBrush(Qt::NoBrush);
        if (m.shape == Shape::Circular) {
            QPolygonF line;
            arcPoints(line, m, j.a0, j.a1, j.r);
            painter.drawPolyline(line);
        } else {
            painter.drawLine(QPointF(j.x0, j.y), QPointF(j.x1, j.y));
        }
    }
    for (const MapArrow& a : m.arrows) {
        const QColor fill = colourOf(FeatureColour(input.features[a.index], a.reverse));
        // A pixel or two across: a bar, without its point or outline.
        if (m.shape == Shape::Linear && a.x1 - a.x0 < 2) {
            painter.fillRect(QRectF((a.x0 + a.x1) / 2 - 0.5, a.y0, 1, a.y1 - a.y0), fill);
            continue;
        }
        // On the circle, the test is the outer arc's length (angle times radius). Under 2 pixels
        // the part becomes a short radial line.
        if (m.shape == Shape::Circular && (a.a1 - a.a0) * a.r1 < 2) {
            const double mid = (a.a0 + a.a1) / 2;
            painter.setPen(QPen(fill, 1.2, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(at(m, mid, a.r0), at(m, mid, a.r1));
            continue;
        }
        const QPolygonF shape = m.shape == Shape::Circular ? circularArrow(m, a) : linearArrow(a);
        // Only shapes more than 3 pixels across in either direction get an outline; on smaller
        // ones the outline would hide the fill.
        const bool outlined = shape.boundingRect().width() > 3 || shape.boundingRect().height() > 3;
        painter.setPen(outlined ? QPen(fill.darker(140), 0.8) : QPen(Qt::NoPen));
        painter.setBrush(fill);
        painter.drawPolygon(shape);
    }

    // The cut sites.
    painter.setPen(QPen(QColor(180, 30, 30), 1.2));
    for (const MapMark& s : m.sites)
        painter.drawLine(QPointF(s.from.x, s.from.y), QPointF(s.to.x, s.to.y));

    // Leaders, then labels, each one line of text.
    painter.setBrush(Qt::NoBrush);
    // Two passes, so every leader lies under every label. A leader of fewer than two points draws
    // nothing.
    for (const MapLabel& l : m.labels) {
        if (l.leader.size() < 2)
            continue;
        painter.setPen(QPen(l.of == LabelOf::Site ? QColor(180, 30, 30) : grey, 0.8));
        QPolygonF line;
        for (const Point& p : l.leader)
            line << QPointF(p.x, p.y);
        painter.drawPolyline(line);
    }
    for (const MapLabel& l : m.labels) {
        painter.setPen(l.of == LabelOf::Site ? QColor(150, 20, 20) : ink);
        painter.drawText(QRectF(l.box.x, l.box.y, l.box.w, l.box.h), Qt::AlignCenter | Qt::TextDontClip, text(l.text));
    }

    // The name and the length.
    QFont bold = LabelFont();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(ink);
    // The title is centred over the circle, but starts at the left on the line.
    const int align = (m.shape == Shape::Circular ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextDontClip;
    painter.drawText(QRectF(m.titleBox.x, m.titleBox.y, m.titleBox.w, m.titleBox.h), align, text(m.title));
    painter.setFont(LabelFont());
    painter.setPen(grey);
    painter.drawText(QRectF(m.subtitleBox.x, m.subtitleBox.y, m.subtitleBox.w, m.subtitleBox.h), align, text(m.subtitle));
    painter.restore();
}

bool WriteMapFile(const QString& path, const MapInput& input, Shape shape, double width, const std::optional<MapBand>& band,
                  QString* error)
{
    // Only shape and width are set; the view, ORFs and height stay at MapOptions' defaults.
    MapOptions o;
    o.shape = shape;
    o.width = width;
    return WriteMapFile(path, input, o, band, error);
}

bool WriteMapFile(const QString& path, const MapInput& input, const MapOptions& options, const std::optional<MapBand>& band,
                  QString* error)
{
    // Laid out with the metrics of the device it is drawn on: the SVG
    // generator gives its resolution, the image its own.
    const bool svg = path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
    MapLayout layout;
    {
        // The probes exist only to give OptionsFor a device of the right kind. OptionsFor builds
        // options from nothing, so the caller's view and ORF fields are copied back before laying
        // out.
        QSvgGenerator svgProbe;
        QImage imageProbe(1, 1, QImage::Format_ARGB32_Premultiplied);
        MapOptions o = MapPainter::OptionsFor(svg ? static_cast<QPaintDevice*>(&svgProbe) : &imageProbe, options.shape,
                                              options.width, options.height);
        o.firstLetter = options.firstLetter;
        o.lastLetter = options.lastLetter;
        o.orfs = options.orfs;
        layout = LayOutMap(input, o);
    }
    // Rounded up, so that a fractional layout fits; the SVG view box keeps the exact size.
    const int w = static_cast<int>(std::ceil(layout.width));
    const int h = static_cast<int>(std::ceil(layout.height));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (svg) {
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(QSize(w, h));
        generator.setViewBox(QRectF(0, 0, layout.width, layout.height));
        generator.setTitle(text(input.name));
        generator.setDescription(QStringLiteral("Map drawn by Vantrel"));
        QPainter painter(&generator);
        MapPainter::Paint(painter, input, layout, band);
        painter.end();
    } else {
        // At least 1×1, so an empty layout still makes an image.
        QImage image(std::max(1, w), std::max(1, h), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        MapPainter::Paint(painter, input, layout, band);
        painter.end();
        // The PNG is encoded into memory first, so a failed encoding never touches the file.
        if (!image.save(&buffer, "PNG")) {
            if (error)
                *error = QStringLiteral("the picture could not be made");
            return false;
        }
    }
    // QSaveFile writes beside the target and replaces it on commit. An open failure, short write
    // or failed commit leaves any old file as it was and reports the file's error.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
