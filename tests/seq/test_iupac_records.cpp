// Annotated nucleotide records keep every IUPAC letter; every other entry
// keeps the letter rule. And entries that the end of their file cuts short.
#include <gtest/gtest.h>

#include <string>

#include "CoreTestSupport.h"
#include "seq/LetterSet.h"
#include "seq/Letters.h"
#include "seq/Motif.h"
#include "seq/Reader.h"
#include "seq/Writers.h"
#include "seq/features/AnnotationUpdate.h"
#include "seq/features/EntryCheck.h"
#include "seq/features/ReverseEntry.h"

namespace {

const std::string kFixtures = VANTREL_FEATURES_FIXTURES;

// A fixture's bytes with the CR LF line ends the writers give.
std::string withCrLf(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

seq::EntryList read(const std::string& text, seq::FileFormat code, seq::ReadResult* result = nullptr)
{
    seq::EntryList entries;
    const seq::ReadResult r = seq::ReadText(text, code, entries);
    if (result)
        *result = r;
    return entries;
}

std::string written(const seq::EntryView& entry, seq::SaveChoice choice)
{
    seq::FileTextSink sink;
    seq::BuildFileText(entry, choice, sink);
    return sink.Buffer();
}

TEST(LetterSet, TheHeaderSaysWhichLettersAreKept)
{
    using seq::Kind;
    const struct {
        Kind kind;
        const char* name;
        bool bases;
    } cases[] = {
        {Kind::GenBank, "X1                        24 bp    DNA     linear   SYN 01-JAN-2024", true},
        {Kind::GenBank, "VTR_LONG_NAME_000005 64 bp    RNA     linear", true},
        {Kind::GenBank, "P1                        24 aa            linear   PRI 01-JAN-2024", false},
        {Kind::GenBank, "X1                        24 BP", false},  // GenBank writes bp
        {Kind::Embl, "X1; SV 1; linear; genomic DNA; STD; SYN; 24 BP.", true},
        {Kind::Embl, "TRBG361    standard; RNA; PLN; 1859 BP.", true},
        {Kind::Embl, "P1; SV 1; linear; PRT; STD; SYN; 24 AA.", false},
        {Kind::Embl, "X1 test entry", false},
        {Kind::Embl, "X1; 24 bp.", false},
        {Kind::Fasta, "X1 24 BP.", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(seq::GivesLengthInBases(c.kind, c.name), c.bases) << c.name;

    seq::SeqUnit e;
    e.Name = "X1; SV 1; linear; DNA; STD; SYN; 4 BP.";
    e.Info = {"XX", "SQ   Sequence 4 BP;"};
    EXPECT_FALSE(seq::KeepsIupacLetters(e));  // no feature table
    e.Info = {"XX", "FH   Key             Location/Qualifiers", "FT   source          1..4", "SQ"};
    EXPECT_TRUE(seq::KeepsIupacLetters(e));
    e.Name = "X1 test entry";
    EXPECT_FALSE(seq::KeepsIupacLetters(e));
}

TEST(LetterSet, IupacLettersKeptComplementedAndReversed)
{
    const seq::LetterSet iupac = seq::LetterSet::Iupac;
    EXPECT_EQ(seq::CleanSequence("acgt uryk mswb dhvn 60 -.*x", 0, iupac), "ACGTURYKMSWBDHVN");
    EXPECT_EQ(seq::CleanSequence("ACGTURYKMSWBDHVN", 1, iupac), "TGCAAYRMKSWVHDBN");
    // As Biopython's Seq.reverse_complement gives it.
    EXPECT_EQ(seq::ReverseComplement("ACGTRYKMSWBDHVN"), "NBDHVWSKMRYACGT");
    EXPECT_EQ(seq::CountLetters("acgt ryk 12 -", iupac), 7u);
    EXPECT_TRUE(seq::IsSequenceLetter('r', iupac));
    EXPECT_FALSE(seq::IsSequenceLetter('r'));
    // The letter rule itself is as it was.
    EXPECT_EQ(seq::CleanSequence("acgt uryk mswb dhvn", 0), "ACGTN");

    seq::LeftOut leftOut;
    std::string out;
    seq::AppendClean(out, "ac-gu*", 0, &leftOut, iupac);
    EXPECT_EQ(out, "ACGU");
    EXPECT_EQ(leftOut.total, 2u);
}

TEST(LetterSet, ASequenceLetterMatchesAMotifCodeHoldingAllItsBases)
{
    const struct {
        const char* letters;
        const char* motif;
        bool matches;
    } cases[] = {
        {"R", "R", true}, {"R", "D", true}, {"R", "V", true}, {"R", "N", true},
        {"R", "A", false}, {"R", "G", false}, {"R", "Y", false}, {"R", "B", false},
        {"U", "T", true}, {"U", "A", false}, {"W", "W", true}, {"W", "H", true},
        {"A", "R", true}, {"N", "R", false}, {"CRG", "CAG", false}, {"CRG", "CDG", true},
    };
    for (const auto& c : cases) {
        const seq::MotifParse parsed = seq::ParseMotif(c.motif);
        ASSERT_TRUE(parsed.motif) << c.motif;
        EXPECT_EQ(seq::MatchesAt(c.letters, 0, parsed.motif->shown), c.matches) << c.letters << " / " << c.motif;
    }
    // Found among many letters too, where the search filters places first.
    std::string letters(100, 'C');
    letters.replace(70, 3, "GWT");
    const seq::MotifParse parsed = seq::ParseMotif("GAT");
    ASSERT_TRUE(parsed.motif);
    EXPECT_FALSE(seq::FindMotif(letters, *parsed.motif, 0, seq::Direction::Next));
    const seq::MotifParse wide = seq::ParseMotif("GWT");
    ASSERT_TRUE(wide.motif);
    const auto found = seq::FindMotif(letters, *wide.motif, 0, seq::Direction::Next);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->first, 70u);
}

class IupacRecords : public ::testing::TestWithParam<const char*> {};

// Written back in its own layout, the record is its file again, byte for
// byte: every letter stays, so every feature still points at its letters,
// and the check finds nothing, before and after the reverse complement.
TEST_P(IupacRecords, WrittenBackWholeAndChecked)
{
    const std::string name = GetParam();
    const seq::FileFormat code = name.find(".gb") != std::string::npos ? seq::FileFormat::GenBank : seq::FileFormat::Embl;
    const std::string text = coretest::ReadBytes(kFixtures + "/" + name);
    seq::ReadResult result;
    const seq::EntryList entries = read(text, code, &result);
    ASSERT_EQ(result.status, seq::ReadStatus::Complete);
    ASSERT_EQ(entries.size(), 1u);
    const seq::EntryView entry = entries.View(0);
    EXPECT_TRUE(seq::KeepsIupacLetters(entry));
    EXPECT_EQ(entry.Sequence.size(), 240u);
    EXPECT_EQ(entry.Sequence.substr(0, 14), "TCCCKCACGATRYS");
    EXPECT_FALSE(result.leftOut.Any());
    EXPECT_EQ(written(entry, seq::SaveChoice::Source), withCrLf(text));
    EXPECT_EQ(seq::features::CheckEntry(entry), std::vector<std::string>{});

    const seq::SeqUnit flipped = seq::features::ReverseComplementEntry(entry);
    EXPECT_EQ(flipped.Sequence, seq::ReverseComplement(entry.Sequence));
    EXPECT_EQ(flipped.Sequence.substr(flipped.Sequence.size() - 14), "SRYATCGTGMGGGA");
    EXPECT_EQ(seq::features::CheckEntry(flipped), std::vector<std::string>{});
    // And the reverse complement reads back with the same letters.
    const seq::EntryList back = read(written(flipped, seq::SaveChoice::Source), code);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back.View(0).Sequence, flipped.Sequence);

    // A changed letter in the first CDS is found.
    std::unique_ptr<seq::SeqUnit> changed = entry.Copy();
    changed->Sequence[25] = 'G';  // codon 2, CTK (L) becomes CTG: still L
    EXPECT_EQ(seq::features::CheckEntry(*changed).size(), 1u);  // the counts only
    changed->Sequence[21] = 'C';  // codon 1, ATG (M) becomes ACG (T)
    const std::vector<std::string> found = seq::features::CheckEntry(*changed);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], "CDS 21..110: differs from /translation at amino acid 1 (T here, M there)");
}

INSTANTIATE_TEST_SUITE_P(Fixtures, IupacRecords, ::testing::Values("iupac.gb", "iupac.embl"),
                         [](const auto& info) { return std::string(info.param).substr(6); });

TEST(IupacRecords, OtherEntriesKeepTheLetterRuleAndItsMessage)
{
    const struct {
        const char* what;
        const char* text;
        seq::FileFormat code;
    } cases[] = {
        {"EMBL-style without a feature table", "ID   X1; SV 1; linear; DNA; STD; SYN; 8 BP.\nXX\nSQ   Sequence 8 BP;\n     ACGTRYKN 8\n//\n",
         seq::FileFormat::Embl},
        {"EMBL-style of amino acids", "ID   P1; SV 1; linear; PRT; STD; SYN; 8 AA.\nFT   CHAIN 1..8\nSQ\n     ACGTRYKN 8\n//\n",
         seq::FileFormat::Embl},
        {"EMBL-style without a length", "ID  X1 test entry\nFT   source 1..8\nSQ\n     ACGTRYKN 8\n//\n", seq::FileFormat::Embl},
        {"GenBank of amino acids",
         "LOCUS       P1                         8 aa            linear   SYN 01-JAN-2024\nFEATURES             "
         "Location/Qualifiers\nORIGIN\n        1 acgtrykn\n//\n",
         seq::FileFormat::GenBank},
        {"FASTA", ">X1 8 BP.\nACGTRYKN\n", seq::FileFormat::Fasta},
        {"seq", "ID  X1\nSQ   Sequence 8 BP;\nACGTRYKN\n//\n", seq::FileFormat::Seq},
    };
    for (const auto& c : cases) {
        seq::ReadResult result;
        const seq::EntryList entries = read(c.text, c.code, &result);
        ASSERT_EQ(entries.size(), 1u) << c.what;
        EXPECT_EQ(entries.View(0).Sequence, "ACGTN") << c.what;
        EXPECT_EQ(seq::LeftOutMessage(result.leftOut, "f"),
                  "3 letters other than A, C, G, T and N were left out of 1 entry of f (K 1, R 1, Y 1)")
            << c.what;
    }
}

TEST(CutShort, MarkedKeptAndSavedWithItsOwnLengths)
{
    // A GenBank file cut inside its feature table: the record keeps what was
    // read and is saved with the length of the letters it has (none).
    const std::string whole = coretest::ReadBytes(kFixtures + "/iupac.gb");
    seq::ReadResult result;
    const seq::EntryList inFeatures = read(whole.substr(0, whole.find("     misc_feature    225")),
                                           seq::FileFormat::GenBank, &result);
    EXPECT_EQ(result.status, seq::ReadStatus::Unfinished);
    EXPECT_EQ(result.reason, "cut short: the file ends inside the entry VTR0003");
    ASSERT_EQ(inFeatures.size(), 1u);
    const seq::EntryView cut = inFeatures.View(0);
    EXPECT_TRUE(cut.CutShort);
    EXPECT_EQ(cut.Sequence, "");
    // Said once, not once a feature past the letters.
    EXPECT_EQ(seq::features::CheckEntry(cut), std::vector<std::string>{"cut short: the file ends inside this entry"});
    const std::string saved = written(cut, seq::SaveChoice::Source);
    EXPECT_EQ(saved.substr(0, 46), "LOCUS       VTR0003                    0 bp   ");
    EXPECT_NE(saved.find("\r\nORIGIN\r\n//\r\n"), std::string::npos);

    // Cut inside its letters: those read stay, and BASE COUNT follows them.
    const std::string inLetters = whole.substr(0, whole.find("      121 "));
    const seq::EntryList partial = read(inLetters, seq::FileFormat::GenBank);
    ASSERT_EQ(partial.size(), 1u);
    EXPECT_EQ(partial.View(0).Sequence.size(), 120u);
    const std::string savedPartial = written(partial.View(0), seq::SaveChoice::Source);
    EXPECT_NE(savedPartial.find("                  120 bp "), std::string::npos);
    EXPECT_NE(savedPartial.find("\r\nBASE COUNT       26 a     30 c     19 g     31 t     14 others\r\n"),
              std::string::npos)
        << savedPartial;
    EXPECT_EQ(seq::features::CheckEntry(partial.View(0)),
              std::vector<std::string>{"cut short: the file ends inside this entry"});

    // An EMBL-style record with a feature table, cut in its letters: its ID
    // length and SQ counts follow the letters it has.
    const std::string embl = coretest::ReadBytes(kFixtures + "/iupac.embl");
    const seq::EntryList emblCut = read(embl.substr(0, embl.find("      AAACATACGG")), seq::FileFormat::Embl);
    ASSERT_EQ(emblCut.size(), 1u);
    EXPECT_EQ(emblCut.View(0).Sequence.size(), 120u);
    const std::string savedEmbl = written(emblCut.View(0), seq::SaveChoice::Embl);
    EXPECT_EQ(savedEmbl.substr(0, savedEmbl.find('\r')), "ID  VTR0003; SV 1; linear; genomic DNA; STD; SYN; 120 BP.");
    EXPECT_NE(savedEmbl.find("\r\nSQ   Sequence 120 BP; 26 A; 30 C; 19 G; 31 T; 14 other;\r\n"), std::string::npos)
        << savedEmbl;
    // Cut before its SQ line, it gets one.
    const seq::EntryList beforeSq = read(embl.substr(0, embl.find("FT   misc_feature    225")), seq::FileFormat::Embl);
    ASSERT_EQ(beforeSq.size(), 1u);
    const std::string savedBefore = written(beforeSq.View(0), seq::SaveChoice::Embl);
    EXPECT_NE(savedBefore.find("\r\nXX\r\nSQ   Sequence 0 BP; 0 A; 0 C; 0 G; 0 T; 0 other;\r\n//\r\n"),
              std::string::npos)
        << savedBefore;
}

TEST(CutShort, AnEmblStyleEntryUnderTheLetterRuleIsWrittenAsItWasRead)
{
    // As it always was: no letters kept, the lines written as read.
    const std::string text = "ID  X1 test entry\nXX\nDE   a short test\nSQ   Sequence 24 BP;\nacgtacgtac gtacgtacgt 20\n";
    seq::ReadResult result;
    const seq::EntryList entries = read(text, seq::FileFormat::Embl, &result);
    EXPECT_EQ(result.status, seq::ReadStatus::Unfinished);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(entries.View(0).CutShort);
    EXPECT_EQ(entries.View(0).Sequence, "");
    EXPECT_EQ(written(entries.View(0), seq::SaveChoice::Embl),
              "ID  X1 test entry\r\nXX\r\nDE   a short test\r\nSQ   Sequence 24 BP;\r\n//\r\n");
    // A record of its own keeps the mark.
    EXPECT_TRUE(entries.View(0).Copy()->CutShort);
}

}  // namespace
