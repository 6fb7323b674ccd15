// Converting files without a window: every layout to a file and to standard
// output, inputs in order, the format code taken from each input's name, and
// the failures that must leave the old output alone.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "CoreTestSupport.h"
#include "seq/Convert.h"

namespace {

using seq::SaveChoice;

// An EMBL-style file, two FASTA entries, an EMBL-style entry in a .seq file
// and a FASTA entry in a file whose extension gives no code of its own.
const char kEmblFile[] = "ID  a1\nXX\nDE   d\xe9\nSQ   Sequence 12 BP;\n     acgtacgtac gt        12\n//\n";
const char kFastaFile[] = ">f1 x\nACGTN\n>f2\r\nGG";
const char kSeqFile[] = "ID  s1\nSQ\nAC\n//\n";
const char kOtherFile[] = ">t1\nT\n";

const char kA1Embl[] = "ID  a1\r\nXX\r\nDE   d\xe9\r\nSQ   Sequence 12 BP;\r\n      ACGTACGTAC GT      12\r\n//\r\n";
const char kFastaFasta[] = ">f1 x\r\nACGTN\r\n>f2\r\nGG\r\n";

class ConvertTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return folder_.Path(name); }
    std::string Write(const std::string& name, const std::string& bytes) const { return folder_.Write(name, bytes); }
    static std::string Read(const std::string& path) { return coretest::ReadBytes(path); }
    // The names in the test's folder: a temporary file left behind shows here.
    std::set<std::string> Names() const { return folder_.Names(); }
    std::vector<std::string> FourInputs() const
    {
        return {Write("a.embl", kEmblFile), Write("b.fasta", std::string(kFastaFile)), Write("c.seq", kSeqFile),
                Write("d.dat", kOtherFile)};
    }
    bool Run(SaveChoice choice, const std::string& output, const std::vector<std::string>& inputs)
    {
        messages.clear();
        return seq::Convert(choice, output, inputs, [this](const std::string& m) { messages.push_back(m); });
    }
    // Runs the conversion with standard output going to the file `capture`.
    bool RunToStandardOutput(SaveChoice choice, const std::vector<std::string>& inputs, const std::string& capture)
    {
        std::fflush(stdout);
        const int saved = ::dup(STDOUT_FILENO);
        const int fd = ::open(capture.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        EXPECT_GE(saved, 0);
        EXPECT_GE(fd, 0);
        ::dup2(fd, STDOUT_FILENO);
        ::close(fd);
        const bool done = Run(choice, std::string(seq::kStandardOutput), inputs);
        ::dup2(saved, STDOUT_FILENO);
        ::close(saved);
        return done;
    }

    coretest::TempFolder folder_;
    std::vector<std::string> messages;
};

struct LayoutCase {
    const char* name;
    SaveChoice choice;
    std::string expected;
};

class ConvertLayouts : public ConvertTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(ConvertLayouts, FileAndStandardOutputGetTheSameBytes)
{
    const LayoutCase& c = GetParam();
    const std::vector<std::string> inputs = FourInputs();

    Write("out", "an older and longer file than what replaces it");
    EXPECT_TRUE(Run(c.choice, Path("out"), inputs));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Read(Path("out")), c.expected);

    EXPECT_TRUE(RunToStandardOutput(c.choice, inputs, Path("captured")));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Read(Path("captured")), c.expected);
    // No extension is added and no temporary file stays.
    EXPECT_EQ(Names(), (std::set<std::string>{"a.embl", "b.fasta", "c.seq", "d.dat", "out", "captured"}));
}

INSTANTIATE_TEST_SUITE_P(
    Choices, ConvertLayouts,
    ::testing::Values(
        LayoutCase{"embl", SaveChoice::Embl,
                   std::string(kA1Embl) + "ID  f1 x\r\nXX\r\nSQ\r\n      ACGTN      5\r\n//\r\n"
                                          "ID  f2\r\nXX\r\nSQ\r\n      GG      2\r\n//\r\n"
                                          "ID  s1\r\nXX\r\nSQ\r\n      AC      2\r\n//\r\n"
                                          "ID  t1\r\nXX\r\nSQ\r\n      T      1\r\n//\r\n"},
        LayoutCase{"seq", SaveChoice::Seq,
                   "ID  a1\r\nSQ   Sequence 12 BP;\r\nACGTACGTACGT\r\n//\r\n"
                   "ID  f1 x\r\nSQ\r\nACGTN\r\n//\r\nID  f2\r\nSQ\r\nGG\r\n//\r\n"
                   "ID  s1\r\nSQ\r\nAC\r\n//\r\nID  t1\r\nSQ\r\nT\r\n//\r\n"},
        LayoutCase{"fasta", SaveChoice::Fasta,
                   ">a1\r\nACGTACGTACGT\r\n" + std::string(kFastaFasta) + ">s1\r\nAC\r\n>t1\r\nT\r\n"},
        // Each entry in the layout its file's name gives; the last by its kind.
        LayoutCase{"source", SaveChoice::Source,
                   std::string(kA1Embl) + kFastaFasta + "ID  s1\r\nSQ\r\nAC\r\n//\r\n>t1\r\nT\r\n"}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// Enough entries, over several inputs, to go through many reading blocks,
// many batches between the threads and many flushes of the output.
TEST_F(ConvertTest, ManyEntriesKeepTheirOrderAcrossInputs)
{
    std::vector<std::string> inputs;
    std::string expected;
    int n = 0;
    for (int file = 0; file < 3; ++file) {
        std::string text;
        for (int i = 0; i < 12000; ++i, ++n) {
            const std::string name = "e" + std::to_string(n);
            const std::string letters(static_cast<std::size_t>(40 + n % 150), "ACGTN"[n % 5]);
            text += ">" + name + "\n" + letters + "\n";
            expected += ">" + name + "\r\n" + letters.substr(0, 100) + "\r\n";
            if (letters.size() > 100)
                expected += letters.substr(100) + "\r\n";
        }
        inputs.push_back(Write("in" + std::to_string(file) + ".fasta", text));
    }
    ASSERT_TRUE(Run(SaveChoice::Fasta, Path("out.fasta"), inputs));
    EXPECT_TRUE(messages.empty());
    const std::string got = Read(Path("out.fasta"));
    ASSERT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected);
}

struct FailureCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // name, bytes ("" names a folder)
    std::vector<std::string> inputs;
    std::string output;   // in the test's folder unless it starts with "/"
    std::string message;  // "@" stands for the test's folder
};

class ConvertFailures : public ConvertTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ConvertFailures, OneMessageAndTheOldOutputStays)
{
    const FailureCase& c = GetParam();
    for (const auto& [name, bytes] : c.files) {
        if (bytes.empty())
            std::filesystem::create_directory(Path(name));
        else
            Write(name, bytes);
    }
    Write("out", "the old output");
    const std::set<std::string> before = Names();
    std::vector<std::string> inputs;
    for (const std::string& in : c.inputs)
        inputs.push_back(Path(in));
    const std::string output = c.output[0] == '/' ? c.output : Path(c.output);

    EXPECT_FALSE(Run(SaveChoice::Embl, output, inputs));
    std::string message = c.message;
    for (std::size_t at; (at = message.find('@')) != std::string::npos;)
        message.replace(at, 1, folder_.path());
    EXPECT_EQ(messages, std::vector<std::string>{message});
    EXPECT_EQ(Read(Path("out")), "the old output");
    EXPECT_EQ(Names(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConvertFailures,
    ::testing::Values(
        FailureCase{"missing", {{"a.embl", kEmblFile}}, {"a.embl", "missing.embl"}, "out",
                    "Cannot read file correctly: @/missing.embl: No such file or directory"},
        FailureCase{"zero_byte", {{"a.embl", kEmblFile}, {"z.fasta", std::string(">z\nAC\0GT\n", 9)}},
                    {"a.embl", "z.fasta"}, "out", "Cannot read file correctly: @/z.fasta: holds a zero byte, so it is no text file"},
        FailureCase{"cut_short", {{"cut.embl", "ID  cut\nXX\nSQ\n     ACGT\n"}, {"a.embl", kEmblFile}},
                    {"cut.embl", "a.embl"}, "out", "Cannot read file correctly: @/cut.embl: cut short: the file ends inside the entry cut"},
        FailureCase{"a_folder", {{"folder.embl", ""}}, {"folder.embl"}, "out",
                    "Cannot read file correctly: @/folder.embl: Is a directory"},
        // Only the first input that fails is reported.
        FailureCase{"two_missing", {}, {"one.embl", "two.embl"}, "out", "Cannot read file correctly: @/one.embl: No such file or directory"},
        FailureCase{"no_such_folder", {{"a.embl", kEmblFile}}, {"a.embl"}, "no/such/out",
                    "Cannot save data to the file: @/no/such/out: No such file or directory"},
        // A target that cannot be opened is reported after the inputs.
        FailureCase{"bad_input_before_bad_target", {}, {"missing.embl"}, "no/such/out",
                    "Cannot read file correctly: @/missing.embl: No such file or directory"},
        // A device takes the bytes at once; its failure is a failed save.
        FailureCase{"device_full", {{"a.embl", kEmblFile}}, {"a.embl"}, "/dev/full",
                    "Cannot save data to the file: /dev/full: No space left on device"},
        FailureCase{"bad_input_to_a_device", {{"a.embl", kEmblFile}}, {"a.embl", "missing.seq"}, "/dev/full",
                    "Cannot read file correctly: @/missing.seq: No such file or directory"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// Standard output gets nothing when an input fails: every input is read
// before anything goes out.
TEST_F(ConvertTest, StandardOutputGetsNothingWhenAnInputFails)
{
    const std::vector<std::string> inputs = {Write("a.embl", kEmblFile), Path("missing.fasta")};
    EXPECT_FALSE(RunToStandardOutput(SaveChoice::Fasta, inputs, Path("captured")));
    EXPECT_EQ(messages, std::vector<std::string>{"Cannot read file correctly: " + Path("missing.fasta") + ": No such file or directory"});
    EXPECT_EQ(Read(Path("captured")), "");
}

// A write that fails half-way through a file target (here at the file size
// limit) leaves the old file and no temporary file behind.
TEST_F(ConvertTest, FailedWriteKeepsTheOldOutput)
{
    std::string big = ">big\n";
    for (int i = 0; i < 50000; ++i)  // past the writer's first flush
        big += std::string(100, 'C') + "\n";
    const std::vector<std::string> inputs = {Write("big.fasta", big)};
    Write("out", "the old output");
    const std::set<std::string> before = Names();

    coretest::FileSizeLimit limit(64 * 1024);
    ASSERT_TRUE(limit.Set());
    const bool done = Run(SaveChoice::Embl, Path("out"), inputs);
    limit.Lift();

    EXPECT_FALSE(done);
    EXPECT_EQ(messages, std::vector<std::string>{"Cannot save data to the file: " + Path("out") + ": " +
                                                 std::strerror(EFBIG)});
    EXPECT_EQ(Read(Path("out")), "the old output");
    EXPECT_EQ(Names(), before);
}

// A text of many batches, CR LF and LF lines, EMBL-style and GenBank
// entries in turn with one larger than a batch among them (read on the
// reading thread from there on), then FASTA entries (which run to the next
// ">" line): the file written batch by batch holds the bytes that standard
// output gets, where every input is read whole first.
TEST_F(ConvertTest, BatchesGiveWhatReadingWholeGives)
{
    std::string text;
    for (int i = 0; i < 12000; ++i) {
        const std::string n = std::to_string(i);
        if (i >= 8000)
            text += ">f" + n + " x\nACGTNACGTNACGTNACGTNACGTNACGTNAC-GTNACGTNACGTN\nGG\n";
        else if (i % 2 == 0)
            text += "ID   e" + n + "\r\nXX\r\nSQ   s\r\nacgt acgu 8\r\n//\r\n";
        else
            text += "LOCUS       g" + n + " 4 bp\nORIGIN\n        1 acgt\n//\n";
        if (i == 3000) {
            text += "ID   huge\nSQ\n";
            for (int line = 0; line < 160000; ++line)
                text += std::string(60, 'a') + "\n";
            text += "//\n";
        }
    }
    for (const SaveChoice choice : {SaveChoice::Embl, SaveChoice::Fasta, SaveChoice::Source, SaveChoice::GenBank}) {
        const std::vector<std::string> inputs = {Write("mix.txt", text), Write("b.fasta", kFastaFasta)};
        ASSERT_TRUE(Run(choice, Path("out"), inputs));
        const std::vector<std::string> fileMessages = messages;
        ASSERT_TRUE(RunToStandardOutput(choice, inputs, Path("captured")));
        EXPECT_EQ(fileMessages, messages);
        EXPECT_EQ(messages.size(), 1u);  // the U and - of mix.txt
        EXPECT_TRUE(Read(Path("out")) == Read(Path("captured"))) << static_cast<int>(choice);
    }
}

// A conversion onto an existing file that fails after many batches have
// gone out (a zero byte late in the input, or an input after it that cannot
// be read) leaves the old file as it was and nothing beside it.
TEST_F(ConvertTest, OldOutputSurvivesAFailureMidway)
{
    std::string many;
    for (int i = 0; i < 60000; ++i)
        many += ">f" + std::to_string(i) + "\n" + std::string(60, 'C') + "\n";
    const std::string late = many + std::string(">z\nAC\0GT\n", 9);
    const struct {
        const char* what;
        std::vector<std::string> inputs;
        std::string message;
    } cases[] = {
        {"zero byte late", {Write("late.fasta", late)},
         "Cannot read file correctly: " + Path("late.fasta") + ": holds a zero byte, so it is no text file"},
        {"second input missing", {Write("many.fasta", many), Path("missing.fasta")},
         "Cannot read file correctly: " + Path("missing.fasta") + ": No such file or directory"},
    };
    for (const auto& c : cases) {
        Write("out.fasta", "the old output");
        const std::set<std::string> before = Names();
        EXPECT_FALSE(Run(SaveChoice::Fasta, Path("out.fasta"), c.inputs)) << c.what;
        EXPECT_EQ(messages, std::vector<std::string>{c.message}) << c.what;
        EXPECT_EQ(Read(Path("out.fasta")), "the old output") << c.what;
        EXPECT_EQ(Names(), before) << c.what;
    }
}

// A GenBank file named as release files are (gbvrt.seq) is written back as
// GenBank under "each in the layout it came from", as the same file named .gb.
TEST_F(ConvertTest, GenBankNamedSeqStaysGenBank)
{
    const std::string record = "LOCUS       AB000001                  12 bp    DNA     linear   SYN 01-JAN-2024\n"
                               "DEFINITION  a record.\nFEATURES             Location/Qualifiers\n"
                               "     gene            2..10\n                     /gene=\"x\"\nORIGIN\n"
                               "        1 acgtacgtac gt\n//\n";
    ASSERT_TRUE(Run(SaveChoice::Source, Path("from-gb.txt"), {Write("a.gb", record)}));
    ASSERT_TRUE(Run(SaveChoice::Source, Path("from-seq.txt"), {Write("gbvrt.seq", record)}));
    const std::string written = Read(Path("from-seq.txt"));
    EXPECT_EQ(written, Read(Path("from-gb.txt")));
    EXPECT_EQ(written.rfind("LOCUS       AB000001", 0), 0u) << written;
    EXPECT_NE(written.find("     gene            2..10\r\n"), std::string::npos) << written;
}

}  // namespace
