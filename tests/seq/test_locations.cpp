// Locations in the older forms and over the origin of circular entries:
// moved through edits, what cannot be moved said, checked, translated; the
// features view's list following the edits a few at a time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "seq/Composition.h"
#include "seq/HeaderLines.h"
#include "seq/Letters.h"
#include "seq/features/AnnotationUpdate.h"
#include "seq/features/Cds.h"
#include "seq/features/EntryCheck.h"
#include "seq/features/FeatureList.h"
#include "seq/features/GeneticCode.h"
#include "seq/features/Location.h"
#include "seq/features/ReverseEntry.h"

using namespace seq::features;

namespace {

// A text that fails to parse is reported through `EXPECT_TRUE`, but its location is still
// returned, so the calling test runs on.
Location loc(const std::string& text)
{
    const LocationRead read = ReadLocation(text);
    EXPECT_TRUE(read.Ok()) << text;
    return read.location;
}

// Builds an EMBL-style record whose ID line carries the topology and the letter count. Its Info
// holds two FH lines, then the given FT lines from index 3 (the later tests read `r.Info[3]` this
// way), then XX and an SQ line counted from the letters.
seq::SeqUnit entry(const std::string& topology, const std::vector<std::string>& ft, const std::string& letters)
{
    seq::SeqUnit e;
    e.Name = "VT9; SV 1; " + topology + "; genomic DNA; STD; SYN; " + std::to_string(letters.size()) + " BP.";
    e.Type = seq::Kind::Embl;
    e.FileFormat = seq::FileFormat::Embl;
    e.Info = {"XX", "FH   Key             Location/Qualifiers", "FH"};
    e.Info.insert(e.Info.end(), ft.begin(), ft.end());
    e.Info.push_back("XX");
    e.Info.push_back(seq::SqLine(seq::SqFiguresOf(letters)));
    e.Sequence = letters;
    return e;
}

TEST(Locations, OlderFormsAndTheOriginMovedThroughEdits)
{
    using E = Edit;
    // Each case applies its edits in order. Each edit's last argument is the letter count before
    // that edit; an Insertion's first is the number of letters it follows. Example of a reversal
    // in 3000 letters, which maps p to 3001 - p: one-of(1888,1901)..2200 becomes
    // complement(801..one-of(1100,1113)). "cut" marks an edit that removed letters inside the
    // location.
    const struct {
        const char* name;
        const char* before;
        std::vector<Edit> edits;
        const char* after;
        bool cut;
    } cases[] = {
        // every position of one-of() and (a.b) moves
        {"one-of: insert before", "one-of(18,21)..40", {E::Insertion(5, 3, 100)}, "one-of(21,24)..43", false},
        {"one-of: insert between its choices", "one-of(18,21)..40", {E::Insertion(19, 3, 100)}, "one-of(18,24)..43",
         false},
        {"one-of: remove before", "10..one-of(50,60)", {E::Removal(0, 5, 100)}, "5..one-of(45,55)", false},
        {"one-of: remove inside the range", "one-of(10,12)..60", {E::Removal(20, 5, 100)}, "one-of(10,12)..55", true},
        {"one-of: reverse", "one-of(1888,1901)..2200", {E::Reversal(3000)}, "complement(801..one-of(1100,1113))", false},
        {"one-of: a base of several", "one-of(5,9)", {E::Reversal(20)}, "complement(one-of(12,16))", false},
        {"within: reverse", "(9.10)..(20.25)", {E::Reversal(1000)}, "complement((976.981)..(991.992))", false},
        {"gap: never moves", "join(1..10,gap(5),20..30)", {E::Insertion(0, 2, 40)}, "join(3..12,gap(5),22..32)", false},
        {"gap: reversed", "join(1..10,gap(5),20..30)", {E::Reversal(40)}, "complement(join(11..21,gap(5),31..40))", false},
        {"gap: reversed among strands", "join(1..10,gap(),complement(20..30))", {E::Reversal(40)},
         "join(complement(31..40),gap(),11..21)", false},
        // a range over the origin of a circular entry of 300 letters
        {"origin: insert between its ends", "238..50", {E::Insertion(100, 5, 300)}, "243..50", false},
        {"origin: insert at its end", "238..50", {E::Insertion(300, 5, 300)}, "238..50", false},
        {"origin: insert at its start", "238..50", {E::Insertion(0, 5, 300)}, "243..55", false},
        {"origin: remove across the end", "238..50", {E::Removal(290, 10, 300)}, "238..50", true},
        {"origin: remove across the start", "238..50", {E::Removal(0, 10, 300)}, "228..40", true},
        {"origin: remove the head", "complement(238..50)", {E::Removal(200, 100, 300)}, "complement(1..50)", true},
        {"origin: remove the tail", "<238..>50", {E::Removal(0, 60, 300)}, "<178..240", true},
        {"origin: reverse", "complement(238..<50)", {E::Reversal(300)}, ">251..63", false},
        {"origin: reverse twice", "<238..50", {E::Reversal(300), E::Reversal(300)}, "<238..50", false},
        // the site at the origin stays before the new letters, from either side
        {"origin: site, insert before the first letter", "300^1", {E::Insertion(0, 5, 300)}, "305^1", false},
        {"origin: site, insert after the last letter", "300^1", {E::Insertion(300, 5, 300)}, "300^301", false},
        {"origin: site, insert elsewhere", "300^1", {E::Insertion(100, 5, 300)}, "305^1", false},
    };
    // Every case here must be movable, so `leftAsWritten` stays false and only the written text
    // and the cut flag are compared.
    for (const auto& c : cases) {
        const Moved m = MoveThrough(loc(c.before), c.edits);
        EXPECT_FALSE(m.effect.leftAsWritten) << c.name;
        EXPECT_EQ(WriteLocation(m.location), c.after) << c.name;
        EXPECT_EQ(m.effect.cut, c.cut) << c.name;
    }
}

TEST(Locations, WhatCannotMoveIsLeftAsWritten)
{
    // Edits that would take one of several choices, crop an end made of several, or reverse a
    // location reaching past the letters. Even where an earlier edit alone could be moved, a later
    // one that cannot leaves the whole result as written.
    const struct {
        const char* name;
        const char* before;
        std::vector<Edit> edits;
    } cases[] = {
        {"a removal takes a choice", "one-of(18,21)..40", {Edit::Removal(20, 3, 100)}},
        {"a removal crops an end of several", "10..one-of(50,60)", {Edit::Removal(40, 30, 100)}},
        {"reversed past the letters", "join(10..20,90..120)", {Edit::Reversal(100)}},
        {"a later edit cannot move it", "one-of(18,21)..40", {Edit::Insertion(0, 5, 100), Edit::Removal(22, 1, 105)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Location before = loc(c.before);
        const Moved m = MoveThrough(before, c.edits);
        // Left as written means unchanged, compared as a whole `Location` rather than as text.
        EXPECT_TRUE(m.effect.leftAsWritten) << c.name;
        EXPECT_EQ(m.location, before) << c.name;  // all of it as it was
    }
}

TEST(Locations, ReverseComplementSaysWhatItLeavesAsWritten)
{
    const std::string letters(100, 'A');
    // 100 letters, so p becomes 101 - p: one-of(3,5)..40 turns into complement(61..one-of(96,98)).
    // The bond and 90..120, which reaches past the letters, keep their lines and are listed in
    // `left` as key and location.
    const seq::SeqUnit e = entry("linear", {"FT   misc_feature    one-of(3,5)..40", "FT   misc_feature    bond(3,40)",
                                            "FT   misc_feature    90..120"},
                                 letters);
    std::vector<std::string> left;
    const seq::SeqUnit r = ReverseComplementEntry(e, &left);
    EXPECT_EQ(r.Info[3], "FT   misc_feature    complement(61..one-of(96,98))");
    EXPECT_EQ(r.Info[4], e.Info[4]);
    EXPECT_EQ(r.Info[5], e.Info[5]);
    EXPECT_EQ(left, (std::vector<std::string>{"misc_feature bond(3,40)", "misc_feature 90..120"}));
}

// 300 letters: a CDS of 30 codons runs over the origin, from 238 to 300 and
// on from 1 to 27, on the reverse strand.
struct OverTheOrigin {
    std::string letters;
    std::string protein;
    // Builds a 90-letter CDS: ATG, then 28 codons cycling GCT, AAA, CCT (the indexing picks codon
    // i % 3), then TAA. The protein drops the last character of the translation, the one TAA
    // gives.
    OverTheOrigin()
    {
        std::string cds = "ATG";
        for (int i = 0; i < 28; ++i)
            cds += "GCTAAACCT"[(i % 3) * 3 + 0] + std::string("GCTAAACCT").substr((i % 3) * 3 + 1, 2);
        cds += "TAA";
        protein = seq::Translate(cds);
        protein.pop_back();
        const std::string reverse = seq::ReverseComplement(cds);  // 90 letters
        // reverse[0..63) at 238..300, reverse[63..90) at 1..27
        letters = reverse.substr(63) + std::string(210, 'C') + reverse.substr(0, 63);
    }
};

TEST(Locations, CircularEntriesCheckAcrossTheOriginLinearOnesRunBackwards)
{
    const OverTheOrigin o;
    ASSERT_EQ(o.letters.size(), 300u);
    const std::vector<std::string> ft{"FT   CDS             complement(238..27)",
                                      "FT                   /translation=\"" + o.protein + "\""};
    // On a circular entry, 238..27 wraps over the origin and translates cleanly. On a linear one
    // the same start above the end is reported as running backwards.
    EXPECT_EQ(CheckEntry(entry("circular", ft, o.letters)), std::vector<std::string>{});
    EXPECT_EQ(CheckEntry(entry("linear", ft, o.letters)),
              std::vector<std::string>{"CDS complement(238..27): runs backwards"});
    seq::SeqUnit genbank;
    genbank.Type = seq::Kind::GenBank;
    genbank.Name = "VT9                      300 bp    DNA     circular SYN 15-MAR-2024";
    // `IsCircular` follows the topology word of the GenBank LOCUS line.
    EXPECT_TRUE(seq::IsCircular(genbank));
    genbank.Name = "VT9                      300 bp    DNA     linear   SYN 15-MAR-2024";
    EXPECT_FALSE(seq::IsCircular(genbank));

    // Listed with its letters, the selection from its start to the end, and
    // moved through the reverse complement and back.
    const seq::SeqUnit e = entry("circular", ft, o.letters);
    const std::vector<FeatureRow> rows = ListFeatures(e, o.letters);
    ASSERT_EQ(rows.size(), 1u);
    // Length 90 = 63 + 27, yet `lowest` and `highest` span only 238..300: the part from its start
    // to the end of the letters.
    EXPECT_EQ(rows[0].length, 90u);
    EXPECT_EQ(rows[0].lowest, 238u);
    EXPECT_EQ(rows[0].highest, 300u);
    EXPECT_TRUE(rows[0].translation.matches) << rows[0].translation.verdict;
    const seq::SeqUnit r = ReverseComplementEntry(e);
    // With p mapped to 301 - p, 27 becomes 274 and 238 becomes 63, and the complement is dropped.
    // Reversing twice gives back every Info line.
    EXPECT_EQ(r.Info[3], "FT   CDS             274..63");
    EXPECT_EQ(CheckEntry(r), std::vector<std::string>{});
    EXPECT_EQ(ReverseComplementEntry(r).Info, e.Info);
}

TEST(Locations, PartialLastCodonCountsWhenItGivesOneAminoAcid)
{
    // ATG AAA CG: CGN is R whatever the third letter; AA alone could be K or N.
    const std::string letters = "ATGAAACGTT";
    const struct {
        const char* location;
        const char* translation;
        std::vector<std::string> findings;
    } cases[] = {
        {"1..>8", "MKR", {}},
        {"1..>8", "MK", {"CDS 1..>8: differs from /translation at amino acid 3 (R here, nothing there)"}},
        {"complement(<3..10)", "NVS", {}},  // AACGTTTC: AAC GTT, then TC, TCN is S
        {"complement(<4..10)", "NV", {}},   // AACGTTT: AAC GTT, then T
        {"1..8", "MK", {}},                // complete at its 3' end: the incomplete codon is left out
        {"1..>5", "MK", {"CDS 1..>5: differs from /translation at amino acid 2 (nothing here, K there)"}},
    };
    for (const auto& c : cases) {
        const seq::SeqUnit e = entry("linear",
                                     {"FT   CDS             " + std::string(c.location),
                                      "FT                   /translation=\"" + std::string(c.translation) + "\""},
                                     letters);
        EXPECT_EQ(CheckEntry(e), c.findings) << c.location << " " << c.translation;
    }
    // An incomplete or ambiguous codon gives an amino acid only when every base it could stand for
    // agrees: TAR is a stop either way and GAY is D, while GAN and AA give X. Lower-case u reads
    // as T, and a gap gives X.
    const GeneticCode& standard = *FindGeneticCode(1);
    EXPECT_EQ(standard.AminoAcidOf("CG"), 'R');
    EXPECT_EQ(standard.AminoAcidOf("AA"), 'X');
    EXPECT_EQ(standard.AminoAcidOf("TAR"), '*');
    EXPECT_EQ(standard.AminoAcidOf("GAY"), 'D');
    EXPECT_EQ(standard.AminoAcidOf("GAN"), 'X');
    EXPECT_EQ(standard.AminoAcidOf("ugg"), 'W');
    EXPECT_EQ(standard.AminoAcidOf("G-A"), 'X');
}

// The features view's list, following the log a few edits at a time, ends
// where it would have made all at once; a CDS the edits do not touch keeps
// its translation.
TEST(Locations, FeatureListFollowsTheLogInSteps)
{
    const OverTheOrigin o;
    const seq::SeqUnit e =
        entry("circular",
              {"FT   CDS             complement(238..27)", "FT                   /translation=\"" + o.protein + "\"",
               "FT   misc_feature    one-of(40,44)..60", "FT   misc_feature    100..200",
               "FT   CDS             complement(30..35)", "FT                   /transl_except=(pos:33..35,aa:Trp)"},
              o.letters);
    std::string letters = o.letters;
    std::vector<Edit> log;
    FeatureList list;
    list.Reset(e);
    // Mirrors each edit on the local letters (inserting G) as it appends it to the log, so the log
    // and the letters passed to `Follow` always agree.
    auto edit = [&](const Edit& next) {
        log.push_back(next);
        if (next.kind == Edit::Kind::Insert)
            letters.insert(next.at, next.count, 'G');
        else if (next.kind == Edit::Kind::Remove)
            letters.erase(next.at, next.count);
        else
            letters = seq::ReverseComplement(letters);
    };
    edit(Edit::Insertion(150, 4, 300));
    // `Follow` takes the whole log and uses only the entries past those it has already followed,
    // so after one edit `Followed` is 1.
    list.Follow(log, letters);
    EXPECT_EQ(list.Followed(), 1u);
    edit(Edit::Removal(120, 10, 304));
    edit(Edit::Reversal(294));
    list.Follow(log, letters);
    edit(Edit::Insertion(100, 3, 294));
    list.Follow(log, letters);
    // A second call with no new log entries must leave the rows as they are.
    list.Follow(log, letters);  // nothing new

    // The reference: every edit applied at once to the original entry.
    const std::vector<FeatureRow> all = ListFeatures(e, letters, log);
    ASSERT_EQ(list.Rows().size(), all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(list.Rows()[i].LocationText(), all[i].LocationText()) << i;
        EXPECT_EQ(list.Rows()[i].cut, all[i].cut) << i;
        EXPECT_EQ(list.Rows()[i].translation.protein, all[i].translation.protein) << i;
    }
    // Traced: complement(238..27), insert 4 after 150 gives 242, removing 121..130 gives 232,
    // reversing in 294 (p to 295 - p) gives 268..63, inserting 3 after 100 gives 271..63. Position
    // 63 stays put because it is below each edit.
    EXPECT_EQ(all[0].LocationText(), "271..63");
    EXPECT_TRUE(all[0].translation.matches) << all[0].translation.verdict;
    // 100..200 becomes 100..204, then 100..194 with letters cut from inside, then
    // complement(101..195) on reversal, then complement(104..198).
    EXPECT_EQ(all[2].LocationText(), "complement(104..198)");
    EXPECT_TRUE(all[2].cut);
    // The /transl_except moved with its CDS: still its first codon.
    EXPECT_EQ(all[3].translation.protein.substr(0, 1), "W");
}

}  // namespace
