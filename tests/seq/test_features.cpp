// The feature table: locations read and written back, moved through edits,
// CDS translated, the annotation brought in step with the letters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "seq/Composition.h"
#include "seq/Letters.h"
#include "CoreTestSupport.h"
#include "seq/features/AnnotationUpdate.h"
#include "seq/features/Cds.h"
#include "seq/features/EntryCheck.h"
#include "seq/features/FeatureList.h"
#include "seq/features/FeatureTable.h"
#include "seq/features/FileCheck.h"
#include "seq/features/GeneticCode.h"
#include "seq/features/Location.h"
#include "seq/features/ReverseEntry.h"

using namespace seq::features;

namespace {

// Reads a location the case expects to be well formed; a failure is recorded, but the read
// location is still returned so the case goes on.
Location loc(const std::string& text)
{
    const LocationRead read = ReadLocation(text);
    EXPECT_TRUE(read.Ok()) << text;
    return read.location;
}

// --- Locations read and written back -------------------------------------

struct FormCase {
    // The text as typed, which may hold blanks or a line break from wrapping.
    const char* written;
    const char* back;  // as WriteLocation gives it
};

TEST(Location, FormsReadAndWrittenBack)
{
    // Beyond plain round trips, a join of complements comes back as one complement of a join in
    // the opposite order, and a nested complement(join(...)) is flattened into complemented parts
    // in reading order.
    const FormCase cases[] = {
        {"467", "467"},
        {"340..565", "340..565"},
        {"<345..500", "<345..500"},
        {"1..>888", "1..>888"},
        {"<1..>888", "<1..>888"},
        {"102.110", "102.110"},
        {"123^124", "123^124"},
        {"complement(34..126)", "complement(34..126)"},
        {"join(12..78,134..202)", "join(12..78,134..202)"},
        {"order(1..5,10..20)", "order(1..5,10..20)"},
        {"complement(join(2691..4571,4918..5163))", "complement(join(2691..4571,4918..5163))"},
        {"join(complement(4918..5163),complement(2691..4571))", "complement(join(2691..4571,4918..5163))"},
        {"join(1..10,complement(20..30),40..50)", "join(1..10,complement(20..30),40..50)"},
        {"join(complement(join(1..2,5..6)),9..10)", "join(complement(5..6),complement(1..2),9..10)"},
        {"J00194.1:100..202", "J00194.1:100..202"},
        {"join(1..100,J00194.1:100..202)", "join(1..100,J00194.1:100..202)"},
        // wrapped over lines, as the reader joins them
        {"join(1..10,\n                   20..30)", "join(1..10,20..30)"},
        {" complement( 5 .. 9 ) ", "complement(5..9)"},
        // the older forms of a position, and gaps
        {"one-of(102,110)..500", "one-of(102,110)..500"},
        {"(102.110)", "(102.110)"},
        {"join((1.3)..50,60..70)", "join((1.3)..50,60..70)"},
        {"complement(20..one-of(30,35,33))", "complement(20..one-of(30,35,33))"},
        {"join(1..100,gap(50),151..200,gap(),gap(unk100))", "join(1..100,gap(50),151..200,gap(),gap(unk100))"},
        // over the origin of a circular entry
        {"complement(238..50)", "complement(238..50)"},
    };
    for (const FormCase& c : cases) {
        const LocationRead read = ReadLocation(c.written);
        ASSERT_TRUE(read.Ok()) << c.written;
        EXPECT_EQ(WriteLocation(read.location), c.back) << c.written;
        // What is written reads back as the same parts.
        EXPECT_EQ(ReadLocation(WriteLocation(read.location)).location, read.location) << c.written;
    }
}

TEST(Location, ComplementKeepsBiologicalOrder)
{
    // On the reverse strand the parts are stored in reading order: 91..100 comes first, marked
    // reverse, and the operator stays Join.
    const Location l = loc("complement(join(71..81,91..100))");
    ASSERT_EQ(l.parts.size(), 2u);
    EXPECT_EQ(l.parts[0].first, 91u);
    EXPECT_TRUE(l.parts[0].reverse);
    EXPECT_EQ(l.parts[1].first, 71u);
    EXPECT_EQ(l.op, Operator::Join);
}

TEST(Location, OlderFormsAndBrokenOnesAreNamed)
{
    // Older notations are named OlderForm, even half-written ones; malformed text, a zero
    // position, a site with a partial mark, a number too large, or a deep unclosed nest of
    // complement( are Broken.
    const struct {
        const char* text;
        LocationRead::Status status;
    } cases[] = {
        {"replace(100..110,\"a\")", LocationRead::Status::OlderForm},
        {"group(1..5,10..20)", LocationRead::Status::OlderForm},
        {"bond(12,40)", LocationRead::Status::OlderForm},
        {"one-of(102,)..500", LocationRead::Status::OlderForm},
        {"(102.)..500", LocationRead::Status::OlderForm},
        {"", LocationRead::Status::Broken},
        {"join(1..10,", LocationRead::Status::Broken},
        {"1..", LocationRead::Status::Broken},
        {"0..5", LocationRead::Status::Broken},
        {"complement(1..5", LocationRead::Status::Broken},
        {"1..5)", LocationRead::Status::Broken},
        {"<5^6", LocationRead::Status::Broken},
        {"99999999999999999999999..2", LocationRead::Status::Broken},
        {"join(complement(complement(complement(complement(complement(complement(complement(complement(complement("
         "complement(complement(complement(complement(complement(complement(complement(complement(complement("
         "complement(complement(complement(complement(complement(complement(complement(complement(complement("
         "complement(complement(complement(complement(complement(complement(complement(complement(complement("
         "complement(complement(complement(complement(complement(complement(complement(complement(complement("
         "complement(complement(complement(complement(complement(complement(complement(complement(complement("
         "complement(complement(complement(complement(complement(complement(complement(complement(1",
         LocationRead::Status::Broken},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadLocation(c.text).status, c.status) << c.text;
}

// --- Edits ----------------------------------------------------------------

struct EditCase {
    const char* name;
    const char* before;
    std::vector<Edit> edits;
    const char* after;  // "" when the location is gone
    // True when some edit removed letters inside the location, even if later edits restore its
    // positions.
    bool cut;
};

TEST(Location, MovedThroughEdits)
{
    using E = Edit;
    // Insertion(p, n, length) adds n letters after letter p, so 10..20 shifts when p is 9 or less,
    // grows when p is 10 to 19, and stays when p is 20; Removal(p, r, length) takes letters p + 1
    // to p + r; Reversal(length) maps x to length + 1 - x. For several: join(10..20,40..50)
    // becomes join(20..30,50..60), losing letters 26..30 gives 20..25 and 45..55, and one letter
    // after 50 gives 45..56.
    const EditCase cases[] = {
        // insertion of 5 letters after p, range 10..20 in 100 letters
        {"insert before", "10..20", {E::Insertion(3, 5, 100)}, "15..25", false},
        {"insert just before the start", "10..20", {E::Insertion(9, 5, 100)}, "15..25", false},
        {"insert after the first letter", "10..20", {E::Insertion(10, 5, 100)}, "10..25", false},
        {"insert inside", "10..20", {E::Insertion(15, 5, 100)}, "10..25", false},
        {"insert before the last letter", "10..20", {E::Insertion(19, 5, 100)}, "10..25", false},
        {"insert right after the end", "10..20", {E::Insertion(20, 5, 100)}, "10..20", false},
        {"insert after", "10..20", {E::Insertion(50, 5, 100)}, "10..20", false},
        {"insert at the very start", "1..20", {E::Insertion(0, 5, 100)}, "6..25", false},
        {"insert moves a base", "467", {E::Insertion(466, 2, 500)}, "469", false},
        {"insert at a site", "123^124", {E::Insertion(123, 4, 500)}, "123^124", false},
        {"insert before a site", "123^124", {E::Insertion(100, 4, 500)}, "127^128", false},
        {"insert inside keeps partial marks", "<10..>20", {E::Insertion(12, 3, 100)}, "<10..>23", false},
        // removal of letters p + 1 .. p + r
        {"remove before", "10..20", {E::Removal(2, 3, 100)}, "7..17", false},
        {"remove inside", "10..20", {E::Removal(12, 3, 100)}, "10..17", true},
        {"remove cutting the start", "<10..20", {E::Removal(7, 5, 100)}, "<8..15", true},
        {"remove cutting the end", "10..>20", {E::Removal(17, 6, 100)}, "10..>17", true},
        {"remove covering", "10..20", {E::Removal(5, 20, 100)}, "", true},
        {"remove exactly the range", "10..20", {E::Removal(9, 11, 100)}, "", true},
        {"remove after", "10..20", {E::Removal(20, 5, 100)}, "10..20", false},
        {"remove drops a part of a join", "join(1..5,10..20,30..40)", {E::Removal(8, 13, 100)}, "join(1..5,17..27)", true},
        {"remove leaves one part", "join(1..5,10..20)", {E::Removal(0, 5, 100)}, "5..15", true},
        {"remove a base", "467", {E::Removal(466, 1, 500)}, "", true},
        {"remove a letter of a site", "123^124", {E::Removal(123, 1, 500)}, "", true},
        {"remove keeps a remote part", "join(J00194.1:100..202,10..20)", {E::Removal(0, 30, 100)},
         "J00194.1:100..202", true},
        // a replacement: removal then insertion at the same place
        {"replace inside", "10..20", {E::Removal(12, 3, 100), E::Insertion(12, 7, 97)}, "10..24", true},
        {"replace across the start", "10..20", {E::Removal(7, 5, 100), E::Insertion(7, 2, 95)}, "10..17", true},
        // several edits in order
        {"several", "join(10..20,40..50)",
         {E::Insertion(0, 10, 100), E::Removal(25, 5, 110), E::Insertion(50, 1, 105)}, "join(20..25,45..56)", true},
        // undo: the opposite edit brings the positions back
        {"insert then undo", "10..20", {E::Insertion(15, 5, 100), E::Removal(15, 5, 105)}, "10..20", true},
        {"remove then undo", "join(1..5,30..40)", {E::Removal(10, 10, 100), E::Insertion(10, 10, 90)},
         "join(1..5,30..40)", false},
        // reverse complement in 100 letters
        {"reverse a join", "join(1..10,20..30)", {E::Reversal(100)}, "complement(join(71..81,91..100))", false},
        {"reverse swaps partial marks", "<345..500", {E::Reversal(1000)}, "complement(501..>656)", false},
        {"reverse a site", "123^124", {E::Reversal(1000)}, "complement(877^878)", false},
        {"reverse a complement", "complement(join(71..81,91..100))", {E::Reversal(100)}, "join(1..10,20..30)", false},
        {"reverse mixed strands", "join(1..10,complement(20..30))", {E::Reversal(100)},
         "join(complement(91..100),71..81)", false},
        {"reverse keeps remote parts", "join(1..10,J00194.1:100..202)", {E::Reversal(100)},
         "join(complement(91..100),J00194.1:100..202)", false},
        {"reverse twice", "join(<1..10,20..>30)", {E::Reversal(100), E::Reversal(100)}, "join(<1..10,20..>30)", false},
        {"reverse between edits", "10..20", {E::Insertion(0, 5, 100), E::Reversal(105), E::Removal(0, 10, 105)},
         "complement(71..81)", false},
        // a join across the origin of a circular entry of 100 letters
        {"origin: insert at the end", "join(90..100,1..10)", {E::Insertion(100, 5, 100)}, "join(90..100,1..10)", false},
        {"origin: insert at the start", "join(90..100,1..10)", {E::Insertion(0, 5, 100)}, "join(95..105,6..15)", false},
        {"origin: remove across the end", "join(90..100,1..10)", {E::Removal(95, 5, 100)}, "join(90..95,1..10)", true},
        {"origin: reverse", "join(90..100,1..10)", {E::Reversal(100)}, "complement(join(91..100,1..11))", false},
    };
    for (const EditCase& c : cases) {
        Location l = loc(c.before);
        bool cut = false;
        // MapLocation is called before the || so each edit is applied even once cut is true; with
        // the operands swapped, short-circuiting would skip the later edits.
        for (const Edit& e : c.edits)
            cut = MapLocation(l, e).cut || cut;
        EXPECT_EQ(WriteLocation(l), c.after) << c.name;
        EXPECT_EQ(cut, c.cut) << c.name;
    }
}

// --- The feature table and its update ----------------------------------------

std::vector<std::string> emblLines(const std::vector<std::string>& ft, const std::string& sq)
{
    // Features start at index 3 of the result, after XX and the two FH lines; the last two lines
    // are XX and the SQ line.
    std::vector<std::string> lines{"XX", "FH   Key             Location/Qualifiers", "FH"};
    lines.insert(lines.end(), ft.begin(), ft.end());
    lines.push_back("XX");
    lines.push_back(sq);
    return lines;
}

seq::SeqUnit emblEntry(const std::vector<std::string>& ft, const std::string& letters)
{
    seq::SeqUnit e;
    // Name holds the ID line without its tag, with the length taken from the letters, and the SQ
    // line carries the counts CountBases gives, so a fresh entry agrees with its letters.
    e.Name = "VT1; SV 1; linear; genomic DNA; STD; SYN; " + std::to_string(letters.size()) + " BP.";
    e.Type = seq::Kind::Embl;
    e.FileFormat = seq::FileFormat::Embl;
    const seq::BaseCounts c = seq::CountBases(letters);
    e.Info = emblLines(ft, "SQ   Sequence " + std::to_string(letters.size()) + " BP; " + std::to_string(c.a) + " A; "
                               + std::to_string(c.c) + " C; " + std::to_string(c.g) + " G; " + std::to_string(c.t)
                               + " T; " + std::to_string(c.n) + " other;");
    e.Sequence = letters;
    return e;
}

TEST(FeatureTable, ReadsKeysLocationsAndQualifiers)
{
    // The note's second line starts with a slash but lies inside the open quote, so it continues
    // the note and is no qualifier.
    const std::vector<std::string> ft{
        "FT   CDS             join(1..10,",
        "FT                   20..30)",
        "FT                   /gene=\"vtrA\"",
        "FT                   /note=\"a note with /slash",
        "FT                   /not a qualifier\"",
        "FT                   /translation=\"MKV",
        "FT                   LL\"",
        "FT   gene            bond(3,40)",
        "FT                   /locus_tag=\"VT_1\"",
    };
    const seq::SeqUnit e = emblEntry(ft, std::string(40, 'A'));
    const FeatureTable t = ReadFeatureTable(e.Info, e.Type);
    ASSERT_EQ(t.features.size(), 2u);
    const Feature& cds = t.features[0];
    EXPECT_EQ(cds.key, "CDS");
    // line is the Info index of the key line, 3 after XX and the two FH lines; lines counts all
    // seven lines of the CDS, two of them its location.
    EXPECT_EQ(cds.line, 3u);
    EXPECT_EQ(cds.lines, 7u);
    EXPECT_EQ(cds.locationLines, 2u);
    EXPECT_EQ(cds.locationText, "join(1..10,20..30)");
    ASSERT_EQ(cds.qualifiers.size(), 3u);
    EXPECT_EQ(cds.qualifiers[1].Text(), "a note with /slash /not a qualifier");
    EXPECT_EQ(cds.Find("translation")->Compact(), "MKVLL");
    // Name comes from /gene here and from /locus_tag for the gene feature, whose bond() location
    // reads as an older form.
    EXPECT_EQ(cds.Name(), "vtrA");
    EXPECT_EQ(t.features[1].location.status, LocationRead::Status::OlderForm);
    EXPECT_EQ(t.features[1].Name(), "VT_1");
}

TEST(AnnotationUpdate, RewritesOnlyMovedLocationsAndTheCounts)
{
    // These letters hold 6 A, 84 C, 4 G and 6 T; ten G after letter 40 give the 110 BP; 6 A; 84 C;
    // 14 G; 6 T expected in the SQ line.
    const std::string letters = "ATGAAAGTTCTGCTGTAA" + std::string(82, 'C');  // 100 letters
    std::vector<std::string> ft{
        "FT   source          1..100",
        "FT   CDS             1..18",
        "FT                   /gene=\"vtrA\"",
        "FT                   /transl_except=(pos:4..6,aa:Trp)",
        "FT   misc_feature    50..60",
        "FT                   /note=\"moves\"",
        "FT   gene            one-of(3,5)..40",
        "FT   repeat_region   20..30",
        "FT                   /rpt_unit_range=20..22",
    };
    const seq::SeqUnit e = emblEntry(ft, letters);
    // 10 letters inserted after letter 40, 25 removed from 61 (cuts misc_feature... no: after it)
    std::string after = letters;
    after.insert(40, 10, 'G');
    // After letter 40: source 1..100 grows to 1..110 and misc_feature 50..60 moves to 60..70,
    // while features ending at or before 40 stay, so two locations are rewritten.
    const AnnotationUpdate u = UpdateAnnotation(e, after, {Edit::Insertion(40, 10, 100)});
    EXPECT_TRUE(u.changed);
    EXPECT_EQ(u.name, "VT1; SV 1; linear; genomic DNA; STD; SYN; 110 BP.");
    // Info indices: 3 source, 4 CDS, 5 and 6 its qualifiers, 7 misc_feature, 8 its note, 9 gene,
    // 10 and 11 the repeat, 12 XX, 13 SQ.
    std::vector<std::string> want = e.Info;
    want[3] = "FT   source          1..110";
    want[7] = "FT   misc_feature    60..70";
    want.back() = "SQ   Sequence 110 BP; 6 A; 84 C; 14 G; 6 T; 0 other;";
    EXPECT_EQ(u.info, want);
    EXPECT_EQ(u.moving, 2u);
    EXPECT_TRUE(u.leftAsWritten.empty());

    // A removal inside the CDS cuts it, moves its /transl_except and the
    // repeat's unit, and names it as changed.
    std::string shorter = letters;
    shorter.erase(2, 3);
    // Removing letters 3 to 5 shortens the CDS to 1..15; pos:4..6 loses 4 and 5 and keeps only the
    // old 6, now 3; the repeat and its unit range each move back 3.
    const AnnotationUpdate r = UpdateAnnotation(e, shorter, {Edit::Removal(2, 3, 100)});
    EXPECT_EQ(r.info[4], "FT   CDS             1..15");
    EXPECT_EQ(r.info[6], "FT                   /transl_except=(pos:3..3,aa:Trp)");
    EXPECT_EQ(r.info[10], "FT   repeat_region   17..27");
    EXPECT_EQ(r.info[11], "FT                   /rpt_unit_range=17..19");
    ASSERT_EQ(r.cut.size(), 2u);  // the source too
    // A cut feature is named by key, its location before the edit, and its name.
    EXPECT_EQ(r.cut[1].Text(), "CDS 1..18 vtrA");
    ASSERT_EQ(r.cdsChanged.size(), 1u);
    // The removal takes both letters one-of() names: left as written, and said.
    EXPECT_EQ(r.info[9], "FT   gene            one-of(3,5)..40");
    ASSERT_EQ(r.leftAsWritten.size(), 1u);
    EXPECT_EQ(r.leftAsWritten[0].Text(), "gene one-of(3,5)..40");

    // A removal of all of a feature drops its lines and names it.
    std::string cutOut = letters;
    cutOut.erase(45, 20);
    // Letters 46 to 65 go, covering all of misc_feature 50..60, so its key and note lines are
    // dropped.
    const AnnotationUpdate g = UpdateAnnotation(e, cutOut, {Edit::Removal(45, 20, 100)});
    ASSERT_EQ(g.removed.size(), 1u);
    // The question names it by the rule the features view follows (its /note).
    EXPECT_EQ(g.removed[0].Text(), "misc_feature 50..60 moves");
    // Two lines fewer: the misc_feature key line and its note.
    EXPECT_EQ(g.info.size(), e.Info.size() - 2);
}

TEST(AnnotationUpdate, NothingToUpdate)
{
    const std::string letters = "ACGTACGTAC";
    const seq::SeqUnit e = emblEntry({"FT   misc_feature    3..5"}, letters);
    // two reversals and no edit
    const std::vector<Edit> twice{Edit::Reversal(10), Edit::Reversal(10)};
    // Two reversals of 10 letters cancel, and no edit at all changes nothing.
    EXPECT_FALSE(UpdateAnnotation(e, letters, twice).changed);
    EXPECT_FALSE(UpdateAnnotation(e, letters, {}).changed);
    // an insertion after every feature, in an entry whose ID and SQ lines are
    // not the standard ones, changes nothing either
    seq::SeqUnit odd = e;
    odd.Name = "VT1 a made-up entry";
    odd.Info.back() = "SQ";
    // The insertion comes after letter 10, past the only feature at 3..5, and the ID and SQ lines
    // lack the standard length and counts to rewrite.
    EXPECT_FALSE(UpdateAnnotation(odd, letters + "AAA", {Edit::Insertion(10, 3, 10)}).changed);
    // a FASTA entry
    seq::SeqUnit fasta;
    fasta.Name = "seq1 1..5 BP.";
    fasta.Type = seq::Kind::Fasta;
    fasta.Info = {"SQ"};
    fasta.Sequence = letters;
    // For the FASTA kind the update reports no change even though the letters grow.
    EXPECT_FALSE(UpdateAnnotation(fasta, letters + "A", {Edit::Insertion(10, 1, 10)}).changed);
}

TEST(AnnotationUpdate, LongJoinsWrapAfterCommas)
{
    // Twenty ranges, 100..110 to 480..490; the insertion at the start shifts each by one, and the
    // text is far too long for one line.
    std::string location = "join(";
    for (int i = 0; i < 20; ++i)
        location += (i ? "," : "") + std::to_string(100 + i * 20) + ".." + std::to_string(110 + i * 20);
    location += ")";
    const seq::SeqUnit e = emblEntry({"FT   CDS             " + location}, std::string(600, 'A'));
    const AnnotationUpdate u = UpdateAnnotation(e, std::string(601, 'A'), {Edit::Insertion(0, 1, 600)});
    std::string joined;
    std::size_t lines = 0;
    for (const std::string& line : u.info) {
        // Keeps the CDS key line and, once it is found, each continuation line, whose key columns
        // are blank; other lines are skipped.
        if (line.rfind("FT   CDS", 0) != 0 && (lines == 0 || line.rfind("FT    ", 0) != 0))
            continue;
        ++lines;
        EXPECT_LE(line.size(), 80u) << line;
        const std::string value = line.substr(21);
        // A line reaching 70 columns or more must end at a comma or the closing parenthesis, so
        // long lines break only between parts.
        EXPECT_TRUE(line.size() < 80 - 10 || value.back() == ',' || value.back() == ')') << line;
        joined += value;
    }
    EXPECT_GT(lines, 1u);
    Location want = loc(location);
    MapLocation(want, Edit::Insertion(0, 1, 600));
    // The pieces from column 21, joined without blanks, must equal the shifted location written on
    // one line.
    EXPECT_EQ(joined, WriteLocation(want));
}

TEST(AnnotationUpdate, GenBankLocusAndBaseCount)
{
    seq::SeqUnit e;
    e.Type = seq::Kind::GenBank;
    e.FileFormat = seq::FileFormat::GenBank;
    // Name holds the LOCUS line without its tag; its 20 bp must follow the letters.
    e.Name = "VT2                       20 bp    DNA     linear   SYN 15-MAR-2024";
    e.Info = {"DEFINITION  test.", "FEATURES             Location/Qualifiers", "     gene            5..10",
              "                     /gene=\"a\"", "BASE COUNT        5 a      5 c      5 g      5 t", "ORIGIN"};
    e.Sequence = "AAAAACCCCCGGGGGTTTTT";
    const seq::SeqUnit r = ReverseComplementEntry(e);
    EXPECT_EQ(r.Sequence, "AAAAACCCCCGGGGGTTTTT");  // its own reverse complement
    // Over 20 letters, 5..10 becomes 21 - 10 = 11 to 21 - 5 = 16 on the other strand.
    EXPECT_EQ(r.Info[2], "     gene            complement(11..16)");
    std::string longer = e.Sequence + "AN";
    // Appending A and N after letter 20 sets the length to 22, adds one a and an others count for
    // the N, and leaves the gene line as it was.
    const AnnotationUpdate u = UpdateAnnotation(e, longer, {Edit::Insertion(20, 2, 20)});
    EXPECT_EQ(u.name, "VT2                       22 bp    DNA     linear   SYN 15-MAR-2024");
    EXPECT_EQ(u.info[4], "BASE COUNT        6 a      5 c      5 g      5 t      1 others");
    EXPECT_EQ(u.info[2], e.Info[2]);
}

// --- CDS translation ---------------------------------------------------------

struct CdsCase {
    const char* name;
    const char* location;
    std::vector<std::string> qualifiers;  // name=value
    const char* protein;
};

TEST(Cds, Translations)
{
    // 60 letters: ATG AAA TGG CCC GGG TTT TAA at 1..21 forward; its reverse
    // complement stands at 31..51, read on the other strand.
    const std::string fwd = "ATGAAATGGCCCGGGTTTTAA";
    // 21 letters, 9 C, their reverse complement at 31..51, then 9 C: 60 in all.
    std::string letters = fwd + "CCCCCCCCC" + seq::ReverseComplement(fwd) + "CCCCCCCCC";
    ASSERT_EQ(letters.size(), 60u);
    // a GTG start at 52..60 for table 11
    letters.replace(51, 9, "GTGAAATAA");
    // The TAA stop adds nothing to the protein. codon_start 2 on <3..21 and codon_start 3 on
    // <2..21 both begin reading at letter 4, so M is missing; 1..>17 holds five codons and two
    // letters, the two left out; the exception turns TGG at 7..9 into U; a 5' partial GTG reads as
    // V.
    const CdsCase cases[] = {
        {"forward", "1..21", {}, "MKWPGF"},
        {"reverse strand", "complement(31..51)", {}, "MKWPGF"},
        {"across a join", "join(1..6,7..12,13..21)", {}, "MKWPGF"},
        {"reverse join", "complement(join(31..40,41..51))", {}, "MKWPGF"},
        {"codon_start 2", "<3..21", {"codon_start=2"}, "KWPGF"},
        {"codon_start 3", "<2..21", {"codon_start=3"}, "KWPGF"},
        {"5' partial start is not M", "<52..60", {"transl_table=11"}, "VK"},
        {"GTG start with table 11", "52..60", {"transl_table=11"}, "MK"},
        {"GTG is no start in table 1", "52..60", {}, "VK"},
        {"3' partial: incomplete codon left out", "1..>17", {}, "MKWPG"},
        {"transl_except", "1..21", {"transl_except=(pos:7..9,aa:Sec)"}, "MKUPGF"},
        {"table 2 reads TGG as W and AGA as stop", "1..9", {"transl_table=2"}, "MKW"},
    };
    for (const CdsCase& c : cases) {
        std::vector<std::string> ft{"FT   CDS             " + std::string(c.location)};
        for (const std::string& q : c.qualifiers)
            ft.push_back("FT                   /" + q);
        const seq::SeqUnit e = emblEntry(ft, letters);
        const FeatureTable t = ReadFeatureTable(e.Info, e.Type);
        ASSERT_EQ(t.features.size(), 1u) << c.name;
        // TranslateCds takes the feature for its qualifiers, its parsed location, and the letters.
        const CdsTranslation tr = TranslateCds(t.features[0], t.features[0].location.location, letters);
        EXPECT_EQ(tr.protein, c.protein) << c.name;
    }
}

TEST(Cds, Verdicts)
{
    const std::string letters = "ATGAAATGGCCCGGGTTTTAA";
    // Amino acids count from 1; here is the translation from the letters, there the /translation
    // value, and nothing marks the end of the shorter one.
    const struct {
        const char* given;
        const char* verdict;
    } cases[] = {
        {"MKWPGF", "matches /translation"},
        {"MKWPNF", "differs from /translation at amino acid 5 (G here, N there)"},
        {"MKWPGFL", "differs from /translation at amino acid 7 (nothing here, L there)"},
        {"MKWP", "differs from /translation at amino acid 5 (G here, nothing there)"},
    };
    for (const auto& c : cases) {
        const seq::SeqUnit e = emblEntry(
            {"FT   CDS             1..21", "FT                   /translation=\"" + std::string(c.given) + "\""},
            letters);
        const FeatureTable t = ReadFeatureTable(e.Info, e.Type);
        EXPECT_EQ(TranslateCds(t.features[0], t.features[0].location.location, letters).verdict, c.verdict);
    }
    // So /transl_table=7 in the next case names no genetic code.
    EXPECT_EQ(FindGeneticCode(7), nullptr);
    EXPECT_NE(FindGeneticCode(33), nullptr);
}

TEST(Check, Findings)
{
    const std::string letters = "ATGAAATGGCCCGGGTTTTAA";
    // Two CDS on 1..21: the complement reads on the other strand and starts with L, against KK;
    // the second names table 7, for which no code exists.
    seq::SeqUnit e = emblEntry({"FT   CDS             complement( 1..21 )", "FT                   /translation=\"KK\"",
                                "FT   gene            1..30", "FT   gene            join(1..", "FT   CDS             1..21",
                                "FT                   /transl_table=7", "FT                   /translation=\"M\""},
                               letters);
    e.Name = "VT1; SV 1; linear; genomic DNA; STD; SYN; 22 BP.";
    // ID and SQ lines are made to disagree with the 21 letters, whose true counts, 6 A, 3 C, 6 G
    // and 6 T, the SQ finding quotes.
    e.Info.back() = "SQ   Sequence 21 BP; 6 A; 4 C; 5 G; 6 T; 0 other;";
    // Findings follow the table's feature order, then the ID and SQ lines.
    const std::vector<std::string> want{
        "CDS complement(1..21): differs from /translation at amino acid 1 (L here, K there)",
        "gene 1..30: location reaches past the letters (21)",
        "gene join(1..: location does not parse",
        "CDS 1..21: /transl_table names no genetic code",
        "ID length 22 BP disagrees with the 21 letters",
        "SQ counts disagree with the letters (21 BP; 6 A; 3 C; 6 G; 6 T; 0 other;)",
    };
    EXPECT_EQ(CheckEntry(e), want);
}

// A file of a dozen batches, checked side by side: every finding is told
// once, in the file's order.
TEST(Check, WholeFileInFileOrder)
{
    std::string text;
    std::vector<std::string> want;
    const std::string line = "     aaaaaaaaaa aaaaaaaaaa aaaaaaaaaa aaaaaaaaaa aaaaaaaaaa aaaaaaaaaa\n";
    // 4000 entries of 3000 A in 50 lines of 60; those with i % 7 == 3, 571 of them from 3 to 3993,
    // claim 3001 BP.
    for (int i = 0; i < 4000; ++i) {
        const std::string name = "VT" + std::to_string(10000 + i);
        const bool wrong = i % 7 == 3;
        text += "ID   " + name + "; SV 1; linear; genomic DNA; STD; SYN; " + (wrong ? "3001" : "3000") + " BP.\nXX\n";
        text += "SQ   Sequence 3000 BP; 3000 A; 0 C; 0 G; 0 T; 0 other;\n";
        for (int k = 0; k < 50; ++k)
            text += line;
        text += "//\n";
        if (wrong)
            want.push_back(name + ": ID length 3001 BP disagrees with the 3000 letters");
    }
    coretest::TempFolder folder;
    const std::string path = folder.Write("many.embl", text);
    std::vector<std::string> told;
    // The callback is given each entry's findings; the name up to its first semicolon is the ID
    // line's first field.
    const FileCheckResult result = CheckFile(path, seq::FileFormat::Embl, [&](const EntryFindings& entry) {
        for (const std::string& finding : entry.findings)
            told.push_back(entry.name.substr(0, entry.name.find(';')) + ": " + finding);
    });
    EXPECT_EQ(result.read.status, seq::ReadStatus::Complete);
    EXPECT_EQ(result.entries, 4000u);
    EXPECT_EQ(result.findings, want.size());
    // Collected in call order, the findings must match the entries' order in the file.
    EXPECT_EQ(told, want);
}

TEST(Features, ListRows)
{
    const std::string letters = std::string(30, 'A');
    const seq::SeqUnit e = emblEntry({"FT   gene            join(5..10,complement(20..25))", "FT                   /label=L1",
                                      "FT   misc_feature    12..14", "FT   CDS             (1.2)..9",
                                      "FT   misc_feature    bond(1,9)", "FT   misc_feature    one-of(11,12)"},
                                     letters);
    // The list takes the entry, letters three fewer, and the removal of letters 11 to 13 that made
    // them.
    const std::vector<FeatureRow> rows = ListFeatures(e, letters.substr(3), {Edit::Removal(10, 3, 30)});
    ASSERT_EQ(rows.size(), 5u);
    // 20..25 lies after the removal and moves back 3, while 5..10 lies before it; mixed strands
    // give +/-, length 6 + 6 = 12, lowest and highest span 5 to 22, and the name comes from
    // /label.
    EXPECT_EQ(rows[0].LocationText(), "join(5..10,complement(17..22))");
    EXPECT_EQ(rows[0].location, loc("join(5..10,complement(17..22))"));
    EXPECT_EQ(rows[0].strand, "+/-");
    EXPECT_EQ(rows[0].length, 12u);
    EXPECT_EQ(rows[0].lowest, 5u);
    EXPECT_EQ(rows[0].highest, 22u);
    EXPECT_EQ(rows[0].name, "L1");
    EXPECT_FALSE(rows[0].cut);
    EXPECT_TRUE(rows[1].cut);
    // 12..14 loses 12 and 13, leaving the old 14, now 11, written as a range.
    EXPECT_EQ(rows[1].LocationText(), "11..11");
    EXPECT_TRUE(rows[2].readable);
    // The older (1.2) position reads and, lying before the removal, stays as written; bond() is
    // not readable and its text is shown unchanged.
    EXPECT_EQ(rows[2].LocationText(), "(1.2)..9");
    EXPECT_FALSE(rows[3].readable);
    EXPECT_EQ(rows[3].LocationText(), "bond(1,9)");
    // A removal that takes a letter one-of() names leaves it as written.
    EXPECT_TRUE(rows[4].leftAsWritten);
    EXPECT_EQ(rows[4].LocationText(), "one-of(11,12)");
}

}  // namespace
