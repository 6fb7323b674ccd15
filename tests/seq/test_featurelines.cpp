// A feature made by hand written as lines of the entry's own feature table,
// and put among its annotation lines without touching the others.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "seq/features/FeatureLines.h"
#include "seq/features/LocationCheck.h"
#include "seq/features/FeatureTable.h"

using namespace seq::features;
using Lines = std::vector<std::string>;

namespace {

// Index order used below: 4 and 5 the source, 6 and 7 the gene at 11..28, 8 the misc_feature at
// 41..50, 9 the closing XX, 10 the SQ line.
const Lines kEmbl{"ID   TST1; SV 1; linear; genomic DNA; STD; SYN; 60 BP.",
                  "XX",
                  "FH   Key             Location/Qualifiers",
                  "FH",
                  "FT   source          1..60",
                  "FT                   /mol_type=\"genomic DNA\"",
                  "FT   gene            11..28",
                  "FT                   /gene=\"tstA\"",
                  "FT   misc_feature    41..50",
                  "XX",
                  "SQ   Sequence 60 BP; 6 A; 35 C; 14 G; 5 T; 0 other;"};

// Index 5 is ORIGIN, right after the gene at 11..28, where a feature starting later goes.
const Lines kGenBank{"DEFINITION  test.",
                     "FEATURES             Location/Qualifiers",
                     "     source          1..60",
                     "     gene            11..28",
                     "                     /gene=\"tstA\"",
                     "ORIGIN"};

// Takes the lines by value, so the shared constants stay unchanged, and inserts more before index
// at.
Lines Inserted(Lines lines, std::size_t at, const Lines& more)
{
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), more.begin(), more.end());
    return lines;
}

}  // namespace

TEST(FeatureLines, ColumnsAndWrapping)
{
    // Fifty letters with no blank overflow the 80-column line, forcing a break at the blank after
    // the doubled quotes.
    const std::string note(50, 'n');
    FeatureText f{"CDS", "complement(12..40)",
                  {{"pseudo", std::nullopt},
                   {"note", QuotedValue("say \"hi\" " + note)},
                   {"translation", QuotedValue(std::string(70, 'M'))},
                   {"codon_start", "1"}}};
    const Lines embl = FeatureLines(f, TableLayout::Embl);
    // Values start at column 21; 21 + 14 for /translation=" + 45 letters makes exactly 80, so 25
    // letters and the closing quote go on the next line.
    const Lines want{"FT   CDS             complement(12..40)",
                     "FT                   /pseudo",
                     "FT                   /note=\"say \"\"hi\"\"",
                     "FT                   " + note + "\"",
                     "FT                   /translation=\"" + std::string(45, 'M'),
                     "FT                   " + std::string(25, 'M') + "\"",
                     "FT                   /codon_start=1"};
    EXPECT_EQ(embl, want);
    for (const std::string& line : embl)
        EXPECT_LE(line.size(), 80u) << line;
    // GenBank: the same columns with five blanks for "FT   ".
    const Lines genbank = FeatureLines(f, TableLayout::GenBank);
    ASSERT_EQ(genbank.size(), want.size());
    // Each GenBank line differs from its EMBL line only in its first five characters.
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(genbank[i], "     " + want[i].substr(5));

    // Read back, every value is what was written.
    const FeatureTable table = ReadFeatureTable(embl, seq::Kind::Embl);
    ASSERT_EQ(table.features.size(), 1u);
    const Feature& read = table.features[0];
    EXPECT_EQ(read.locationText, "complement(12..40)");
    ASSERT_EQ(read.qualifiers.size(), 4u);
    EXPECT_FALSE(read.qualifiers[0].hasValue);
    // Text() undoes the doubled quotes and rejoins the note lines with the blank they broke at,
    // while Compact() joins the translation pieces with nothing between.
    EXPECT_EQ(read.qualifiers[1].Text(), "say \"hi\" " + note);
    EXPECT_EQ(read.qualifiers[2].Compact(), std::string(70, 'M'));

    // A long location breaks after a comma; a long key takes one blank.
    std::string join = "join(";
    // Twelve ranges, 1000..1005 up to 1110..1115, make 137 characters with join( and the commas.
    for (int i = 0; i < 12; ++i)
        join += std::to_string(1000 + i * 10) + ".." + std::to_string(1005 + i * 10) + (i < 11 ? "," : ")");
    // The 20-character key overruns column 21, so one blank follows it and the location starts at
    // column 26.
    const Lines joined = FeatureLines({"a_very_long_key_name", join, {}}, TableLayout::Embl);
    ASSERT_EQ(joined.size(), 3u);
    EXPECT_EQ(joined[0].substr(0, 26), "FT   a_very_long_key_name ");
    EXPECT_EQ(joined[0].back(), ',');
    // The three lines read back join without blanks into the original text.
    EXPECT_EQ(ReadFeatureTable(joined, seq::Kind::Embl).features[0].locationText, join);
}

TEST(FeatureLines, Values)
{
    // QuotedValue doubles each inner quote and adds outer ones; ValueText undoes both and leaves
    // an unquoted value as it is.
    EXPECT_EQ(QuotedValue("a \"b\""), "\"a \"\"b\"\"\"");
    EXPECT_EQ(ValueText("\"a \"\"b\"\"\""), "a \"b\"");
    EXPECT_EQ(ValueText("11"), "11");
    EXPECT_TRUE(IsBareQualifier("transl_table"));
    EXPECT_FALSE(IsBareQualifier("note"));
    EXPECT_TRUE(IsValuelessQualifier("pseudo"));
}

// One AddFeature case: starting lines, format, the STS location, and every line expected
// afterwards.
struct AddCase {
    const char* name;
    Lines lines;
    seq::Kind kind;
    std::string location;
    Lines want;
};

TEST(FeatureLines, AddGoesInPositionOrderAfterSource)
{
    const Lines ft{"FT   STS             30..35"};
    const Lines gb{"     STS             30..35"};
    const Lines sqOnly{"ID   X", "XX", "SQ   Sequence 60 BP;"};
    // A new feature follows the source and precedes the first feature starting later; without a
    // table the header lines are added too, with an XX only when an SQ line follows.
    const AddCase cases[] = {
        {"between two features", kEmbl, seq::Kind::Embl, "30..35", Inserted(kEmbl, 8, ft)},
        {"after source, before all", kEmbl, seq::Kind::Embl, "1..5",
         Inserted(kEmbl, 6, {"FT   STS             1..5"})},
        {"after the last", kEmbl, seq::Kind::Embl, "55..58", Inserted(kEmbl, 9, {"FT   STS             55..58"})},
        {"GenBank", kGenBank, seq::Kind::GenBank, "30..35", Inserted(kGenBank, 5, gb)},
        {"EMBL-style without a table", sqOnly, seq::Kind::Embl, "30..35",
         Inserted(sqOnly, 2, {"FH   Key             Location/Qualifiers", "FH", ft[0], "XX"})},
        {"no XX before SQ", {"SQ"}, seq::Kind::Embl, "30..35",
         {"FH   Key             Location/Qualifiers", "FH", ft[0], "XX", "SQ"}},
        {"a new entry's empty lines", {}, seq::Kind::Embl, "30..35",
         {"FH   Key             Location/Qualifiers", "FH", ft[0]}},
        {"GenBank without a table", {"DEFINITION  x.", "ORIGIN"}, seq::Kind::GenBank, "30..35",
         {"DEFINITION  x.", "FEATURES             Location/Qualifiers", gb[0], "ORIGIN"}},
        {"GenBank FEATURES line alone", {"FEATURES             Location/Qualifiers", "ORIGIN"}, seq::Kind::GenBank,
         "30..35", {"FEATURES             Location/Qualifiers", gb[0], "ORIGIN"}},
    };
    for (const AddCase& c : cases) {
        // Applied puts the returned changes onto the same lines, and comparing them whole catches
        // any other line touched.
        const std::vector<LineChange> changes = AddFeature(c.lines, c.kind, {"STS", c.location, {}});
        EXPECT_EQ(Applied(c.lines, changes), c.want) << c.name;
    }
}

TEST(FeatureLines, ChangeKeepsWhatStays)
{
    // A qualifier wrapped otherwise than the writer would wrap it keeps its
    // lines when another one changes.
    Lines lines = kEmbl;
    // These two note lines join the gene, which now spans indices 6 to 9.
    lines.insert(lines.begin() + 8, "FT                   /note=\"odd   wrap");
    lines.insert(lines.begin() + 9, "FT                   here\"");
    FeatureTable table = ReadFeatureTable(lines, seq::Kind::Embl);
    // features[1] is the gene, since the source is 0.
    FeatureText gene = TextOf(table.features[1]);
    gene.qualifiers[0].value = QuotedValue("tstB");
    Lines want = lines;
    want[7] = "FT                   /gene=\"tstB\"";
    EXPECT_EQ(Applied(lines, ChangeFeature(lines, seq::Kind::Embl, 1, gene)), want);

    // A new first position moves the feature to its place.
    gene.location = "45..46";
    // 45 starts after misc_feature's 41, so all four gene lines, the odd note included, move after
    // it and before the XX.
    want = kEmbl;
    want.erase(want.begin() + 6, want.begin() + 8);
    want.insert(want.begin() + 7, {"FT   gene            45..46", "FT                   /gene=\"tstB\"",
                                   "FT                   /note=\"odd   wrap", "FT                   here\""});
    EXPECT_EQ(Applied(lines, ChangeFeature(lines, seq::Kind::Embl, 1, gene)), want);

    // Taken out, nothing else moves.
    want = kEmbl;
    // Feature 2 is misc_feature, the line at index 8; with three features, index 9 names none and
    // gives no change.
    want.erase(want.begin() + 8);
    EXPECT_EQ(Applied(kEmbl, RemoveFeature(kEmbl, seq::Kind::Embl, 2)), want);
    EXPECT_TRUE(RemoveFeature(kEmbl, seq::Kind::Embl, 9).empty());
}

TEST(FeatureLines, LocationChecked)
{
    struct Case {
        const char* typed;
        bool circular;
        const char* written;  // empty: refused
        const char* says;     // a part of the problem
    };
    // For 60 letters: a backwards range is refused when linear but becomes a join across the
    // origin when circular, and a location on another entry is not held to 60.
    const Case cases[] = {
        {" 12 .. 40", false, "12..40", ""},
        {"complement(<12..40)", false, "complement(<12..40)", ""},
        {"join(1..5,50..60)", false, "join(1..5,50..60)", ""},
        {"", false, "", "Type a location"},
        {"12..", false, "", "is not a location"},
        {"hello", false, "", "is not a location"},
        {"55..61", false, "", "past the last letter (60)"},
        {"0..5", false, "", "not a location"},
        {"50..10", false, "", "runs backwards"},
        {"one-of(3,4)", false, "", "older form"},
        {"50..10", true, "join(50..60,1..10)", ""},
        {"complement(50..>10)", true, "complement(join(50..60,1..>10))", ""},
        {"J00194.1:100..202", false, "J00194.1:100..202", ""},
    };
    for (const Case& c : cases) {
        const LocationCheck check = CheckLocation(c.typed, 60, c.circular);
        // An empty written text marks a refusal, so Ok must hold exactly when its first character
        // is the terminator's opposite, that is, not zero.
        EXPECT_EQ(check.Ok(), *c.written != '\0') << c.typed << ": " << check.problem;
        if (check.Ok())
            EXPECT_EQ(check.location, c.written) << c.typed;
        else
            EXPECT_NE(check.problem.find(c.says), std::string::npos) << c.typed << ": " << check.problem;
    }
    // An older form passes as it was written.
    EXPECT_TRUE(CheckLocation("one-of(3,4)", 60, false, "one-of(3,4)").Ok());
}

TEST(FeatureLines, Topology)
{
    // Each pair differs only in the circular or linear word of the name line.
    EXPECT_TRUE(IsCircular("pX; SV 1; circular; genomic DNA; STD; SYN; 60 BP.", seq::Kind::Embl));
    EXPECT_FALSE(IsCircular("pX; SV 1; linear; genomic DNA; STD; SYN; 60 BP.", seq::Kind::Embl));
    EXPECT_TRUE(IsCircular("VTR0002                  720 bp    DNA     circular SYN 15-MAR-2024", seq::Kind::GenBank));
    EXPECT_FALSE(IsCircular("VTR0002                  720 bp    DNA     linear   SYN 15-MAR-2024", seq::Kind::GenBank));
}
