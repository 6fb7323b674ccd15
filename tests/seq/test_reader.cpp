// The sequence file reader: the worked examples, the rules' consequences,
// line ends across block boundaries, and what makes a read fail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "CoreTestSupport.h"
#include "seq/Reader.h"

namespace {

using coretest::Describe;
using seq::ReadStatus;

// Gives each read status a name, so a failed comparison prints the name rather than a bare number;
// "?" comes back only for a value outside the four cases.
const char* StatusName(ReadStatus s)
{
    switch (s) {
    case ReadStatus::Complete: return "Complete";
    case ReadStatus::Unfinished: return "Unfinished";
    case ReadStatus::Failed: return "Failed";
    case ReadStatus::Cancelled: return "Cancelled";
    }
    return "?";
}

// Feeds `text` to a reader in the pieces that `cuts` (offsets) mark.
ReadStatus ReadInPieces(const std::string& text, const std::vector<std::size_t>& cuts, seq::EntryList& out,
                        seq::FileFormat format = seq::FileFormat::Text)
{
    // A fresh reader for each call, so nothing from an earlier text leaks into this read.
    seq::Reader reader(format);
    std::size_t at = 0;
    // The cuts must rise and stay within the text. For cuts {3, 7} on ten bytes the feeds are
    // [0,3), [3,7) and [7,10); equal cuts give an empty feed, which the reader must accept.
    for (std::size_t cut : cuts) {
        reader.Feed(text.data() + at, cut - at);
        at = cut;
    }
    // The last piece is always fed, even when it is empty because the last cut equals the text's
    // size.
    reader.Feed(text.data() + at, text.size() - at);
    // Finish appends the entries to `out` and gives the status of the whole read.
    return reader.Finish(out);
}

// Reads through real files in a folder of their own.
class TempDir : public ::testing::Test {
protected:
    // Each test gets its own folder; Write gives back the path of the file it made, and Path and
    // path name places inside it or the folder itself.
    coretest::TempFolder folder_;
};

TEST(Reader, WorkedExampleEmblEntry)
{
    // The ID line gives the name after its blanks, and the lines after it, up to the letters,
    // become annotation; the letter lines lose their blanks and their counts (20, 24); "//" closes
    // the entry.
    const std::string text = "ID   X1 test entry\nXX\nDE   a short test\nSQ   Sequence 24 BP;\n"
                             "acgtacgtac gtacgtacgt 20\nacgn 24\n//\n\n";
    seq::EntryList out;
    EXPECT_EQ(seq::ReadText(text, seq::FileFormat::Embl, out).status, ReadStatus::Complete);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out.View(0).Name, "X1 test entry");
    EXPECT_EQ(out.View(0).Type, seq::Kind::Embl);
    EXPECT_EQ(out.View(0).FileFormat, seq::FileFormat::Embl);
    // The ID line itself is not kept among the annotation lines; the SQ line is.
    EXPECT_EQ(out.View(0).Copy()->Info, (std::vector<std::string>{"XX", "DE   a short test", "SQ   Sequence 24 BP;"}));
    // 10 + 10 + 4 letters, upper-cased; the N stays a letter.
    EXPECT_EQ(out.View(0).Sequence, "ACGTACGTACGTACGTACGTACGN");
}

TEST(Reader, WorkedExampleFastaEntries)
{
    seq::EntryList out;
    EXPECT_EQ(seq::ReadText(">seq1 first\nACGTN\nacgt\n>seq2\nGGCC", seq::FileFormat::Fasta, out).status, ReadStatus::Complete);
    // The fields are name, type, format, annotation lines joined by ';', and letters. A FASTA
    // entry shows "SQ" as its one annotation line, and the last entry ends with no line break yet
    // still reads Complete.
    EXPECT_EQ(Describe(out), "seq1 first|fasta|fasta|SQ|ACGTNACGT\nseq2|fasta|fasta|SQ|GGCC\n");
}

TEST(Reader, WorkedExampleUnfinishedEntryStaysListed)
{
    const std::string text = "ID   X1 test entry\nXX\nDE   a short test\nSQ   Sequence 24 BP;\n"
                             "acgtacgtac gtacgtacgt 20\nacgn 24\n";
    seq::EntryList out;
    // With no "//" the read is Unfinished, yet the entry is still appended.
    EXPECT_EQ(seq::ReadText(text, seq::FileFormat::Embl, out).status, ReadStatus::Unfinished);
    // The open entry keeps its annotation lines but shows no letters, though two letter lines were
    // read.
    EXPECT_EQ(Describe(out), "X1 test entry|embl|embl|XX;DE   a short test;SQ   Sequence 24 BP;|\n");
}

struct RuleCase {
    const char* what;
    std::string text;
    ReadStatus status;
    std::string entries;  // as Describe gives them, format code 4
};

// Lets gtest name a failing case by its `what` text rather than printing the struct's bytes.
void PrintTo(const RuleCase& c, std::ostream* os)
{
    *os << c.what;
}

class ReaderRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(ReaderRules, Table)
{
    const RuleCase& c = GetParam();
    seq::EntryList out;
    // Compares the status names, so a mismatch prints words rather than numbers.
    EXPECT_EQ(StatusName(seq::ReadText(c.text, seq::FileFormat::Text, out).status), std::string(StatusName(c.status)));
    EXPECT_EQ(Describe(out), c.entries);
}

// The test names are built from the case index, because the `what` texts hold blanks and
// punctuation that gtest does not allow in a test name.
INSTANTIATE_TEST_SUITE_P(
    Consequences, ReaderRules,
    ::testing::Values(
        RuleCase{"empty file", "", ReadStatus::Complete, ""},
        RuleCase{"no entry", "hello\nXX\n//\nSQ\n", ReadStatus::Complete, ""},
        RuleCase{"several FASTA entries in order", ">a\nAC\n>b\n>c\nGT\n", ReadStatus::Complete,
                 "a|fasta|txt|SQ|AC\nb|fasta|txt|SQ|\nc|fasta|txt|SQ|GT\n"},
        RuleCase{"blank lines between and after EMBL entries", "\nID a\nSQ\nac\n//\n\n\nID b\nSQ\ngt\n//\n\n",
                 ReadStatus::Complete, "a|embl|txt|SQ|AC\nb|embl|txt|SQ|GT\n"},
        RuleCase{"lower-case tags are no tags", "id x\nID a\nsq y\nSQ\nacgt\n//\n", ReadStatus::Complete,
                 "a|embl|txt|sq y;SQ|ACGT\n"},
        RuleCase{"bare tags give empty names", ">\nAC\nID\nSQ\n//\n", ReadStatus::Complete,
                 "|fasta|txt|SQ|AC\n"},  // "ID", "SQ" and "//" in a FASTA entry are sequence lines
        RuleCase{"bare ID line", "ID\nSQ\nA\n//\n", ReadStatus::Complete, "|embl|txt|SQ|A\n"},
        RuleCase{"FASTA header as last line", ">a\nAC\n>b", ReadStatus::Complete, "a|fasta|txt|SQ|AC\nb|fasta|txt|SQ|\n"},
        RuleCase{"SQ, ID and // lines inside FASTA join the letters", ">a\nSQ acgt\nID gan\n// t\n",
                 ReadStatus::Complete, "a|fasta|txt|SQ|ACGTGANT\n"},
        RuleCase{"ID after SQ is a sequence line", "ID a\nSQ\nID gat\n//\n", ReadStatus::Complete,
                 "a|embl|txt|SQ|GAT\n"},
        RuleCase{"missing SQ takes lines up to the next SQ",
                 "ID a\nXX\n//\nID b\nSQ x\nacg\n//\n", ReadStatus::Complete, "a|embl|txt|XX;//;ID b;SQ x|ACG\n"},
        RuleCase{"missing SQ and no later SQ", "ID a\nXX\n//\n", ReadStatus::Unfinished, "a|embl|txt|XX;//|\n"},
        RuleCase{"FASTA line inside an EMBL entry", "ID a\nSQ\nac\n>b\ngg\n", ReadStatus::Unfinished,
                 "a|embl|txt|SQ|\n"},
        RuleCase{"leading blanks and controls trimmed, trailing kept", "ID \t\x01 X1 test  \nSQ\n//\n",
                 ReadStatus::Complete, "X1 test  |embl|txt|SQ|\n"},
        RuleCase{"mix of layouts", "ID a\nSQ\nac\n//\n>b\ngt\n", ReadStatus::Complete,
                 "a|embl|txt|SQ|AC\nb|fasta|txt|SQ|GT\n"},
        RuleCase{"FASTA then EMBL reads ID as letters", ">b\ngt\nID a\nSQ\n//\n", ReadStatus::Complete,
                 "b|fasta|txt|SQ|GTA\n"},
        RuleCase{"annotation lines stored unchanged", "ID a\n  DE  x \t\nSQ   Sequence 2 BP;\nac\n//\n",
                 ReadStatus::Complete, "a|embl|txt|  DE  x \t;SQ   Sequence 2 BP;|AC\n"}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::to_string(info.index); });

TEST(Reader, EntryTypeFromFirstLineFormatFromCode)
{
    seq::EntryList out;
    // The first line (">") decides the entry's type, while the format recorded is the code passed
    // in, even when the two disagree.
    EXPECT_EQ(seq::ReadText(">a\nAC\n", seq::FileFormat::Embl, out).status, ReadStatus::Complete);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out.View(0).Type, seq::Kind::Fasta);
    EXPECT_EQ(out.View(0).FileFormat, seq::FileFormat::Embl);
}

TEST(Reader, AppendsAfterWhatIsListed)
{
    seq::EntryList out;
    // The status is ignored here; only the appending matters.
    seq::ReadText(">a\nAC\n", seq::FileFormat::Fasta, out).status;
    seq::ReadText(">a\nAC\n", seq::FileFormat::Fasta, out).status;
    // A second read adds after the first entry, leaving it in place.
    EXPECT_EQ(Describe(out), "a|fasta|fasta|SQ|AC\na|fasta|fasta|SQ|AC\n");
}

// The same entries whatever the line ends and wherever the blocks are cut:
// an empty annotation line shows a CR LF read as two breaks, a cut head
// (">", "//") shows a tag decided too early.
TEST(Reader, LineEndsAcrossEveryBlockBoundary)
{
    // The empty line after "ID a" must come out as one empty annotation line (the leading ';'
    // expected). "/x" is a letter line, not an end mark. "noise" and "IX" between entries are
    // skipped, and the last entry ends without a line break.
    const std::string lf = "ID a\n\nSQ x\nacg t\n/x\n//\nnoise\nIX\nID d\nSQ\n//\n>b\nAC\n>c 1\nG";
    const std::string expected = "a|embl|txt|;SQ x|ACGT\nd|embl|txt|SQ|\nb|fasta|txt|SQ|AC\nc 1|fasta|txt|SQ|G\n";
    auto withEnds = [&](const std::string& eol) {
        std::string out;
        for (char ch : lf)
            out += ch == '\n' ? eol : std::string(1, ch);
        return out;
    };
    std::string mixed;
    int n = 0;
    for (char ch : lf)
        mixed += ch == '\n' ? (n++ % 3 == 0 ? "\r\n" : n % 3 == 1 ? "\r" : "\n") : std::string(1, ch);

    // The same text with LF, CR, CR LF and mixed ends, and once more with a CR LF after the last
    // letter, which must add no entry.
    for (const std::string& text : {lf, withEnds("\r"), withEnds("\r\n"), mixed, withEnds("\r\n") + "\r\n"}) {
        // Every pair of cuts i <= j, the ends included, so each split between two bytes is met,
        // such as a CR at the end of one piece and its LF at the start of the next.
        for (std::size_t i = 0; i <= text.size(); ++i) {
            for (std::size_t j = i; j <= text.size(); ++j) {
                seq::EntryList out;
                const ReadStatus s = ReadInPieces(text, {i, j}, out);
                ASSERT_EQ(s, ReadStatus::Complete) << "cut at " << i << "," << j;
                ASSERT_EQ(Describe(out), expected) << "cut at " << i << "," << j;
            }
        }
        // And one byte at a time.
        std::vector<std::size_t> every;
        // Cuts at 1 to size-1 make every piece a single byte.
        for (std::size_t i = 1; i < text.size(); ++i)
            every.push_back(i);
        seq::EntryList out;
        EXPECT_EQ(ReadInPieces(text, every, out), ReadStatus::Complete);
        EXPECT_EQ(Describe(out), expected);
    }
}

// The letter lines of an entry go through the letter rule as one run: the
// line breaks between them are dropped uncounted, what the rule leaves out
// is counted once per byte and once per entry, wherever the blocks are cut.
TEST(Reader, LeftOutCountedTheSameWhereverTheBlocksAreCut)
{
    // What is left out: '-' twice ("ac-g", "-N"), '*' twice, 'x' once counted as 'X', '.' once and
    // 'u' once counted as 'U', which makes 7 bytes. They fall in the entries e, a, c and d, which
    // makes 4 entries; b has none. Digits, blanks and line ends are not counted.
    const std::string text = "ID e\nSQ\nac-g 4\r\n* 5\n//\n>a\nAC*G\r\nx1 T\n\n>b\r\nGG\rTT\n>c\n-N\nN.\n>d\nu";
    const std::string expected = "e|embl|txt|SQ|ACG\na|fasta|txt|SQ|ACGT\nb|fasta|txt|SQ|GGTT\n"
                                 "c|fasta|txt|SQ|NN\nd|fasta|txt|SQ|\n";
    for (std::size_t i = 0; i <= text.size(); ++i) {
        for (std::size_t j = i; j <= text.size(); ++j) {
            // A new reader for each pair of cuts, so LeftOutSoFar counts this one text only.
            seq::Reader reader(seq::FileFormat::Text);
            reader.Feed(text.data(), i);
            reader.Feed(text.data() + i, j - i);
            reader.Feed(text.data() + j, text.size() - j);
            seq::EntryList out;
            ASSERT_EQ(reader.Finish(out), ReadStatus::Complete) << "cut at " << i << "," << j;
            ASSERT_EQ(Describe(out), expected) << "cut at " << i << "," << j;
            // Read after Finish, so the counts cover the last entry, d, which ends without a line
            // break.
            const seq::LeftOut& left = reader.LeftOutSoFar();
            ASSERT_EQ(left.total, 7u) << "cut at " << i << "," << j;
            ASSERT_EQ(left.entries, 4u) << "cut at " << i << "," << j;
            EXPECT_EQ(left.counts['*'], 2u);
            EXPECT_EQ(left.counts['X'], 1u);
            EXPECT_EQ(left.counts['-'], 2u);
            EXPECT_EQ(left.counts['.'], 1u);
            EXPECT_EQ(left.counts['U'], 1u);
        }
    }
}

TEST(Reader, LongLinesInSmallBlocks)
{
    std::string letters;
    for (int i = 0; i < 5000; ++i)
        letters += "acgtn"[i % 5];
    // A 20000-byte line before the first entry and another between the entries must be skipped,
    // whatever the cuts.
    const std::string noise(20000, 'x');
    const std::string info = "DE " + std::string(20000, 'd');
    const std::string text = noise + "\nID a\n" + info + "\nSQ\n" + letters + "\n//\n" + noise + "\n>b\n" + letters;
    std::vector<std::size_t> cuts;
    // Cuts every 7 bytes, so each long line spans thousands of feeds.
    for (std::size_t i = 7; i < text.size(); i += 7)
        cuts.push_back(i);
    seq::EntryList out;
    EXPECT_EQ(ReadInPieces(text, cuts, out), ReadStatus::Complete);
    ASSERT_EQ(out.size(), 2u);
    std::string upper = letters;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The long annotation line comes back whole; the noise after "//" enters no entry.
    EXPECT_EQ(out.View(0).Copy()->Info, (std::vector<std::string>{info, "SQ"}));
    EXPECT_EQ(out.View(0).Sequence, upper);
    EXPECT_EQ(out.View(1).Sequence, upper);
}

TEST(Reader, ZeroByteFailsAndAppendsNothing)
{
    const std::string good = ">a\nACGT\n>b\nGG\n";
    // The explicit lengths keep the zero bytes, which a plain C string would end at. A zero byte
    // comes alone, after whole entries, inside a letter line and inside a FASTA name.
    for (const std::string& text : {std::string("\0", 1), good + std::string("\0", 1), good + "AC" + std::string(1, '\0') + "GT\n",
                                     std::string(">a\0\nAC\n", 7)}) {
        // For the one-byte text, good.size() lies past the end, so the std::min below clamps the
        // cut.
        for (std::size_t cut : {std::size_t(0), good.size(), text.size()}) {
            seq::EntryList out;
            out.Add(seq::NewEntry());
            // Even the entries a and b, read before the zero byte, are not appended; only the
            // entry listed beforehand stays.
            EXPECT_EQ(ReadInPieces(text, {std::min(cut, text.size())}, out), ReadStatus::Failed);
            EXPECT_EQ(out.size(), 1u);
        }
    }
}

TEST(Reader, BytesAboveAsciiKeptExactly)
{
    const std::string utf8Name = "G\xc3\xa8ne \xe2\x80\x94 1";
    const std::string latin1Line = "DE   Prot\xe9ine \xff\xfe\x80";
    seq::EntryList out;
    // The byte \xe7 in the letter line is left out, giving "ACG", while the bytes above 127 in the
    // name and the annotation line come through unchanged.
    EXPECT_EQ(seq::ReadText("ID  " + utf8Name + "\n" + latin1Line + "\nSQ\nac\xe7g\n//\n>\xa0x\nt\n", seq::FileFormat::Embl, out).status,
              ReadStatus::Complete);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out.View(0).Name, utf8Name);
    EXPECT_EQ(out.View(0).Info[0], latin1Line);
    EXPECT_EQ(out.View(0).Sequence, "ACG");
    EXPECT_EQ(out.View(1).Name, "\xa0x");  // a byte above 127 is no blank
}

TEST_F(TempDir, ReadFileReadsAWholeFile)
{
    // Lines of 58 letters and CR LF; the header is sized so that a CR LF
    // falls on the reader's 4 MB block boundary, and the text ends past it.
    const std::string line = std::string(58, 'a') + "\r\n";
    std::string text = ">ab\r\n";
    const int lines = 70000;
    for (int i = 0; i < lines; ++i)
        text += line;
    ASSERT_EQ(text[(std::size_t(4) << 20) - 1], '\r');
    // The last entry ends with no line break after its letters.
    const std::string path = folder_.Write("many.fasta", text + ">c\r\nNN");
    seq::EntryList out;
    EXPECT_EQ(seq::ReadFile(path, seq::FileFormat::Fasta, out).status, ReadStatus::Complete);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out.View(0).Name, "ab");
    // 58 * 70000 = 4060000 letters, with no CR left among them.
    EXPECT_EQ(out.View(0).Sequence, std::string(58u * lines, 'A'));
    EXPECT_EQ(out.View(1).Sequence, "NN");
}

TEST_F(TempDir, ReadFileOneBigEntry)
{
    // Large enough for the reader to reserve the rest of the file at once.
    std::string text = "ID big\nSQ\n";
    // Six groups of ten letters and a count: 60 letters and 69 bytes a line, 15000000 letters in
    // all.
    const std::string line = "acgtacgtac gtacgtacgt acgtacgtac gtacgtacgt acgtacgtac gtacgtacgt 60\n";
    const int lines = 250000;
    for (int i = 0; i < lines; ++i)
        text += line;
    text += "//\n>after\nG\n";
    const std::string path = folder_.Write("big.embl", text);
    seq::EntryList out;
    EXPECT_EQ(seq::ReadFile(path, seq::FileFormat::Embl, out).status, ReadStatus::Complete);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out.View(0).Sequence.size(), 60u * lines);
    EXPECT_EQ(out.View(0).Sequence.compare(0, 12, "ACGTACGTACGT"), 0);
    // No blank and no digit of the counts got among the letters.
    EXPECT_EQ(out.View(0).Sequence.find_first_not_of("ACGT"), std::string::npos);
    EXPECT_EQ(out.View(1).Sequence, "G");
}

TEST_F(TempDir, ReadFileFailures)
{
    const std::string good = folder_.Write("good.fasta", ">a\nAC\n");
    // The length 14 keeps the zero byte between the two entries.
    const std::string zero = folder_.Write("zero.txt", std::string(">a\nAC\n\0\n>b\nGG\n", 14));
    ASSERT_EQ(::mkdir(folder_.Path("sub").c_str(), 0700), 0);
    // A missing file, a folder, the test folder itself, a file with a zero byte, and a path that
    // goes through a plain file as if it were a folder.
    for (const std::string& path :
         {folder_.Path("missing.fasta"), folder_.Path("sub"), folder_.path(), zero, good + "/x"}) {
        seq::EntryList out;
        const seq::ReadResult read = seq::ReadFile(path, seq::FileFormat::Fasta, out);
        EXPECT_EQ(read.status, ReadStatus::Failed) << path;
        EXPECT_TRUE(out.empty()) << path;
        EXPECT_FALSE(read.reason.empty()) << path;
    }
    seq::EntryList out;
    // The good file reads by itself, so its failure as good + "/x" comes from the path alone.
    EXPECT_EQ(seq::ReadFile(good, seq::FileFormat::Fasta, out).status, ReadStatus::Complete);
    EXPECT_EQ(out.size(), 1u);
}

TEST_F(TempDir, ReadFileUnreadableFile)
{
    // The euid 0 user can still read a file with no permissions, so the check would say nothing.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    const std::string path = folder_.Write("locked.fasta", ">a\nAC\n");
    // Mode 0 takes every permission away, so opening the file fails.
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    seq::EntryList out;
    EXPECT_EQ(seq::ReadFile(path, seq::FileFormat::Fasta, out).status, ReadStatus::Failed);
    EXPECT_TRUE(out.empty());
}

}  // namespace
