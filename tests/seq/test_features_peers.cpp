// The feature table against the peers, through the built executable:
// Biopython reads a reverse-complemented output with every feature where its
// own flip puts it, seqret reads the EMBL output with all its features, and
// --check finds nothing in entries whose CDS translate to their /translation
// but names the CDS in a copy with one letter changed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "seq/Reader.h"
#include "seq/Writers.h"
#include "seq/features/Location.h"

namespace {

// The fixture folder's path, fixed when the test is built; every input file below is read from it.
const std::string kFixtures = VANTREL_FEATURES_FIXTURES;

// Wraps a string in single quotes for the shell: each embedded quote becomes '\'' (close the
// quote, an escaped quote, reopen), so a'b turns into 'a'\''b' and paths with spaces or quotes
// pass as one word.
std::string quoted(const std::string& s)
{
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// std::system returns a wait status, not the exit code, so it is unpacked here; a child killed by
// a signal gives -1, which fails every comparison with 0, 1 or 2 below.
int run(const std::string& command)
{
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A Python that has Biopython, or empty.
std::string biopython()
{
    // python3 on the PATH is tried before /usr/bin/python3, and the first one whose import of Bio
    // exits 0 is returned; the probe's output is thrown away.
    for (const char* python : {"python3", "/usr/bin/python3"})
        if (run(std::string(python) + " -c 'import Bio' >/dev/null 2>&1") == 0)
            return python;
    return {};
}

// Each test gets a fresh temporary folder, and every file a test writes goes into it through
// out(), which the last test relies on when it lists the folder's names.
class FeaturePeers : public ::testing::Test {
protected:
    coretest::TempFolder folder;
    // The executable's path, fixed at build time, is quoted once here so every command line can
    // paste it in directly.
    std::string vantrel = quoted(VANTREL_EXE);
    std::string out(const std::string& name) const { return folder.Path(name); }
};

TEST_F(FeaturePeers, ReverseComplementAsBiopythonFlipsIt)
{
    const std::string python = biopython();
    if (python.empty())
        GTEST_SKIP() << "Biopython is not installed";
    // Each case gives the fixture, its format as flip_peer.py names it, the save choice for
    // --convert, the output file name, and the output format for the script.
    const struct {
        const char* input;
        const char* inFormat;
        const char* choice;
        const char* output;
        const char* outFormat;
    } cases[] = {
        {"plasmid.embl", "embl", "embl", "rc.embl", "embl"},
        {"plasmid.gb", "genbank", "source", "rc.gb", "genbank"},
        {"plasmid.gb", "genbank", "embl", "rc-gb.embl", "embl"},
        // IUPAC letters before and inside the features.
        {"iupac.gb", "genbank", "source", "rc-iupac.gb", "genbank"},
        {"iupac.embl", "embl", "source", "rc-iupac.embl", "embl"},
        {"iupac.gb", "genbank", "embl", "rc-iupac-gb.embl", "embl"},
    };
    for (const auto& c : cases) {
        const std::string input = kFixtures + "/" + c.input;
        // ASSERT, not EXPECT: the script in the next step reads this output, so a failed
        // conversion ends the test there.
        ASSERT_EQ(run(vantrel + " --convert " + c.choice + " " + quoted(out(c.output)) + " --reverse-complement "
                      + quoted(input)),
                  0)
            << c.input;
        // Both streams of the script go to this report, and the report is printed only when the
        // script exits non-zero.
        const std::string report = out(std::string(c.output) + ".txt");
        // flip_peer.py compares the two files feature by feature, and its exit status is the whole
        // verdict.
        const int rc = run(python + " " + quoted(kFixtures + "/flip_peer.py") + " " + quoted(input) + " " + c.inFormat
                           + " " + quoted(out(c.output)) + " " + c.outFormat + " >" + quoted(report) + " 2>&1");
        EXPECT_EQ(rc, 0) << c.input << " as " << c.choice << ":\n" << coretest::ReadBytes(report);
    }
}

// An end as move_peer.py writes Biopython's: a start counted from 0, an end
// from 1.
std::string peerEnd(seq::features::Position at, char mark, const seq::features::EndForm& form, bool start)
{
    using seq::features::EndForm;
    // Biopython's start counts from 0 and its end from 1, so only a start loses one: start 1888
    // prints as 1887, end 2200 as 2200, and one-of(1888,1901) as a start prints one-of(1887,1900).
    const seq::features::Position less = start ? 1 : 0;
    auto number = [&](seq::features::Position x) { return std::to_string(x - less); };
    if (form.kind == EndForm::Kind::OneOf) {
        std::string out = "one-of(";
        for (std::size_t i = 0; i < form.positions.size(); ++i)
            out += (i ? "," : "") + number(form.positions[i]);
        return out + ")";
    }
    // A Within end is printed from its first two positions as (a.b), each shifted like a plain
    // number.
    if (form.kind == EndForm::Kind::Within)
        return "(" + number(form.positions[0]) + "." + number(form.positions[1]) + ")";
    // A plain end keeps its '<' or '>' mark in front; a zero mark adds nothing.
    return (mark ? std::string(1, mark) : std::string()) + number(at);
}

// The parts of a location as Biopython holds them on a circular entry of
// `letters` letters: a range over the origin is two parts, in biological
// order.
std::string peerParts(const seq::features::Location& location, seq::features::Position letters)
{
    // Builds "[start:end](strand)" for each part, joined by commas.
    std::string out;
    auto add = [&](seq::features::Position first, char firstMark, const seq::features::EndForm& firstForm,
                   seq::features::Position last, char lastMark, const seq::features::EndForm& lastForm, bool reverse) {
        out += (out.empty() ? "[" : ",[") + peerEnd(first, firstMark, firstForm, true) + ":"
               + peerEnd(last, lastMark, lastForm, false) + "](" + (reverse ? "-" : "+") + ")";
    };
    // A default EndForm for the ends made at the origin, which carry no mark either.
    const seq::features::EndForm plain;
    for (const seq::features::Part& p : location.parts) {
        // On 3000 letters, 2644..159 gives [2643:3000](+),[0:159](+), while complement(2938..>50)
        // gives [0:>50](-),[2937:3000](-): the reverse strand lists the piece after the origin
        // first.
        if (!p.Wraps())
            add(p.first, p.firstMark, p.firstForm, p.last, p.lastMark, p.lastForm, p.reverse);
        else if (p.reverse) {
            add(1, 0, plain, p.last, p.lastMark, p.lastForm, true);
            add(p.first, p.firstMark, p.firstForm, letters, 0, plain, true);
        } else {
            add(p.first, p.firstMark, p.firstForm, letters, 0, plain, false);
            add(1, 0, plain, p.last, p.lastMark, p.lastForm, false);
        }
    }
    return out;
}

// Locations in the older forms and over the origin of a circular entry,
// moved by an insertion outside them and by the reverse complement, as
// Biopython's SimpleLocation._shift and Location._flip move them.
TEST_F(FeaturePeers, OlderFormsAndTheOriginMoveAsBiopythonShiftsAndFlips)
{
    const std::string python = biopython();
    if (python.empty())
        GTEST_SKIP() << "Biopython is not installed";
    // An entry of 3000 letters gets 7 letters inserted at 1000, which lies outside every location
    // below, so each one only moves.
    const seq::features::Position n = 3000, at = 1000, count = 7;
    // Three of these run over the origin, which is read as a range over it rather than as
    // backwards.
    const std::vector<std::string> locations{
        "one-of(1888,1901)..2200",
        "complement(one-of(100,110)..one-of(200,205))",
        "join(one-of(10,12)..50,1200..>1300)",
        "(9.10)..(20.25)",
        "<2644..159",
        "complement(2938..>50)",
        "join(complement(<2990..20),complement(2500..2600))",
    };
    // One location per line, fed to the script on its standard input.
    std::string input;
    for (const std::string& l : locations)
        input += l + "\n";
    const std::string in = folder.Write("locations.txt", input);
    const std::string report = out("moved.txt");
    // move_peer.py answers each input line with two lines, "shift: …" and then "flip: …", which
    // the loop below reads in pairs in the same order.
    ASSERT_EQ(run(python + " " + quoted(kFixtures + "/move_peer.py") + " " + std::to_string(n) + " " + std::to_string(at)
                  + " " + std::to_string(count) + " <" + quoted(in) + " >" + quoted(report) + " 2>&1"),
              0)
        << coretest::ReadBytes(report);
    std::istringstream peer(coretest::ReadBytes(report));
    for (const std::string& text : locations) {
        const seq::features::LocationRead read = seq::features::ReadLocation(text);
        ASSERT_TRUE(read.Ok()) << text;
        seq::features::Location shifted = read.location;
        // Every location here must be movable, so neither edit may leave one as written.
        EXPECT_FALSE(seq::features::MapLocation(shifted, seq::features::Edit::Insertion(at, count, n)).leftAsWritten);
        seq::features::Location flipped = read.location;
        EXPECT_FALSE(seq::features::MapLocation(flipped, seq::features::Edit::Reversal(n)).leftAsWritten);
        std::string wantShift, wantFlip;
        std::getline(peer, wantShift);
        std::getline(peer, wantFlip);
        // After the insertion the entry has n + count = 3007 letters, and a part over the origin
        // ends there.
        EXPECT_EQ("shift: " + peerParts(shifted, n + count), wantShift) << text;
        EXPECT_EQ("flip: " + peerParts(flipped, n), wantFlip) << text;
        // Moved back, each is as it was written.
        seq::features::MapLocation(flipped, seq::features::Edit::Reversal(n));
        EXPECT_EQ(seq::features::WriteLocation(flipped), seq::features::WriteLocation(read.location)) << text;
    }
}

// --reverse-complement writes every entry, says on the error stream what it
// leaves as written, and exits 1; --check reads a range over the origin on a
// circular entry and names it on a linear one.
TEST_F(FeaturePeers, LeftAsWrittenAndTheOriginOnTheCommandLine)
{
    // 60 letters, matching the "60 BP." in the ID line the entry lambda writes.
    std::string letters;
    for (int i = 0; i < 60; ++i)
        letters += "ACGTT"[i % 5];
    // Builds an EMBL text through WriteEmbl: Name holds the rest of the ID line, with the topology
    // in it, and Info holds the FH header, one FT line per feature, and a closing XX.
    auto entry = [&](const std::string& topology, const std::vector<std::string>& ft) {
        seq::SeqUnit e;
        e.Name = "VT7; SV 1; " + topology + "; genomic DNA; STD; SYN; 60 BP.";
        e.Info = {"XX", "FH   Key             Location/Qualifiers", "FH"};
        for (const std::string& line : ft)
            e.Info.push_back("FT   " + line);
        e.Info.push_back("XX");
        e.Sequence = letters;
        seq::FileTextSink sink;
        seq::WriteEmbl(e, sink);
        return sink.Buffer();
    };
    // bond(3,40) is the one feature the reverse complement leaves as written; the other two move.
    const std::string input = folder.Write(
        "older.embl", entry("circular", {"misc_feature    one-of(3,5)..40", "misc_feature    bond(3,40)",
                                         "misc_feature    55..5"}));
    const std::string errors = out("errors.txt");
    // Exit 1 comes from the one feature left as written, but the output file is still written, as
    // the checks below show.
    EXPECT_EQ(run(vantrel + " --convert embl " + quoted(out("rc.embl")) + " --reverse-complement " + quoted(input) + " 2>"
                  + quoted(errors)),
              1);
    // The error stream holds exactly one line, naming the input, the entry VT7, the key and the
    // location.
    EXPECT_EQ(coretest::ReadBytes(errors), input + ": VT7: misc_feature bond(3,40): left as written\n");
    const std::string written = coretest::ReadBytes(out("rc.embl"));
    // On 60 letters a position x becomes 61 - x: one-of(3,5)..40 becomes
    // complement(21..one-of(56,58)), and 55..5 becomes complement(56..6). Lines end in \r\n, as
    // WriteEmbl writes them.
    EXPECT_NE(written.find("FT   misc_feature    complement(21..one-of(56,58))\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("FT   misc_feature    bond(3,40)\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("FT   misc_feature    complement(56..6)\r\n"), std::string::npos) << written;

    const std::string found = out("found.txt");
    const std::string circular = folder.Write("circular.embl", entry("circular", {"misc_feature    55..5"}));
    // 55..5 runs over the origin, which is accepted on a circular entry (exit 0) and reported as
    // running backwards on a linear one (exit 1).
    EXPECT_EQ(run(vantrel + " --check " + quoted(circular) + " >" + quoted(found)), 0) << coretest::ReadBytes(found);
    const std::string linear = folder.Write("linear.embl", entry("linear", {"misc_feature    55..5"}));
    EXPECT_EQ(run(vantrel + " --check " + quoted(linear) + " >" + quoted(found)), 1);
    EXPECT_EQ(coretest::ReadBytes(found), linear + ": VT7: misc_feature 55..5: runs backwards\n");
}

TEST_F(FeaturePeers, SeqretReadsEveryFeature)
{
    if (run("seqret -version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "seqret is not installed";
    // The reverse complement of the plasmid, written by this program, is what seqret has to read.
    ASSERT_EQ(run(vantrel + " --convert embl " + quoted(out("rc.embl")) + " --reverse-complement "
                  + quoted(kFixtures + "/plasmid.embl")),
              0);
    // The embl:: prefix names the input format for seqret, and -feature makes it carry the feature
    // table into its own EMBL output.
    ASSERT_EQ(run("seqret -auto -feature -sequence embl::" + quoted(out("rc.embl")) + " -osformat embl -outseq "
                  + quoted(out("seqret.embl")) + " 2>/dev/null"),
              0);
    // Counts FT lines whose column after "FT   " is not a space, that is, lines that open a
    // feature key rather than continue its qualifiers. The size test guards a text that ends right
    // after the prefix.
    auto keys = [](const std::string& text) {
        std::size_t n = 0;
        for (std::size_t at = text.find("\nFT   "); at != std::string::npos; at = text.find("\nFT   ", at + 1))
            n += text.size() > at + 6 && text[at + 6] != ' ';
        return n;
    };
    const std::size_t written = keys(coretest::ReadBytes(out("rc.embl")));
    // The plasmid's reverse complement carries 11 features, and seqret must write back the same
    // count.
    EXPECT_EQ(written, 11u);
    EXPECT_EQ(keys(coretest::ReadBytes(out("seqret.embl"))), written);
}

TEST_F(FeaturePeers, CheckFindsNothingInGoodEntriesAndNamesAChangedCds)
{
    const std::string found = out("found.txt");
    // Four good fixtures checked together: exit 0 and nothing on standard output.
    EXPECT_EQ(run(vantrel + " --check " + quoted(kFixtures + "/plasmid.embl") + " " + quoted(kFixtures + "/plasmid.gb")
                  + " " + quoted(kFixtures + "/iupac.gb") + " " + quoted(kFixtures + "/iupac.embl") + " >" + quoted(found)),
              0);
    EXPECT_EQ(coretest::ReadBytes(found), "");
    // The reverse complement checks as clean as the entry.
    ASSERT_EQ(run(vantrel + " --convert embl " + quoted(out("rc.embl")) + " --reverse-complement "
                  + quoted(kFixtures + "/plasmid.embl")),
              0);
    // The reversed entry's CDS must still translate to its /translation.
    EXPECT_EQ(run(vantrel + " --check " + quoted(out("rc.embl")) + " >" + quoted(found)), 0)
        << coretest::ReadBytes(found);

    // Letter 100 (inside the CDS 21..320, second letter of its codon 27) changed.
    seq::EntryList entries;
    // ReadFile must read the whole fixture, or the copy below would not be the full entry.
    ASSERT_EQ(seq::ReadFile(kFixtures + "/plasmid.embl", seq::FileFormat::Embl, entries).status, seq::ReadStatus::Complete);
    std::unique_ptr<seq::SeqUnit> entry = entries.View(0).Copy();
    // Letter 100 is index 99: an A becomes C, and any other letter becomes A, so the letter always
    // changes. Within CDS 21..320, (100 - 21) = 79 = 26·3 + 1, giving codon 27 and its second
    // letter.
    entry->Sequence[99] = entry->Sequence[99] == 'A' ? 'C' : 'A';
    seq::FileTextSink sink;
    seq::WriteEmbl(*entry, sink);
    const std::string changed = folder.Write("changed.embl", sink.Buffer());
    EXPECT_EQ(run(vantrel + " --check " + quoted(changed) + " >" + quoted(found)), 1);
    const std::string report = coretest::ReadBytes(found);
    EXPECT_NE(report.find(changed + ": VTR0002: CDS 21..320: differs from /translation at amino acid 27 ("),
              std::string::npos)
        << report;
    // The changed letter also changes the letter counts, so the SQ count check reports the entry
    // too.
    EXPECT_NE(report.find(changed + ": VTR0002: SQ counts disagree with the letters"), std::string::npos) << report;

    // An unreadable file: its reason, and exit 1.
    EXPECT_EQ(run(vantrel + " --check " + quoted(out("missing.embl")) + " >/dev/null 2>" + quoted(found)), 1);
    EXPECT_NE(coretest::ReadBytes(found).find("missing.embl"), std::string::npos);
    // --check with no file, and --reverse-complement without --convert, are both refused with exit
    // 2.
    EXPECT_EQ(run(vantrel + " --check >/dev/null 2>&1"), 2);
    EXPECT_EQ(run(vantrel + " --reverse-complement " + quoted(changed) + " >/dev/null 2>&1"), 2);
}

// A GenBank file cut short inside its feature table: --check says so once,
// --convert names the entry, writes nothing and exits 1.
TEST_F(FeaturePeers, FileCutShortOnTheCommandLine)
{
    const std::string whole = coretest::ReadBytes(kFixtures + "/iupac.gb");
    // The copy ends just before the line of the misc_feature at 225, inside the feature table; the
    // name VTR0003 in the reports comes from that fixture.
    const std::string cut = folder.Write("cut.gb", whole.substr(0, whole.find("     misc_feature    225")));
    const std::string found = out("found.txt");
    const std::string errors = out("errors.txt");
    // --check reports the cut on standard output and also prints the reader's failure once on the
    // error stream; either one gives exit 1.
    EXPECT_EQ(run(vantrel + " --check " + quoted(cut) + " >" + quoted(found) + " 2>" + quoted(errors)), 1);
    EXPECT_EQ(coretest::ReadBytes(found), cut + ": VTR0003: cut short: the file ends inside this entry\n");
    EXPECT_EQ(coretest::ReadBytes(errors),
              "Cannot read file correctly: " + cut + ": cut short: the file ends inside the entry VTR0003\n");

    // --convert gives the same reader error and exit 1.
    EXPECT_EQ(run(vantrel + " --convert source " + quoted(out("out.gb")) + " " + quoted(cut) + " 2>" + quoted(errors)), 1);
    EXPECT_EQ(coretest::ReadBytes(errors),
              "Cannot read file correctly: " + cut + ": cut short: the file ends inside the entry VTR0003\n");
    // No out.gb and no other file is left behind: the folder holds only the cut input and the two
    // reports.
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"cut.gb", "errors.txt", "found.txt"}));
}

}  // namespace
