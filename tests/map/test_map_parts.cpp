// The pieces under the map's layout: lanes, the spreading of boxes in a row,
// the ruler's steps, the palette and colours, and the input gathered from an
// entry's feature table.
#include <gtest/gtest.h>

#include <algorithm>

#include "map/EntryMap.h"
#include "map/Lanes.h"
#include "map/Palette.h"
#include "map/Ruler.h"
#include "map/Spread.h"

namespace {

using namespace seqmap;

// The most extents that hold one point: no fewer lanes will do on a line.
std::size_t Depth(const std::vector<Extent>& extents)
{
    // A sweep over start and end events. Sorting the pairs puts an end (-1) before a start (+1) at
    // the same place, so touching extents such as 0..10 and 10..20 count as depth 1. This matches
    // the lane rule below, where end <= start may share a lane.
    std::vector<std::pair<double, int>> events;
    for (const Extent& e : extents) {
        events.push_back({e.start, 1});
        events.push_back({e.end, -1});
    }
    std::sort(events.begin(), events.end());
    int depth = 0, most = 0;
    for (const auto& ev : events)
        most = std::max(most, depth += ev.second);
    return static_cast<std::size_t>(most);
}

TEST(Lanes, FewestOnALineAndNoTwoThatMeetShareOne)
{
    std::vector<Extent> extents;
    // A fixed seed and a linear congruential step make the same 300 extents on every run, with
    // starts in 0..9999 and lengths in 1..700.
    std::uint64_t x = 7;
    for (int i = 0; i < 300; ++i) {
        x = x * 6364136223846793005ULL + 1442695040888963407ULL;
        const double start = static_cast<double>((x >> 33) % 10000);
        extents.push_back({start, start + 1 + static_cast<double>((x >> 20) % 700)});
    }
    // Passes 0 where the circular test passes its circle's length of 100.
    const std::vector<std::size_t> lanes = AssignLanes(extents, 0, 0);
    // Lanes are numbered from 0, so the largest plus one is the count, and it must equal the
    // depth.
    EXPECT_EQ(*std::max_element(lanes.begin(), lanes.end()) + 1, Depth(extents));
    for (std::size_t i = 0; i < extents.size(); ++i)
        for (std::size_t j = i + 1; j < extents.size(); ++j)
            if (lanes[i] == lanes[j]) {
                EXPECT_TRUE(extents[i].end <= extents[j].start || extents[j].end <= extents[i].start) << i << " " << j;
            }
}

TEST(Lanes, ExtentsAcrossTheOriginBlockBothEnds)
{
    // On a circle of 100: 90..110 holds 90..100 and 0..10.
    const std::vector<Extent> extents = {{90, 110}, {5, 20}, {20, 85}, {85, 95}, {12, 30}, {50, 60}};
    // On a circle of 100, 90..110 takes 90..100 and 0..10, which leaves 10..85 free for 12..30 in
    // the same lane.
    const std::vector<std::size_t> lanes = AssignLanes(extents, 100, 0);
    EXPECT_NE(lanes[0], lanes[1]);  // 5..20 meets 0..10
    EXPECT_NE(lanes[0], lanes[3]);  // 85..95 meets 90..100
    EXPECT_EQ(lanes[0], lanes[4]);  // 12..30 fits between the two pieces
    EXPECT_NE(lanes[1], lanes[4]);
    // Two across the origin never share.
    EXPECT_NE(AssignLanes({{95, 105}, {99, 101}}, 100, 0)[0], AssignLanes({{95, 105}, {99, 101}}, 100, 0)[1]);
}

TEST(Spread, KeepsOrderSpacingAndBoundsNearestToTheWish)
{
    const struct {
        std::vector<double> want, size;
        double lo, hi;
        std::vector<double> expected;
    } cases[] = {
        {{0, 20, 40}, {10, 10, 10}, 0, 100, {0, 20, 40}},   // already apart
        {{10, 10, 10}, {10, 10, 10}, 0, 100, {-1, 10, 21}},  // pooled round their mean, then held at 0
        {{50, 50}, {10, 10}, 0, 100, {44.5, 55.5}},
        {{95, 96}, {10, 10}, 0, 100, {79, 90}},              // held at the far end
    };
    for (const auto& c : cases) {
        // Results are start positions, with a gap of 1 between boxes of size 10. Example: 50 and
        // 50 pool around their mean 50, starting 11 apart at 44.5 and 55.5. Example: 95 and 96 are
        // pushed back until the last box ends at hi, which gives 79 and 90.
        std::vector<double> p = SpreadInOrder(c.want, c.size, 1, c.lo, c.hi);
        std::vector<double> expected = c.expected;
        // The table gives the pooled answer before the bounds are applied. When its first value
        // lies below lo, the whole block is raised; for example, {-1, 10, 21} moves up by 1 to {0,
        // 11, 22}.
        if (expected[0] < c.lo) {  // the mean lies below lo: all move up together
            const double shift = c.lo - expected[0];
            for (double& e : expected)
                e += shift;
        }
        ASSERT_EQ(p.size(), expected.size());
        for (std::size_t i = 0; i < p.size(); ++i)
            EXPECT_NEAR(p[i], expected[i], 1e-9) << i;
    }
    // The sizes plus a gap between each pair: 10 + 10 + 10 + 2 × 1 = 32.
    EXPECT_DOUBLE_EQ(RoomTaken({10, 10, 10}, 1), 32);
}

TEST(Ruler, StepsAreOneTwoOrFiveTimesAPowerOfTen)
{
    const struct {
        double letters, pixels, min;
        std::size_t step;
    } cases[] = {
        {10000, 1000, 80, 1000}, {10000, 1000, 50, 500}, {2686, 600, 70, 500}, {5000000, 1000, 80, 500000},
        {30, 1000, 80, 5},       {1, 1000, 80, 1},        {120000, 900, 90, 20000},
    };
    // The expected steps agree with the smallest 1, 2 or 5 times a power of ten that spans at
    // least min pixels, and never less than one letter. Example: 10,000 letters over 1000 pixels
    // at 80 pixels needs 800 letters, giving 1000; at 50 pixels 500 letters is just enough; 2686
    // over 600 at 70 needs about 313, giving 500.
    for (const auto& c : cases)
        EXPECT_EQ(TickStep(c.letters, c.pixels, c.min), c.step) << c.letters;
    // Grouped puts a comma between each group of three digits.
    EXPECT_EQ(Grouped(0), "0");
    EXPECT_EQ(Grouped(999), "999");
    EXPECT_EQ(Grouped(1000), "1,000");
    EXPECT_EQ(Grouped(5000000), "5,000,000");
}

TEST(Palette, OneColourPerKeyAndTheFeaturesOwn)
{
    const char* const keys[] = {"CDS", "gene", "promoter", "terminator", "rep_origin", "primer_bind", "misc_feature"};
    for (const char* a : keys)
        for (const char* b : keys)
            if (std::string(a) != b) {
                EXPECT_FALSE(KeyColour(a) == KeyColour(b)) << a << " " << b;
            }
    // Keys outside the list above share one colour.
    EXPECT_TRUE(KeyColour("odd_key") == KeyColour("other_key"));
    // ReadColour takes six- or three-digit hex, quoted or not and in either case, and a name such
    // as Cyan. Five digits, letters that are not hex, and unknown names give no value.
    EXPECT_TRUE(*ReadColour("#ff8000") == (Rgb{255, 128, 0}));
    EXPECT_TRUE(*ReadColour("\"#0F0\"") == (Rgb{0, 255, 0}));
    EXPECT_TRUE(*ReadColour("Cyan") == (Rgb{0, 255, 255}));
    EXPECT_FALSE(ReadColour("#12345").has_value());
    EXPECT_FALSE(ReadColour("#gg0000").has_value());
    EXPECT_FALSE(ReadColour("sparkly").has_value());
}

// A minimal entry of the given format, with the given header lines and a sequence of that many
// A's.
seq::SeqUnit Entry(const std::string& name, seq::Kind kind, std::vector<std::string> info, std::size_t letters)
{
    seq::SeqUnit e;
    e.Name = name;
    e.Type = kind;
    e.Info = std::move(info);
    e.Sequence = std::string(letters, 'A');
    return e;
}

TEST(EntryMap, GathersFeaturesNamesColoursAndShape)
{
    // An EMBL entry of 100 letters holding a source, a complement join CDS with colour qualifiers,
    // a misc_feature, and a gene whose location is on another entry.
    const seq::SeqUnit e = Entry("pX1; SV 1; circular; DNA; STD; SYN; 100 BP.", seq::Kind::Embl,
                                 {"FH   Key             Location/Qualifiers",
                                  "FT   source          1..100",
                                  "FT   CDS             complement(join(10..20,30..40))",
                                  "FT                   /gene=\"abcD\"",
                                  "FT                   /ApEinfo_fwdcolor=\"#ff0000\"",
                                  "FT                   /ApEinfo_revcolor=blue",
                                  "FT   misc_feature    50..60",
                                  "FT   gene            J00194.1:1..5", "XX", "SQ   Sequence 100 BP;"},
                                 100);
    const MapInput in = MapInputOf(e);
    EXPECT_EQ(in.name, "pX1");
    EXPECT_EQ(in.length, 100u);
    EXPECT_TRUE(in.circular);
    ASSERT_EQ(in.features.size(), 3u);  // the remote one has nothing here
    EXPECT_EQ(in.features[0].key, "source");
    const MapFeature& cds = in.features[1];
    EXPECT_EQ(cds.name, "abcD");
    ASSERT_EQ(cds.parts.size(), 2u);
    // complement(join(10..20,30..40)) lies on the reverse strand, so its parts come 30..40 first.
    EXPECT_EQ(cds.parts[0].first, 30u);  // biological order
    EXPECT_TRUE(cds.parts[0].reverse);
    EXPECT_TRUE(*cds.forwardColour == (Rgb{255, 0, 0}));
    EXPECT_TRUE(*cds.reverseColour == (Rgb{0, 0, 255}));
    // With true, FeatureColour picks the feature's reverse colour, blue here. A feature with no
    // colours of its own gets its key's colour.
    EXPECT_TRUE(FeatureColour(cds, true) == (Rgb{0, 0, 255}));
    EXPECT_TRUE(FeatureColour(in.features[2], false) == KeyColour("misc_feature"));
    EXPECT_EQ(in.features[1].row, 1u);

    // Ten letters inserted after letter 5 move both features on.
    const MapInput moved = MapInputOf(e, std::string(110, 'A'), {seq::features::Edit::Insertion(5, 10, 100)});
    EXPECT_EQ(moved.length, 110u);
    EXPECT_EQ(moved.features[2].parts[0].first, 60u);
    EXPECT_EQ(moved.features[2].location, "60..70");
}

TEST(EntryMap, ShapeFromTheIdOrLocusLine)
{
    const struct {
        const char* name;
        seq::Kind kind;
        bool circular;
    } cases[] = {
        {"pX1; SV 1; circular; DNA; STD; SYN; 100 BP.", seq::Kind::Embl, true},
        {"pX1; SV 1; linear; DNA; STD; SYN; 100 BP.", seq::Kind::Embl, false},
        {"pUC      2686 bp    DNA     circular SYN 01-JAN-2024", seq::Kind::GenBank, true},
        {"pUC      2686 bp    DNA     linear   SYN 01-JAN-2024", seq::Kind::GenBank, false},
        {"circularity_test 10 bp DNA linear", seq::Kind::GenBank, false},
        {"pX1 circular", seq::Kind::Fasta, false},
    };
    for (const auto& c : cases) {
        seq::SeqUnit e = Entry(c.name, c.kind, {}, 10);
        // Only EMBL and GenBank header lines set the shape, and only through the topology word. A
        // GenBank name holding "circular" does not count, and a FASTA entry is never circular.
        EXPECT_EQ(MapInputOf(e).circular, c.circular) << c.name;
    }
    // ShownName keeps the first word, trimmed and without its semicolon; an empty name stays
    // empty.
    EXPECT_EQ(ShownName("  X1; SV 1"), "X1");
    EXPECT_EQ(ShownName("pUC19 2686 bp"), "pUC19");
    EXPECT_EQ(ShownName(""), "");
}

}  // namespace
