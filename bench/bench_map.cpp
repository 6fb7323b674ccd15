// The map, offscreen: the layout and the drawing of the 10 kb plasmid with
// 60 features and of the 5 Mb entry with 5,000 features, on an image as the
// window draws them, and the frames of zooming into and scrolling along the
// 5 Mb entry's linear map. Prints the median and the slowest of each, in
// milliseconds. With --plasmid FILE it writes the plasmid as a GenBank file
// instead, for timing vantrel --map on it as a whole process.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "MapPainter.h"
#include "../tests/map/MapFixtures.h"

namespace {

struct Figures {
    double median = 0, slowest = 0;
};

Figures Time(int runs, const std::function<void(int)>& work)
{
    std::vector<double> ms;
    work(0);  // warm-up
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work(i);
        ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

void Print(const char* what, Figures f)
{
    std::printf("%-44s median %7.2f ms  slowest %7.2f ms\n", what, f.median, f.slowest);
}

// One frame: the layout for the view and its drawing.
void Frame(QImage& image, const seqmap::MapInput& input, seqmap::Shape shape, double first = 0, double last = 0)
{
    seqmap::MapOptions o = MapPainter::OptionsFor(&image, shape, image.width(), image.height());
    o.firstLetter = first;
    o.lastLetter = last;
    const seqmap::MapLayout layout = seqmap::LayOutMap(input, o);
    QPainter painter(&image);
    MapPainter::Paint(painter, input, layout);
}

// The plasmid as a GenBank file, for timing --map as a whole process.
int WritePlasmid(const char* path)
{
    const seqmap::MapInput in = mapfixtures::Plasmid60();
    std::string text = "LOCUS       test60                 10000 bp    DNA     circular SYN 17-DEC-2026\n"
                       "FEATURES             Location/Qualifiers\n";
    for (const seqmap::MapFeature& f : in.features) {
        std::string location;
        for (const seqmap::MapSpan& p : f.parts) {
            std::string part = p.first <= p.last ? std::to_string(p.first) + ".." + std::to_string(p.last)
                                                 : "join(" + std::to_string(p.first) + "..10000,1.." + std::to_string(p.last) + ")";
            if (p.reverse)
                part = "complement(" + part + ")";
            location += (location.empty() ? "" : ",") + part;
        }
        if (f.parts.size() > 1)
            location = "join(" + location + ")";
        text += "     " + f.key + std::string(16 - f.key.size(), ' ') + location + "\n";
        if (!f.name.empty())
            text += "                     /label=\"" + f.name + "\"\n";
    }
    text += "ORIGIN\n";
    const char* bases = "ACGTTGCAAGCT";
    for (std::size_t at = 0; at < in.length; at += 60) {
        char head[32];
        std::snprintf(head, sizeof head, "%9zu", at + 1);
        text += head;
        for (std::size_t i = at; i < std::min(in.length, at + 60); ++i) {
            if ((i - at) % 10 == 0)
                text += ' ';
            text += static_cast<char>(bases[(i * 7 + i / 11) % 12] | 0x20);
        }
        text += "\n";
    }
    text += "//\n";
    FILE* out = std::fopen(path, "wb");
    if (!out || std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fclose(out) != 0)
        return 1;
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--plasmid")
        return WritePlasmid(argv[2]);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const seqmap::MapInput plasmid = mapfixtures::Plasmid60();
    const seqmap::MapInput genome = mapfixtures::Genome5M();
    QImage square(1000, 1000, QImage::Format_ARGB32_Premultiplied);
    QImage wide(1000, 600, QImage::Format_ARGB32_Premultiplied);

    Print("plasmid 10 kb, 60 features, circular", Time(50, [&](int) { Frame(square, plasmid, seqmap::Shape::Circular); }));
    Print("plasmid 10 kb, 60 features, linear", Time(50, [&](int) { Frame(wide, plasmid, seqmap::Shape::Linear); }));
    Print("5 Mb, 5,000 features, circular", Time(15, [&](int) { Frame(square, genome, seqmap::Shape::Circular); }));
    Print("5 Mb, 5,000 features, linear, whole", Time(15, [&](int) { Frame(wide, genome, seqmap::Shape::Linear); }));
    for (seqmap::Shape shape : {seqmap::Shape::Circular, seqmap::Shape::Linear})
        Print(shape == seqmap::Shape::Circular ? "  of which the layout alone, circular" : "  of which the layout alone, linear",
              Time(15, [&](int) {
                  QImage& image = shape == seqmap::Shape::Circular ? square : wide;
                  const seqmap::MapLayout m =
                      seqmap::LayOutMap(genome, MapPainter::OptionsFor(&image, shape, image.width(), image.height()));
                  (void)m;
              }));
    // As --map and "Save map..." draw it: as tall as its rows of labels need.
    Print("  the layout alone, linear, free height", Time(15, [&](int) {
              const seqmap::MapLayout m = seqmap::LayOutMap(genome, MapPainter::OptionsFor(&wide, seqmap::Shape::Linear, 1000));
              (void)m;
          }));

    // Zooming in from the whole entry to 10 kb about its middle, one wheel
    // step (x 1.25) a frame, then scrolling a tenth of the view a frame.
    const double L = static_cast<double>(genome.length);
    std::vector<std::pair<double, double>> zoom, scroll;
    for (double span = L; span > 10000; span /= 1.25)
        zoom.push_back({L / 2 - span / 2, L / 2 + span / 2});
    for (int i = 0; i < 120; ++i) {
        const double span = 200000;
        const double first = 1000000 + i * span / 10;
        scroll.push_back({first, first + span});
    }
    Print("5 Mb linear, zooming (a frame)", Time(static_cast<int>(zoom.size()), [&](int i) {
              const auto& v = zoom[static_cast<std::size_t>(i)];
              Frame(wide, genome, seqmap::Shape::Linear, v.first, v.second);
          }));
    Print("5 Mb linear, scrolling 200 kb views (a frame)", Time(static_cast<int>(scroll.size()), [&](int i) {
              const auto& v = scroll[static_cast<std::size_t>(i)];
              Frame(wide, genome, seqmap::Shape::Linear, v.first, v.second);
          }));
    return 0;
}
