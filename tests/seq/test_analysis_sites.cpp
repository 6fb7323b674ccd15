// The enzyme table and the site search: both strands, IUPAC sites, N in the
// letters, across the origin, both cuts of enzymes that cut twice, cuts at
// the ends judged on both strands, and the methylation overlaps.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "seq/analysis/Enzymes.h"
#include "seq/analysis/Methylation.h"
#include "seq/analysis/SiteSearch.h"

namespace sa = seq::analysis;

namespace {

std::vector<std::size_t> CutsOf(const std::string& enzyme, const std::string& letters, bool circular)
{
    const sa::Enzyme* e = sa::FindEnzyme(enzyme);
    EXPECT_NE(e, nullptr) << enzyme;
    if (!e)
        return {};
    const std::vector<sa::EnzymeCuts> found = sa::SiteSearch({e}).Run(letters, {circular, true, nullptr});
    return found.empty() ? std::vector<std::size_t>{} : found.front().cuts.Vector();
}

std::string Repeat(char c, std::size_t n)
{
    return std::string(n, c);
}

std::string ReverseComplement(const std::string& s)
{
    std::string out(s.rbegin(), s.rend());
    for (char& c : out)
        c = c == 'A' ? 'T' : c == 'T' ? 'A' : c == 'C' ? 'G' : c == 'G' ? 'C' : c;
    return out;
}

}  // namespace

TEST(EnzymeTable, HoldsTheRebaseFacts)
{
    const std::vector<sa::Enzyme>& all = sa::AllEnzymes();
    EXPECT_EQ(all.size(), 1065u);
    std::size_t sold = 0;
    for (const sa::Enzyme& e : all)
        sold += e.Sold() ? 1 : 0;
    EXPECT_EQ(sold, 623u);
    const sa::Enzyme* eco = sa::FindEnzyme("ecori");
    ASSERT_NE(eco, nullptr);
    EXPECT_EQ(eco->name, "EcoRI");
    EXPECT_EQ(eco->site, "GAATTC");
    EXPECT_EQ(eco->Overhang(), -4);
    EXPECT_TRUE(eco->Palindromic());
    EXPECT_FALSE(sa::FindEnzyme("BsaI")->Palindromic());
    EXPECT_EQ(sa::FindEnzyme("NoSuchI"), nullptr);
    EXPECT_FALSE(sa::RebaseVersion().empty());
    EXPECT_GE(sa::Ladders().size(), 2u);
    for (const sa::Ladder& ladder : sa::Ladders()) {
        EXPECT_FALSE(ladder.source.empty()) << ladder.name;
        EXPECT_TRUE(std::is_sorted(ladder.sizes.rbegin(), ladder.sizes.rend())) << ladder.name;
    }
}

TEST(SiteSearch, CutsOnBothStrandsAtTheFirstLetterAfterTheCut)
{
    // BsaI GGTCTC(1/5): on the upper strand it cuts 1 letter past the site,
    // on the lower strand (GAGACC here) 5 letters before it.
    const std::string letters = Repeat('A', 10) + "GGTCTC" + Repeat('A', 20) + "GAGACC" + Repeat('A', 10);
    EXPECT_EQ(CutsOf("BsaI", letters, false), (std::vector<std::size_t>{18, 32}));
    // EcoRI G^AATTC.
    EXPECT_EQ(CutsOf("EcoRI", Repeat('C', 4) + "GAATTC" + Repeat('C', 4), false), (std::vector<std::size_t>{6}));
}

TEST(SiteSearch, IupacSiteLettersAndNInTheLetters)
{
    const struct {
        const char* enzyme;
        std::string letters;
        std::vector<std::size_t> cuts;
    } cases[] = {
        {"AccI", "CCCGTAGACCCC", {6}},   // GT^MKAC: M = A, K = G
        {"AccI", "CCCGTCTACCCC", {6}},   // M = C, K = T
        {"AccI", "CCCGTGGACCCC", {}},    // G is no M
        {"EcoRI", "CCCGAANTCCCC", {}},   // N matches no site letter
        {"AlfI", Repeat('C', 30) + "GCAACNTTTTGC" + Repeat('C', 30), {}},
        {"AlfI", Repeat('C', 30) + "GCAACGTTTTGC" + Repeat('C', 30), {21, 55}},  // site N matches A, C, G, T
        {"EcoRI", "cccgaattcccc", {5}},  // either case
    };
    for (const auto& c : cases)
        EXPECT_EQ(CutsOf(c.enzyme, c.letters, false), c.cuts) << c.enzyme << " in " << c.letters;
}

TEST(SiteSearch, SitesAcrossTheOriginAndCutsThatWrapRound)
{
    // EcoRI's site GAA|TTC cut by the origin: only on a circle.
    const std::string split = "TTC" + Repeat('A', 10) + "GAA";
    EXPECT_EQ(CutsOf("EcoRI", split, false), std::vector<std::size_t>{});
    EXPECT_EQ(CutsOf("EcoRI", split, true), (std::vector<std::size_t>{15}));
    // A site at the end whose cut lies past the origin: letter 2 on a circle.
    const std::string atEnd = Repeat('A', 10) + "GGTCTC";
    EXPECT_EQ(CutsOf("BsaI", atEnd, false), std::vector<std::size_t>{});
    EXPECT_EQ(CutsOf("BsaI", atEnd, true), (std::vector<std::size_t>{2}));
    // A cut just before letter 1 of a circle is numbered 1.
    const std::string atStart = "AATTC" + Repeat('T', 10) + "G";
    EXPECT_EQ(CutsOf("EcoRI", atStart, true), (std::vector<std::size_t>{1}));
    // The site found once, as the site across the origin.
    const std::vector<sa::EnzymeCuts> found =
        sa::SiteSearch({sa::FindEnzyme("EcoRI")}).Run(split, {true, true, nullptr});
    ASSERT_EQ(found.size(), 1u);
    ASSERT_EQ(found[0].sites.size(), 1u);
    EXPECT_EQ(found[0].sites[0].start, 13u);
}

TEST(SiteSearch, EnzymesThatCutTwiceGiveBothCutsOnEitherStrand)
{
    // BaeI (10/15)ACNNNNGTAYC(12/7): cuts 10 before the site and 23 after its start.
    const std::string site = "ACGGCCGTACC";
    const std::string shown = Repeat('T', 30) + site + Repeat('T', 30);
    EXPECT_EQ(CutsOf("BaeI", shown, false), (std::vector<std::size_t>{21, 54}));
    // The same site on the lower strand: the cuts mirrored.
    const std::string turned = ReverseComplement(shown);
    const std::size_t n = turned.size();
    EXPECT_EQ(CutsOf("BaeI", turned, false), (std::vector<std::size_t>{n + 2 - (54 - 5), n + 2 - (21 - 5)}));
    // A palindromic two-cutter on a circle near its origin: cuts sorted and
    // within the circle.
    const std::string alf = "TGC" + Repeat('A', 40) + "GCAACGTTT";
    const std::vector<std::size_t> cuts = CutsOf("AlfI", alf, true);
    ASSERT_EQ(cuts.size(), 2u);
    EXPECT_LT(cuts[0], cuts[1]);
    EXPECT_LE(cuts[1], alf.size());
}

TEST(SiteSearch, ACutAtTheEndOfALinearSequenceCountsOnlyWhenBothStrandsAreCut)
{
    // BsaI's upper-strand cut just within, its lower-strand cut 4 letters on,
    // past the end: no cut; with room for both, a cut.
    const std::string site = Repeat('A', 4) + "GGTCTC";
    EXPECT_EQ(CutsOf("BsaI", site + "AA", false), std::vector<std::size_t>{});
    EXPECT_EQ(CutsOf("BsaI", site + "AAAAAA", false), (std::vector<std::size_t>{12}));
    // A cut before letter 1 or after the last is none.
    EXPECT_EQ(CutsOf("EcoRI", "AATTCAAA", false), std::vector<std::size_t>{});
    EXPECT_EQ(CutsOf("SmaI", "CCCGGG", false), (std::vector<std::size_t>{4}));
}

TEST(SiteSearch, SeveralEnzymesInOnePassAndUnknownCutsLeftOut)
{
    std::vector<const sa::Enzyme*> enzymes;
    for (const sa::Enzyme& e : sa::AllEnzymes())
        enzymes.push_back(&e);
    const std::string letters = Repeat('T', 20) + "GAATTC" + Repeat('T', 20) + "GGATCC" + Repeat('T', 20);
    const std::vector<sa::EnzymeCuts> found = sa::SiteSearch(enzymes).Run(letters);
    bool eco = false, bam = false;
    for (const sa::EnzymeCuts& f : found) {
        EXPECT_TRUE(f.enzyme->CutKnown()) << f.enzyme->name;
        EXPECT_FALSE(f.cuts.empty());
        eco = eco || (f.enzyme->name == "EcoRI" && f.cuts == std::vector<std::size_t>{22});
        bam = bam || (f.enzyme->name == "BamHI" && f.cuts == std::vector<std::size_t>{48});
    }
    EXPECT_TRUE(eco);
    EXPECT_TRUE(bam);
    EXPECT_TRUE(sa::SiteSearch(enzymes).Run("").empty());
}

TEST(Methylation, SitesOverlappingGatcOrCcwgg)
{
    // GGATCC holds GATC (Dam); CCTGG is Dcm's; a site that shares a letter
    // with one is named; a site apart from both is not.
    const std::string letters = "AAGGATCCAAAAAAACCTGGAAAAAAAGAATTCAAAAATC";
    const sa::Methylation m(letters, false);
    EXPECT_EQ(m.Overlapping(2, 6), (std::vector<std::string_view>{"Dam"}));
    EXPECT_EQ(m.Overlapping(19, 6), (std::vector<std::string_view>{"Dcm"}));
    EXPECT_TRUE(m.Overlapping(27, 6).empty());
    EXPECT_EQ(sa::Methylation::BlockedText({"Dam", "Dcm"}), "may be blocked by Dam/Dcm methylation");
    EXPECT_EQ(sa::Methylation::BlockedText({}), "");
    // GATC across the origin of a circle.
    const sa::Methylation circle("TCAAAAAAAAGA", true);
    EXPECT_EQ(circle.Overlapping(0, 2), (std::vector<std::string_view>{"Dam"}));
    EXPECT_TRUE(sa::Methylation("TCAAAAAAAAGA", false).Overlapping(0, 2).empty());
}

TEST(SiteSearch, SharedAmongThreadsGivesWhatOneThreadGives)
{
    std::vector<const sa::Enzyme*> enzymes;
    for (const sa::Enzyme& e : sa::AllEnzymes())
        enzymes.push_back(&e);
    const sa::SiteSearch search(enzymes);
    std::string letters;
    unsigned x = 26;
    for (std::size_t i = 0; i < 20000; ++i) {
        x = x * 1103515245u + 12345u;
        letters += "ACGT"[(x >> 16) & 3];
    }
    for (const bool circular : {false, true}) {
        const std::vector<sa::EnzymeCuts> one = search.Run(letters, {circular, true, nullptr, 1});
        for (const std::size_t threads : {2u, 3u, 7u}) {
            const std::vector<sa::EnzymeCuts> shared = search.Run(letters, {circular, true, nullptr, threads});
            ASSERT_EQ(shared.size(), one.size()) << threads << " threads";
            for (std::size_t i = 0; i < one.size(); ++i) {
                EXPECT_EQ(shared[i].enzyme, one[i].enzyme);
                EXPECT_EQ(shared[i].cuts, one[i].cuts) << one[i].enzyme->name << ", " << threads << " threads";
                ASSERT_EQ(shared[i].sites.size(), one[i].sites.size()) << one[i].enzyme->name;
                for (std::size_t k = 0; k < one[i].sites.size(); ++k)
                    EXPECT_EQ(shared[i].sites[k].start, one[i].sites[k].start);
            }
        }
    }
}
