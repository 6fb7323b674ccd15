// Draws a map layout with QPainter: on the map window, into SVG through
// Qt SVG, or into an image. The layout is made once with the font metrics
// of the device it is drawn on, so what is drawn is what was laid out.
#pragma once

#include <QFont>
#include <QString>
#include <cstddef>
#include <optional>

#include "map/MapLayout.h"

class QPainter;
class QPaintDevice;

// A stretch of letters shown as a band: from boundary `from` to `to`
// (letters before each). On a circle `to` below `from` is a stretch across
// the origin: from `from` to the end, then from the start to `to`.
struct MapBand {
    std::size_t from = 0;
    std::size_t to = 0;
    bool Across() const { return to < from; }
    bool operator==(const MapBand& o) const { return from == o.from && to == o.to; }
};

class MapPainter {
public:
    // The labels' font: a sans face at a pixel height, the same on every
    // device.
    static QFont LabelFont();

    // Options for a layout drawn on `device` (nullptr: the screen) in the
    // labels' font.
    static seqmap::MapOptions OptionsFor(QPaintDevice* device, seqmap::Shape shape, double width, double height = 0);

    // Draws `layout` of `input`, with the band when given.
    static void Paint(QPainter& painter, const seqmap::MapInput& input, const seqmap::MapLayout& layout,
                      const std::optional<MapBand>& band = std::nullopt);
};

// Writes the map of `input` to `path`: SVG when the name ends in ".svg",
// else PNG. The file is replaced only once the whole picture is written.
// Returns false with the reason in `error`.
bool WriteMapFile(const QString& path, const seqmap::MapInput& input, seqmap::Shape shape, double width,
                  const std::optional<MapBand>& band, QString* error);
// The same for a layout already made for that kind of file.
bool WriteMapFile(const QString& path, const seqmap::MapInput& input, const seqmap::MapOptions& options,
                  const std::optional<MapBand>& band, QString* error);
