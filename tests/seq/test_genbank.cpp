// GenBank entries: how the reader takes them among other entries, how they
// are written back as GenBank, and how they become EMBL-style entries.
// The fixtures in genbank/ are made up for these tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "seq/FileName.h"
#include "seq/GenBankRecord.h"
#include "seq/formats/GenBankToEmbl.h"
#include "seq/formats/GenBank.h"
#include "seq/Letters.h"
#include "seq/Reader.h"
#include "seq/Writers.h"

namespace {

namespace fs = std::filesystem;
using seq::ReadStatus;

const fs::path kFixtures = fs::path(__FILE__).parent_path() / "genbank";

std::string Fixture(const char* name)
{
    std::ifstream in(kFixtures / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        out.push_back(line);
        start = end + 1;
    }
    return out;
}

std::string WithCrLf(const std::vector<std::string>& lines)
{
    std::string out;
    for (const auto& l : lines)
        out += l + "\r\n";
    return out;
}

// One entry as name|kind|format|first Info line..last Info line (count)|letters.
std::string Describe(const seq::SeqUnit& e)
{
    std::string s = e.Name + "|" + coretest::KindName(e.Type) + "|" + coretest::FormatName(e.FileFormat) + "|";
    if (!e.Info.empty())
        s += e.Info.front() + ".." + e.Info.back();
    return s + " (" + std::to_string(e.Info.size()) + ")|" + e.Sequence;
}

std::vector<std::string> DescribeAll(const seq::EntryList& entries)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < entries.size(); ++i)
        out.push_back(Describe(*entries.View(i).Copy()));
    return out;
}

// The letters of the ORIGIN block of a fixture's text, as the letter rule keeps them.
std::string OriginLetters(const std::string& record)
{
    const std::size_t at = record.find("\nORIGIN");
    const std::size_t from = record.find('\n', at + 1);
    const std::size_t to = record.find("\n//", from);
    return seq::CleanSequence(record.substr(from, to - from), 0);
}

seq::EntryList ReadFixture(const char* name, ReadStatus expected, seq::FileFormat code = seq::FileFormat::GenBank)
{
    seq::EntryList entries;
    EXPECT_EQ(seq::ReadText(Fixture(name), code, entries).status, expected) << name;
    return entries;
}

// --- Reading ----------------------------------------------------------------

TEST(GenBankReader, ExtensionsGiveTheGenBankCode)
{
    for (const char* ext : {"gb", "gbk", "genbank", "gbff"})
        EXPECT_EQ(seq::FormatCodeForExtension(ext), seq::FileFormat::GenBank) << ext;
    for (const char* ext : {"GB", "gb2", "gbk.gz", "embl", "txt"})
        EXPECT_NE(seq::FormatCodeForExtension(ext), seq::FileFormat::GenBank) << ext;
}

TEST(GenBankReader, TwoRecordsAndAFastaEntry)
{
    const std::string text = Fixture("two_records.gb");
    const seq::EntryList entries = ReadFixture("two_records.gb", ReadStatus::Complete);
    ASSERT_EQ(entries.size(), 3u);
    const auto aRecord = entries.View(0).Copy();
    const seq::SeqUnit& a = *aRecord;
    EXPECT_EQ(a.Name, "VTR0001                  130 bp    DNA     linear   SYN 15-MAR-2024");
    EXPECT_EQ(a.Type, seq::Kind::GenBank);
    EXPECT_EQ(a.FileFormat, seq::FileFormat::GenBank);
    // Every line after LOCUS up to and including ORIGIN, byte for byte.
    const std::vector<std::string> lines = Lines(text);
    const std::vector<std::string> header(lines.begin() + 1, lines.begin() + 34);
    EXPECT_EQ(a.Info, header);
    EXPECT_EQ(a.Info.back(), "ORIGIN      ");
    EXPECT_EQ(a.Sequence.size(), 130u);
    EXPECT_EQ(a.Sequence, OriginLetters(text));

    EXPECT_EQ(entries.View(1).Type, seq::Kind::GenBank);
    EXPECT_EQ(entries.View(1).Name.substr(0, 7), "VTR0002");
    EXPECT_EQ(entries.View(1).Sequence.size(), 70u);
    EXPECT_EQ(entries.View(1).Info.back(), "ORIGIN");

    EXPECT_EQ(entries.View(2).Type, seq::Kind::Fasta);
    EXPECT_EQ(entries.View(2).Name, "VTR0003 a FASTA entry after the records");
    EXPECT_EQ(entries.View(2).Sequence.size(), 75u);
}

TEST(GenBankReader, LongLocusNameAndContigRecord)
{
    const seq::EntryList entries = ReadFixture("long_name.gb", ReadStatus::Complete);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries.View(0).Name, "VTR_LONG_NAME_000005 64 bp    DNA     linear   SYN 15-MAR-2024");
    EXPECT_EQ(entries.View(0).Sequence.size(), 64u);
    // No ORIGIN: the record ends at its "//", its Info every line before it.
    const auto contigRecord = entries.View(1).Copy();
    const seq::SeqUnit& contig = *contigRecord;
    EXPECT_EQ(contig.Info.back(), "CONTIG      join(VTR0001.2:1..130,VTR0002.1:1..70)");
    EXPECT_EQ(contig.Info.size(), 11u);
    EXPECT_EQ(contig.Sequence, "");
}

TEST(GenBankReader, FileEndingInsideARecord)
{
    const seq::EntryList entries = ReadFixture("no_end.gb", ReadStatus::Unfinished);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries.View(0).Sequence.size(), 70u);
    EXPECT_EQ(entries.View(1).Name.substr(0, 7), "VTR0004");
    EXPECT_EQ(entries.View(1).Info.back(), "ORIGIN");
    // Cut short: it keeps the letters read and says so; the record before is whole.
    EXPECT_TRUE(entries.View(1).CutShort);
    EXPECT_FALSE(entries.View(0).CutShort);
    EXPECT_EQ(entries.View(1).Sequence, "ATGCATCAAGCTGCGCGAGCCCAACATGTTTATGGTACGTATTGATTTTA");
    seq::EntryList again;
    EXPECT_EQ(seq::ReadText(Fixture("no_end.gb"), seq::FileFormat::GenBank, again).reason,
              "cut short: the file ends inside the entry VTR0004");
}

TEST(GenBankReader, RnaLettersOfARecordWithFeaturesAreKept)
{
    // A nucleotide record with a feature table keeps U and the IUPAC codes:
    // dropping one would move every feature after it.
    seq::EntryList entries;
    const std::string text = Fixture("rna.gb");
    const seq::ReadResult read = seq::ReadText(text, seq::FileFormat::GenBank, entries);
    ASSERT_EQ(read.status, ReadStatus::Complete);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.View(0).Sequence.size(), 90u);
    EXPECT_EQ(entries.View(0).Sequence.substr(0, 12), "UCUCURGAAUAA");
    EXPECT_FALSE(read.leftOut.Any());

    // Without its feature table the same record keeps the letter rule, and
    // what it leaves out is told as before.
    std::string bare = text;
    bare.erase(bare.find("FEATURES"), bare.find("ORIGIN") - bare.find("FEATURES"));
    seq::EntryList plain;
    const seq::ReadResult plainRead = seq::ReadText(bare, seq::FileFormat::GenBank, plain);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain.View(0).Sequence.size(), 90u - 37u);
    EXPECT_EQ(seq::LeftOutMessage(plainRead.leftOut, "rna.gb"),
              "37 letters other than A, C, G, T and N were left out of 1 entry of rna.gb (U 33, R 2, K 1, Y 1)");
}

// Small texts: how a GenBank entry begins and ends among the other layouts.
struct MixCase {
    const char* name;
    const char* text;
    ReadStatus status;
    std::vector<std::string> entries;
};

class GenBankMix : public ::testing::TestWithParam<MixCase> {};

TEST_P(GenBankMix, Reads)
{
    const MixCase& c = GetParam();
    const std::string text = c.text;
    seq::EntryList whole;
    EXPECT_EQ(seq::ReadText(text, seq::FileFormat::Text, whole).status, c.status);
    EXPECT_EQ(DescribeAll(whole), c.entries);
    // Fed a byte at a time, the reader sees the same entries.
    seq::Reader reader(seq::FileFormat::Text);
    for (char ch : text)
        reader.Feed(&ch, 1);
    seq::EntryList bytes;
    EXPECT_EQ(reader.Finish(bytes), c.status);
    EXPECT_EQ(DescribeAll(bytes), c.entries);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GenBankMix,
    ::testing::Values(
        MixCase{"AmongEmblAndFasta",
                "ID   E1\nSQ\nacgt\n//\nLOCUS    G1 4 bp\nDEFINITION  d.\nORIGIN\n  1 ggcc\n//\n>F1\nTTAA\n",
                ReadStatus::Complete,
                {"E1|embl|txt|SQ..SQ (1)|ACGT", "G1 4 bp|genbank|txt|DEFINITION  d...ORIGIN (2)|GGCC", "F1|fasta|txt|SQ..SQ (1)|TTAA"}},
        MixCase{"BlankLinesAndLowerCaseTagsStartNothing",
                "\nlocus x\norigin\nLOCUS\nORIGIN\nac\n//\n\n",
                ReadStatus::Complete,
                {"|genbank|txt|ORIGIN..ORIGIN (1)|AC"}},
        MixCase{"NoOriginEndsAtItsEndLine",
                "LOCUS       C1\nCONTIG      join(A:1..5)\n//\nacgt\nLOCUS  C2\nORIGIN\nac\n//\n",
                ReadStatus::Complete,
                {"C1|genbank|txt|CONTIG      join(A:1..5)..CONTIG      join(A:1..5) (1)|", "C2|genbank|txt|ORIGIN..ORIGIN (1)|AC"}},
        MixCase{"OnlyEndLineEndsTheLetters",
                "LOCUS G\nORIGIN\nLOCUS acgt\n>x\nID y\n//\n",
                ReadStatus::Complete,
                {"G|genbank|txt|ORIGIN..ORIGIN (1)|CACGT"}},
        MixCase{"AFastaEntryRunsOverALocusLine",
                ">F\nac\nLOCUS G\nORIGIN\ng\n//\n",
                ReadStatus::Complete,
                {"F|fasta|txt|SQ..SQ (1)|ACCGGNG"}},
        MixCase{"InsideEmblAnnotationLocusIsALine",
                "ID   E\nLOCUS x\nSQ\nac\n//\n",
                ReadStatus::Complete,
                {"E|embl|txt|LOCUS x..SQ (2)|AC"}},
        MixCase{"EndsInTheHeader",
                ">F\nA\nLOCUS       G\nDEFINITION  cut\n",
                ReadStatus::Complete,
                {"F|fasta|txt|SQ..SQ (1)|ACGNTNCT"}},
        MixCase{"EndsInTheHeaderOfAGenBankEntry",
                "LOCUS       G\nDEFINITION  cut\n",
                ReadStatus::Unfinished,
                {"G|genbank|txt|DEFINITION  cut..DEFINITION  cut (1)|"}},
        MixCase{"CrLfAndCrAlone",
                "LOCUS G\r\nORIGIN\r1 ac\r\n//\r",
                ReadStatus::Complete,
                {"G|genbank|txt|ORIGIN..ORIGIN (1)|AC"}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The LOCUS line -----------------------------------------------------------

TEST(LocusLine, LengthFieldFollowsTheLetters)
{
    const std::string standard = "VTR0001                  130 bp    DNA     linear   SYN 15-MAR-2024";
    struct Case {
        std::string name;
        std::size_t letters;
        std::string want;
    } cases[] = {
        {standard, 130, standard},
        {standard, 7, "VTR0001                    7 bp    DNA     linear   SYN 15-MAR-2024"},
        {standard, 12345678901, "VTR0001          12345678901 bp    DNA     linear   SYN 15-MAR-2024"},
        {standard, 123456789012, standard},  // too wide for the field
        {"VTR0001                  130 bp", 0, "VTR0001                    0 bp"},
        // The name runs into the length field: not the standard layout.
        {"VTR_LONG_NAME_000005 64 bp    DNA", 7, "VTR_LONG_NAME_000005 64 bp    DNA"},
        {"VTR0001                  130 aa", 7, "VTR0001                  130 aa"},
        {"VTR0001                  1 0 bp", 7, "VTR0001                  1 0 bp"},
        {"VTR0001                  130 bpx", 7, "VTR0001                  130 bpx"},
        {"", 7, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(seq::LocusWithLength(c.name, c.letters), c.want) << c.name << " / " << c.letters;
}

TEST(LocusLine, FieldsWordByWord)
{
    const seq::LocusFields f = seq::ParseLocus("VTR_LONG_NAME_000005 64 bp    ss-RNA  circular SYN 15-MAR-2024");
    ASSERT_TRUE(f.valid);
    EXPECT_EQ(f.name, "VTR_LONG_NAME_000005");
    EXPECT_EQ(f.length, "64");
    EXPECT_EQ(f.molecule, "ss-RNA");
    EXPECT_EQ(f.topology, "circular");
    EXPECT_EQ(f.division, "SYN");
    for (const char* notLocus : {"", "X", "X 12", "X bp", "X 12 kb", "X Y 12 bp", "X12 bp"})
        EXPECT_FALSE(seq::ParseLocus(notLocus).valid) << notLocus;
}

// --- Writing GenBank (choice 4) -----------------------------------------------

std::string Render(const seq::EntryList& entries, seq::SaveChoice choice)
{
    seq::FileTextSink sink;
    for (std::size_t i = 0; i < entries.size(); ++i)
        seq::BuildFileText(entries.View(i), choice, sink);
    return sink.Buffer();
}

TEST(GenBankWriter, WritesTheFileBack)
{
    // The fixtures lay their records out as the writer does: the records come
    // back byte for byte, CR LF ending each line.
    for (const char* name : {"two_records.gb", "long_name.gb"}) {
        const std::string text = Fixture(name);
        const seq::EntryList entries = ReadFixture(name, ReadStatus::Complete);
        std::vector<std::string> lines = Lines(text);
        std::string want = WithCrLf(lines);
        if (std::string(name) == "two_records.gb") {
            // The FASTA entry comes out 100 letters a line, in upper case.
            lines.resize(lines.size() - 2);
            want = WithCrLf(lines) + std::string(entries.View(2).Sequence) + "\r\n";
        }
        EXPECT_EQ(Render(entries, seq::SaveChoice::Source), want) << name;
    }
}

TEST(GenBankWriter, LettersLengthAndOrigin)
{
    struct Case {
        const char* what;
        std::string name;
        std::vector<std::string> info;
        std::string letters;
        std::vector<std::string> want;
    };
    const std::string sixtyOne = std::string(60, 'A') + "C";
    const Case cases[] = {
        {"sixty-one letters",
         "G1                        10 bp    DNA     linear   SYN 01-JAN-2024",
         {"DEFINITION  x.", "ORIGIN"},
         sixtyOne,
         {"LOCUS       G1                        61 bp    DNA     linear   SYN 01-JAN-2024", "DEFINITION  x.",
          "ORIGIN",
          "        1 aaaaaaaaaa aaaaaaaaaa aaaaaaaaaa aaaaaaaaaa aaaaaaaaaa aaaaaaaaaa", "       61 c", "//"}},
        {"ORIGIN added when missing", "G2", {"DEFINITION  x."}, "ACGTN",
         {"LOCUS       G2", "DEFINITION  x.", "ORIGIN", "        1 acgtn", "//"}},
        {"lines after the first ORIGIN are not annotation", "G3", {"ORIGIN  a", "ORIGIN  b", "X"}, "",
         {"LOCUS       G3", "ORIGIN  a", "//"}},
        {"a CONTIG record without letters keeps its length and gets no ORIGIN",
         "G4                         5 bp    DNA     linear   CON 01-JAN-2024", {"CONTIG      join(A:1..5)"}, "",
         {"LOCUS       G4                         5 bp    DNA     linear   CON 01-JAN-2024",
          "CONTIG      join(A:1..5)", "//"}},
        {"a CONTIG record with letters gets ORIGIN and its length",
         "G5                         5 bp    DNA     linear   CON 01-JAN-2024", {"CONTIG      join(A:1..5)"}, "GG",
         {"LOCUS       G5                         2 bp    DNA     linear   CON 01-JAN-2024",
          "CONTIG      join(A:1..5)", "ORIGIN", "        1 gg", "//"}},
        {"no name, no Info, no letters", "", {}, "", {"LOCUS", "ORIGIN", "//"}},
    };
    for (const Case& c : cases) {
        seq::SeqUnit e;
        e.Type = seq::Kind::GenBank;
        e.FileFormat = seq::FileFormat::GenBank;
        e.Name = c.name;
        e.Info = c.info;
        e.Sequence = c.letters;
        seq::LineListSink sink;
        seq::WriteGenBank(e, sink);
        EXPECT_EQ(sink.lines, c.want) << c.what;
    }
}

TEST(GenBankWriter, LayoutForEachChoice)
{
    struct Case {
        seq::Kind type;
        seq::FileFormat format;
        seq::SaveChoice choice;
        seq::Layout want;
    } cases[] = {
        {seq::Kind::GenBank, seq::FileFormat::GenBank, seq::SaveChoice::Source, seq::Layout::GenBank},
        {seq::Kind::GenBank, seq::FileFormat::Text, seq::SaveChoice::Source, seq::Layout::GenBank},
        // A record begun by LOCUS is written back as GenBank whatever its
        // file's name (release files are named gbvrt.seq).
        {seq::Kind::GenBank, seq::FileFormat::Embl, seq::SaveChoice::Source, seq::Layout::GenBank},
        {seq::Kind::GenBank, seq::FileFormat::Fasta, seq::SaveChoice::Source, seq::Layout::GenBank},
        {seq::Kind::GenBank, seq::FileFormat::Seq, seq::SaveChoice::Source, seq::Layout::GenBank},
        {seq::Kind::GenBank, seq::FileFormat::New, seq::SaveChoice::Source, seq::Layout::None},
        // Other entries in a GenBank file keep their own layout.
        {seq::Kind::Fasta, seq::FileFormat::GenBank, seq::SaveChoice::Source, seq::Layout::Fasta},
        {seq::Kind::Embl, seq::FileFormat::GenBank, seq::SaveChoice::Source, seq::Layout::Embl},
        {seq::Kind::GenBank, seq::FileFormat::GenBank, seq::SaveChoice::Embl, seq::Layout::Embl},
        {seq::Kind::GenBank, seq::FileFormat::GenBank, seq::SaveChoice::Seq, seq::Layout::Seq},
        {seq::Kind::GenBank, seq::FileFormat::GenBank, seq::SaveChoice::Fasta, seq::Layout::Fasta},
        // Any entry may be written as GenBank.
        {seq::Kind::Embl, seq::FileFormat::Embl, seq::SaveChoice::GenBank, seq::Layout::GenBank},
        {seq::Kind::Fasta, seq::FileFormat::Fasta, seq::SaveChoice::GenBank, seq::Layout::GenBank},
        {seq::Kind::Embl, seq::FileFormat::New, seq::SaveChoice::GenBank, seq::Layout::GenBank},
    };
    for (const Case& c : cases) {
        seq::SeqUnit e;
        e.Type = c.type;
        e.FileFormat = c.format;
        EXPECT_EQ(seq::ChooseLayout(e, c.choice), c.want)
            << int(c.type) << " " << int(c.format) << " " << int(c.choice);
    }
}

TEST(GenBankWriter, SeqAndFastaWriteIdentityAndLetters)
{
    const seq::EntryList entries = ReadFixture("long_name.gb", ReadStatus::Complete);
    const std::string name(entries.View(0).Name);
    const std::string letters(entries.View(0).Sequence);
    seq::LineListSink seqLines, fastaLines;
    seq::BuildFileText(entries.View(0), seq::SaveChoice::Seq, seqLines);
    seq::BuildFileText(entries.View(0), seq::SaveChoice::Fasta, fastaLines);
    EXPECT_EQ(seqLines.lines, (std::vector<std::string>{"ID  " + name, "SQ", letters, "//"}));
    EXPECT_EQ(fastaLines.lines, (std::vector<std::string>{">" + name, letters}));
}

// --- GenBank to EMBL-style (choice 1) -----------------------------------------

std::vector<std::string> AsEmbl(const seq::SeqUnit& e)
{
    seq::LineListSink sink;
    seq::BuildFileText(e, seq::SaveChoice::Embl, sink);
    return sink.lines;
}

std::vector<std::string> EmblLetters(const std::string& letters)
{
    seq::LineListSink sink;
    seq::WriteEmblLetters(letters, sink);
    return sink.lines;
}

TEST(GenBankToEmbl, FullRecord)
{
    const seq::EntryList entries = ReadFixture("two_records.gb", ReadStatus::Complete);
    const auto aRecord = entries.View(0).Copy();
    const seq::SeqUnit& a = *aRecord;
    std::size_t n[256] = {};
    for (char c : a.Sequence)
        ++n[static_cast<unsigned char>(c)];
    std::vector<std::string> want = {
        "ID   VTR0001; SV 2; linear; DNA; STD; SYN; 130 BP.",
        "XX",
        "AC   VTR0001; VTR0009;",
        "XX",
        "DE   Vantrel test construct, a made-up sequence whose definition runs",
        "DE   over two lines.",
        "XX",
        "KW   test record; made up.",
        "XX",
        "OS   synthetic construct",
        "OC   other sequences; artificial sequences.",
        "XX",
        "RN   [1]",
        "RP   1-130",
        "RA   Doe J., Roe R.A., Poe E.;",
        "RT   \"A made-up record for the reader and the writers of a sequence",
        "RT   editor\";",
        "RL   Unpublished.",
        "XX",
        "RN   [2]",
        "RP   1-130",
        "RA   Doe J.;",
        "RT   \"Direct Submission\";",
        "RL   Submitted (15-MAR-2024) Example Laboratory, 1 Example Road,",
        "RL   Example Town.",
        "XX",
        "CC   Written by hand for the tests; no real sequence.",
        "XX",
        "FH   Key             Location/Qualifiers",
        "FH",
        "FT   source          1..130",
        "FT                   /organism=\"synthetic construct\"",
        "FT                   /mol_type=\"other DNA\"",
        "FT   gene            11..100",
        "FT                   /gene=\"vtrA\"",
        "FT   CDS             join(11..40,61..100)",
        "FT                   /gene=\"vtrA\"",
        "FT                   /note=\"a note that is long enough to run over the end of",
        "FT                   its line\"",
        "FT                   /codon_start=1",
        "FT   misc_feature    complement(101..120)",
        "FT                   /note=\"the other strand\"",
        "XX",
        "SQ   Sequence 130 BP; " + std::to_string(n['A']) + " A; " + std::to_string(n['C']) + " C; " +
            std::to_string(n['G']) + " G; " + std::to_string(n['T']) + " T; 0 other;",
    };
    for (const std::string& l : EmblLetters(a.Sequence))
        want.push_back(l);
    want.push_back("//");
    EXPECT_EQ(AsEmbl(a), want);
}

TEST(GenBankToEmbl, SmallRecords)
{
    struct Case {
        const char* what;
        std::string name;
        std::vector<std::string> info;
        std::string letters;
        std::vector<std::string> want;  // up to the SQ line
    };
    const Case cases[] = {
        {"fields missing from LOCUS", "G1 5 bp", {"ORIGIN"}, "ACGTN",
         {"ID   G1; SV 1; linear; unassigned DNA; STD; UNC; 5 BP.", "XX",
          "SQ   Sequence 5 BP; 1 A; 1 C; 1 G; 1 T; 1 other;"}},
        {"strandedness dropped, the length the letters'", "G2 999 bp ds-RNA circular VRL", {"ORIGIN"}, "AC",
         {"ID   G2; SV 1; circular; RNA; STD; VRL; 2 BP.", "XX", "SQ   Sequence 2 BP; 1 A; 1 C; 0 G; 0 T; 0 other;"}},
        {"a name that is no LOCUS line", "just a name", {"DEFINITION  d"}, "",
         {"ID  just a name", "XX", "DE   d", "XX", "SQ   Sequence 0 BP; 0 A; 0 C; 0 G; 0 T; 0 other;"}},
        {"accessions over two lines, the version, unknown keywords, CONTIG",
         "G3 10 bp DNA",
         {"ACCESSION   G3 G4", "            G5-G7", "VERSION     G3.7", "DBLINK      BioProject: PRJ1",
          "SEGMENT     1 of 2", "REFERENCE   1  (sites)", "  CONSRTM   The Group", "  PUBMED    123",
          "  REMARK    a remark", "CONTIG      join(G4.1:1..5,", "            G5.1:1..5)"},
         "",
         {"ID   G3; SV 7; linear; DNA; STD; UNC; 10 BP.", "XX", "AC   G3; G4; G5-G7;", "XX", "RN   [1]",
          "RC   a remark", "RX   PUBMED; 123.", "RG   The Group", "RT   ;", "RL   .", "XX",
          "CO   join(G4.1:1..5,", "CO   G5.1:1..5)", "XX", "SQ   Sequence 0 BP; 0 A; 0 C; 0 G; 0 T; 0 other;"}},
        {"features: a long key, sloppy columns, blank lines of a comment", "G4 1 bp",
         {"COMMENT     first", "", "            third", "FEATURES             Location/Qualifiers",
          "     regulatory_region_x 1..1", "   gene 1..1", "                     /gene=\"g\"", "BASE COUNT    1 a",
          "ORIGIN"},
         "A",
         {"ID   G4; SV 1; linear; unassigned DNA; STD; UNC; 1 BP.", "XX", "CC   first", "CC", "CC   third", "XX",
          "FH   Key             Location/Qualifiers", "FH", "FT   regulatory_region_x 1..1",
          "FT   gene            1..1", "FT                   /gene=\"g\"", "XX",
          "SQ   Sequence 1 BP; 1 A; 0 C; 0 G; 0 T; 0 other;"}},
    };
    for (const Case& c : cases) {
        seq::SeqUnit e;
        e.Type = seq::Kind::GenBank;
        e.Name = c.name;
        e.Info = c.info;
        e.Sequence = c.letters;
        std::vector<std::string> want = c.want;
        for (const std::string& l : EmblLetters(c.letters))
            want.push_back(l);
        want.push_back("//");
        EXPECT_EQ(AsEmbl(e), want) << c.what;
    }
}

TEST(GenBankToEmbl, ReadsBackAsOneEmblEntry)
{
    const seq::EntryList entries = ReadFixture("two_records.gb", ReadStatus::Complete);
    const std::string text = Render(entries, seq::SaveChoice::Embl);
    seq::EntryList back;
    ASSERT_EQ(seq::ReadText(text, seq::FileFormat::Embl, back).status, ReadStatus::Complete);
    ASSERT_EQ(back.size(), entries.size());
    for (std::size_t i = 0; i < back.size(); ++i) {
        EXPECT_EQ(back.View(i).Type, seq::Kind::Embl);
        EXPECT_EQ(back.View(i).Sequence, entries.View(i).Sequence);
    }
    EXPECT_EQ(back.View(0).Name, "VTR0001; SV 2; linear; DNA; STD; SYN; 130 BP.");
    EXPECT_EQ(back.View(1).Name, "VTR0002; SV 1; circular; DNA; STD; SYN; 70 BP.");
}

}  // namespace
