// The map layout's rules on the layout itself, before anything is drawn:
// on a plasmid of 60 overlapping features, a crowded 2 kb stretch, features
// across the origin and a 5 Mb entry of 5,000 features, circular and
// linear, at several sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "MapFixtures.h"
#include "MapRules.h"
#include "map/MapLayout.h"

namespace {

using namespace seqmap;

// Builds one test layout's options: a text height of 13, the tests' width function from MapRules,
// and ORFs on. A height of 0 is the case the tests treat as not fixed.
MapOptions Options(Shape shape, double width, double height = 0)
{
    MapOptions o;
    o.shape = shape;
    o.width = width;
    o.height = height;
    o.textHeight = 13;
    o.textWidth = maprules::Width;
    o.orfs = true;
    return o;
}

// Keeps at most 12 failure lines and counts the rest, so a layout with thousands of broken rules
// still gives a readable message. Example: 15 lines print the first 12 and then "... and 3 more".
std::string Joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (std::size_t i = 0; i < lines.size() && i < 12; ++i)
        out += lines[i] + "\n";
    if (lines.size() > 12)
        out += "... and " + std::to_string(lines.size() - 12) + " more\n";
    return out;
}

// A fixture's name and the function that builds it. The lambdas in kCases capture nothing, so they
// convert to this plain function pointer type, which also fixes the argument to Crowded2k.
struct Case {
    const char* name;
    MapInput (*input)();
};

const Case kCases[] = {
    {"plasmid with 60 features", mapfixtures::Plasmid60},
    {"plasmid with 120 features", mapfixtures::Plasmid120},
    {"crowded 2 kb, circular", [] { return mapfixtures::Crowded2k(true); }},
    {"crowded 2 kb, linear", [] { return mapfixtures::Crowded2k(false); }},
    {"across the origin", mapfixtures::AcrossOrigin},
    {"5 Mb with 5,000 features", mapfixtures::Genome5M},
};

// Every fixture is laid out in both shapes at three widths, 36 layouts in all, and each must break
// no rule and label at least one name.
TEST(MapLayout, KeepsItsRulesOnEveryFixtureShapeAndSize)
{
    for (const Case& c : kCases) {
        const MapInput input = c.input();
        for (Shape shape : {Shape::Circular, Shape::Linear})
            for (double width : {500.0, 1000.0, 1600.0}) {
                const MapLayout layout = LayOutMap(input, Options(shape, width));
                const std::vector<std::string> broken = maprules::Broken(input, layout);
                EXPECT_TRUE(broken.empty()) << c.name << (shape == Shape::Circular ? ", circular" : ", linear") << ", "
                                            << width << " px:\n"
                                            << Joined(broken);
                EXPECT_GT(layout.labelled, 0u) << c.name;
            }
    }
}

TEST(MapLayout, KeepsItsRulesInZoomedLinearViewsAndFixedHeights)
{
    const MapInput genome = mapfixtures::Genome5M();
    const MapInput plasmid = mapfixtures::Plasmid60();
    // Each view is a range of letters on the line plus a fixed height, 0 for none. The fractional
    // ends test views that start and stop between letters.
    const struct {
        const MapInput* input;
        double first, last, height;
    } views[] = {
        {&genome, 0, 50000, 0},         {&genome, 1234567, 1300000, 0}, {&genome, 4990000, 5000000, 300},
        {&plasmid, 9000, 10000, 0},     {&plasmid, 0, 800, 200},         {&plasmid, 2500.5, 2600.25, 0},
        {&plasmid, 0, 10000, 150},
    };
    for (const auto& v : views) {
        MapOptions o = Options(Shape::Linear, 900, v.height);
        o.firstLetter = v.first;
        o.lastLetter = v.last;
        const MapLayout layout = LayOutMap(*v.input, o);
        const std::vector<std::string> broken = maprules::Broken(*v.input, layout);
        EXPECT_TRUE(broken.empty()) << v.input->name << " " << v.first << "-" << v.last << ":\n" << Joined(broken);
        // Only a fixed height is held to exactly.
        if (v.height > 0) {
            EXPECT_EQ(layout.height, v.height);
        }
    }
}

TEST(MapLayout, KeepsAThirdOfTheNamesWhereNotAllFit)
{
    // 120 and 250 features, drawn 1000 pixels wide.
    for (const MapInput& input : {mapfixtures::Plasmid120(), mapfixtures::Random(25000, 250, 40, 900, true, 250)})
        for (Shape shape : {Shape::Circular, Shape::Linear}) {
            const MapLayout layout = LayOutMap(input, Options(shape, 1000));
            // The ratio only means something when many names compete, hence the ASSERT. labelled *
            // 3 >= named keeps at least a third; for example, 120 named needs at least 40
            // labelled.
            ASSERT_GT(layout.named, 80u);
            EXPECT_GE(layout.labelled * 3, layout.named) << input.features.size() << (shape == Shape::Circular ? " circular" : " linear");
        }
    // Drawn as tall as its labels need, the line keeps a third of 740
    // features a thousand pixels wide, the genome seen 500 kb at a time.
    MapOptions o = Options(Shape::Linear, 1000);
    const MapInput genome = mapfixtures::Genome5M();
    // A 500 kb window, from letter 1,000,000 to 1,500,000.
    o.firstLetter = 1000000;
    o.lastLetter = 1500000;
    const MapLayout view = LayOutMap(genome, o);
    ASSERT_GT(view.named, 700u);
    EXPECT_GE(view.labelled * 3, view.named);
    EXPECT_TRUE(maprules::Broken(genome, view).empty()) << Joined(maprules::Broken(genome, view));
    // The plasmid of 60 at the usual size loses few.
    const MapLayout plasmid = LayOutMap(mapfixtures::Plasmid60(), Options(Shape::Circular, 1000));
    // labelled * 10 >= named * 7 keeps at least 70 percent of the names.
    EXPECT_GE(plasmid.labelled * 10, plasmid.named * 7);
}

TEST(MapLayout, ShowsLeftOutLabelsAsOneZoomsIn)
{
    const MapInput genome = mapfixtures::Genome5M();
    const MapLayout whole = LayOutMap(genome, Options(Shape::Linear, 1000));
    // The indexes labelled in the whole-genome view.
    std::set<std::size_t> labelled;
    for (const MapLabel& l : whole.labels)
        labelled.insert(l.index);
    EXPECT_LT(whole.labelled, whole.named);
    MapOptions zoomed = Options(Shape::Linear, 1000);
    zoomed.firstLetter = 2000000;
    zoomed.lastLetter = 2012000;
    // A 12 kb window into the same genome.
    const MapLayout near = LayOutMap(genome, zoomed);
    std::size_t appeared = 0;
    // Counts the labels whose index got no label in the whole view.
    for (const MapLabel& l : near.labels)
        appeared += labelled.count(l.index) == 0;
    EXPECT_GT(appeared, 3u);
    // Close enough, every feature in view is named, but for one cut short
    // by either end of the view.
    EXPECT_GE(near.labelled + 2, near.named);
}

TEST(MapLayout, SitesGiveWayToFeatureNames)
{
    // Forty unique cutters crowded about the origin, where features cross
    // it, no closer than a leader's width apart on the narrower line.
    MapInput input = mapfixtures::AcrossOrigin();
    // The indexes of the features that got a label, with sites ignored.
    const auto names = [](const MapLayout& m) {
        std::set<std::size_t> named;
        for (const MapLabel& l : m.labels)
            if (l.of == LabelOf::Feature)
                named.insert(l.index);
        return named;
    };
    for (Shape shape : {Shape::Circular, Shape::Linear})
        for (double width : {1000.0, 1600.0}) {
            // input is reused on every pass, so its sites are cleared before the features are laid
            // out alone.
            input.sites.clear();
            const std::set<std::size_t> alone = names(LayOutMap(input, Options(shape, width)));
            for (std::size_t i = 0; i < 40; ++i)
                input.sites.push_back({"Site" + std::to_string(i), (4200 + i * 40) % 5000});
            const MapLayout crowded = LayOutMap(input, Options(shape, width));
            // Adding the sites must not change which features are named.
            EXPECT_EQ(names(crowded), alone) << (shape == Shape::Circular ? "circular, " : "linear, ") << width;
            EXPECT_TRUE(maprules::Broken(input, crowded).empty()) << width << ":\n" << Joined(maprules::Broken(input, crowded));
        }
}

TEST(MapLayout, DrawsAcrossTheOriginAndLeavesSourceOut)
{
    const MapInput input = mapfixtures::AcrossOrigin();
    const MapLayout circle = LayOutMap(input, Options(Shape::Circular, 800));
    // The test relies on the fixture's order: oriSpan is fifth from the end, and the two-part gene
    // follows it at span + 1.
    const std::size_t span = input.features.size() - 5;  // "oriSpan", 4601..400
    ASSERT_EQ(input.features[span].name, "oriSpan");
    std::size_t arcs = 0;
    for (const MapArrow& a : circle.arrows) {
        EXPECT_NE(input.features[a.index].key, "source");
        if (a.index == span) {
            ++arcs;
            // On the circle a feature across the origin is a single arrow whose arc starts below 2
            // pi and ends past it.
            EXPECT_LT(a.a0, 2 * kPi);
            EXPECT_GT(a.a1, 2 * kPi);
        }
    }
    EXPECT_EQ(arcs, 1u);
    // The two-part gene across the origin: its parts joined across it.
    bool joined = false;
    for (const MapJoin& j : circle.joins)
        joined = joined || (j.index == span + 1 && j.a0 <= 2 * kPi + 1e-9 && j.a1 > 2 * kPi);
    EXPECT_TRUE(joined);
    const MapLayout line = LayOutMap(input, Options(Shape::Linear, 800));
    std::size_t pieces = 0;
    for (const MapArrow& a : line.arrows)
        pieces += a.index == span;
    EXPECT_EQ(pieces, 2u);  // at the end and at the start, on one lane
}

TEST(MapLayout, PutsOverlappingFeaturesOnSeparateLanes)
{
    for (const Case& c : kCases) {
        const MapInput input = c.input();
        for (Shape shape : {Shape::Circular, Shape::Linear}) {
            const MapLayout m = LayOutMap(input, Options(shape, 1000));
            for (std::size_t i = 0; i < m.arrows.size(); ++i)
                for (std::size_t j = i + 1; j < m.arrows.size() && j < i + 400; ++j) {
                    const MapArrow& a = m.arrows[i];
                    const MapArrow& b = m.arrows[j];
                    if (a.index == b.index || a.lane != b.lane)
                        continue;
                    // On the line, open x ranges must not overlap beyond 1e-6. On the circle,
                    // fmod(b.a0 - a.a0 + 4 pi, 2 pi) is how far b starts past a's start, going
                    // forward within one turn; the two meet if that is less than a's sweep, or the
                    // same holds the other way. Example: a starts at 6.0 and sweeps 0.5, and b
                    // starts at 0.2, giving (0.2 - 6.0 + 4 pi) mod 2 pi ≈ 0.48 < 0.5, so they
                    // meet.
                    const bool meet = shape == Shape::Linear ? a.x0 < b.x1 - 1e-6 && b.x0 < a.x1 - 1e-6
                                                             : std::fmod(b.a0 - a.a0 + 4 * kPi, 2 * kPi) < a.a1 - a.a0 - 1e-9 ||
                                                                   std::fmod(a.a0 - b.a0 + 4 * kPi, 2 * kPi) < b.a1 - b.a0 - 1e-9;
                    EXPECT_FALSE(meet) << c.name << ": features " << a.index << " and " << b.index << " share lane " << a.lane;
                }
        }
    }
}

TEST(MapLayout, FindsWhatStandsAtAPoint)
{
    const MapInput input = mapfixtures::Plasmid60();
    for (Shape shape : {Shape::Circular, Shape::Linear}) {
        const MapLayout m = LayOutMap(input, Options(shape, 1000));
        for (const MapLabel& l : m.labels) {
            // The centre of each label box must hit that label's own feature or site.
            const MapHit hit = HitTest(m, {l.box.x + l.box.w / 2, l.box.y + l.box.h / 2});
            EXPECT_EQ(hit.kind, l.of == LabelOf::Feature ? MapHit::Kind::Feature : MapHit::Kind::Site);
            EXPECT_EQ(hit.index, l.index);
        }
        // The outermost arrow at its middle.
        const MapArrow& a = m.arrows.back();
        // The last arrow is hit at its middle. On the circle that is the mid angle and mid radius,
        // through PointAt.
        const Point mid = shape == Shape::Linear ? Point{(a.x0 + a.x1) / 2, (a.y0 + a.y1) / 2}
                                                 : m.PointAt((a.a0 + a.a1) / 2, (a.r0 + a.r1) / 2);
        const MapHit hit = HitTest(m, mid);
        EXPECT_EQ(hit.kind, MapHit::Kind::Feature);
        EXPECT_EQ(hit.index, a.index);
        // A point one pixel in from the bottom-left corner must hit nothing.
        EXPECT_EQ(HitTest(m, {1, m.height - 1}).kind, MapHit::Kind::None);
    }
}

TEST(MapLayout, NamesTheEntryAndItsLengthAndNumbersTheRulerRoundly)
{
    const MapInput input = mapfixtures::Plasmid60();
    for (Shape shape : {Shape::Circular, Shape::Linear}) {
        const MapLayout m = LayOutMap(input, Options(shape, 1000));
        EXPECT_EQ(m.title, "test60");
        EXPECT_EQ(m.subtitle, "10,000 bp");
        std::size_t numbered = 0;
        for (const MapTick& t : m.ticks) {
            if (t.text.empty())
                continue;
            ++numbered;
            // Stripping trailing zeros leaves the leading digits, which must be 1, 2 or 5 unless
            // the value is a multiple of 500 or 1000. Example: 2500 strips to 25 and passes only
            // by the 500 rule.
            std::size_t step = t.letters;
            while (step % 10 == 0)
                step /= 10;
            EXPECT_TRUE(step == 1 || step == 2 || step == 5 || t.letters % 1000 == 0 || t.letters % 500 == 0) << t.letters;
        }
        EXPECT_GE(numbered, 4u);
        for (std::size_t i = 1; i < m.ticks.size(); ++i)
            for (std::size_t j = i + 1; j < m.ticks.size(); ++j)
                EXPECT_FALSE(m.ticks[i].textBox.Overlaps(m.ticks[j].textBox)) << m.ticks[i].text << " " << m.ticks[j].text;
    }
}

TEST(MapLayout, AnEmptyEntryAndAnEntryWithoutFeatures)
{
    MapInput empty;
    for (Shape shape : {Shape::Circular, Shape::Linear}) {
        // A MapInput left at its defaults must lay out with no arrows. A one-letter entry with no
        // features gets no labels and the subtitle "1 bp".
        const MapLayout m = LayOutMap(empty, Options(shape, 600));
        EXPECT_TRUE(m.arrows.empty());
        MapInput bare;
        bare.name = "bare";
        bare.length = 1;
        const MapLayout b = LayOutMap(bare, Options(shape, 600));
        EXPECT_TRUE(b.labels.empty());
        EXPECT_EQ(b.subtitle, "1 bp");
    }
}

}  // namespace
