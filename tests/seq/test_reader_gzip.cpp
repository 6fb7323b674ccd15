// Compressed files given to the reader: a file is gzip by its first two bytes,
// not by its name; a cut or damaged one fails with the reason and appends
// nothing; the format code comes from the name without a final ".gz".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "GzipFixtures.h"
#include "seq/FileName.h"
#include "io/InputFile.h"
#include "seq/ReadBatches.h"
#include "seq/Reader.h"

namespace {

namespace fs = std::filesystem;

// One EMBL entry, whose letter line is indented and ends with a count, then two FASTA entries.
const std::string kText = "ID   e1\nXX\nSQ   Sequence 8 BP;\n     acgtacgt  8\n//\n>f1 first\nACGTN\nggcc\n>f2\nTT\n";
// What Names gives for kText: the letters upper-cased, the EMBL count and blanks gone, and "ACGTN"
// and "ggcc" joined.
const std::string kNames = "e1:ACGTACGT f1 first:ACGTNGGCC f2:TT";

// Starts at `from`, so the entry listed before the read stays out of the result.
std::string Names(const seq::EntryList& entries, std::size_t from)
{
    std::string out;
    for (std::size_t i = from; i < entries.size(); ++i)
        out += (out.empty() ? "" : " ") + std::string(entries.View(i).Name) + ":" + std::string(entries.View(i).Sequence);
    return out;
}

struct GzCase {
    const char* label;
    const char* name;
    std::string bytes;
    seq::ReadStatus status;
    std::string entries;  // name:letters ..., when read
    const char* reason = "";
    // Compared with the int value of each entry's FileFormat. The cases below use 1 for ".embl", 2
    // for ".fasta", 3 for ".seq" and 4 for any other name, once ".gz" is taken off.
    int format = 0;  // the code each entry gets; 0: not checked
};

class GzFiles : public ::testing::TestWithParam<GzCase> {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X's in place, so it needs the string's own writable buffer.
        std::string base = (fs::temp_directory_path() / "vantrel-gz-XXXXXX").string();
        ASSERT_NE(::mkdtemp(base.data()), nullptr);
        dir_ = base;
    }
    void TearDown() override
    {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing in TearDown.
        fs::remove_all(dir_, ec);
    }
    std::string dir_;
};

TEST_P(GzFiles, ReadsWhatItHoldsOrFailsWithTheReason)
{
    const GzCase& c = GetParam();
    const std::string path = dir_ + "/" + c.name;
    // Binary mode writes the bytes with no newline translation.
    std::ofstream(path, std::ios::binary) << c.bytes;

    // Each case is read twice, by ReadFile and by ReadBatches through an InputFile.
    for (const bool streaming : {false, true}) {
        seq::EntryList entries;
        entries.Add(seq::NewEntry());  // listed before: stays first
        const seq::FileFormat code = seq::FormatCodeForPath(path);
        seq::ReadResult read;
        if (streaming) {
            seq::EntryList taken;
            io::InputFile file;
            ASSERT_TRUE(file.Open(path));
            read = seq::ReadBatches(file, code, {}, [&](seq::EntryList& batch) { taken.Append(std::move(batch)); });
            // The batches are kept apart and appended only when the read did not fail, so after a
            // failure both ways leave just the pre-listed entry.
            if (read.status != seq::ReadStatus::Failed)
                entries.Append(std::move(taken));
        } else {
            read = seq::ReadFile(path, code, entries);
        }
        const seq::ReadStatus status = read.status;
        const std::string& reason = read.reason;
        EXPECT_EQ(status, c.status) << (streaming ? "streaming" : "whole");
        if (c.status == seq::ReadStatus::Failed) {
            // The reason must match word for word, so a change to the reader's messages must
            // change kCut and kZero too.
            EXPECT_EQ(reason, c.reason);
            EXPECT_EQ(entries.size(), 1u);
            continue;
        }
        EXPECT_EQ(Names(entries, 1), c.entries) << (streaming ? "streaming" : "whole");
        if (c.format != 0) {
            for (std::size_t i = 1; i < entries.size(); ++i)
                EXPECT_EQ(static_cast<int>(entries.View(i).FileFormat), c.format) << c.name;
        }
    }
}

// Compresses each piece as a gzip member of its own and joins them. Cuts {1, 20, 41, 60} give five
// members: [0,1), [1,20), [20,41), [41,60) and [60,end).
std::string Members(const std::string& text, std::vector<std::size_t> cuts)
{
    std::string out;
    std::size_t at = 0;
    cuts.push_back(text.size());
    for (std::size_t cut : cuts) {
        out += gzfix::Member(text.substr(at, cut - at));
        at = cut;
    }
    return out;
}

std::string Flip(std::string bytes, std::size_t at)
{
    // XOR with 0x40 flips one bit; at size-5 that is the last byte of the gzip trailer's CRC-32.
    bytes[at] = static_cast<char>(bytes[at] ^ 0x40);
    return bytes;
}

const char* const kCut = "not a complete gzip file";
const char* const kZero = "holds a zero byte, so it is no text file";

// The content decides gzip and the name decides the code: gzip named ".fasta" and plain text named
// ".gz" both read. Yet an empty ".gz" file completes with no entries, while the bare two-byte
// signature fails. Newlines after a member fail rather than being ignored.
INSTANTIATE_TEST_SUITE_P(
    Files, GzFiles,
    ::testing::Values(
        GzCase{"one_member", "a.fasta.gz", gzfix::Member(kText), seq::ReadStatus::Complete, kNames, "", 2},
        // Members cut inside the identifier line, the "SQ" line, a sequence
        // line and a FASTA name.
        GzCase{"several_members", "a.embl.gz", Members(kText, {1, 20, 41, 60}), seq::ReadStatus::Complete, kNames,
               "", 1},
        GzCase{"block_members", "a.seq.gz", gzfix::BlockFile(kText, 10), seq::ReadStatus::Complete, kNames, "", 3},
        GzCase{"gzip_whatever_the_name", "a.fasta", gzfix::Member(kText), seq::ReadStatus::Complete, kNames, "", 2},
        GzCase{"plain_named_gz", "a.fasta.gz", kText, seq::ReadStatus::Complete, kNames, "", 2},
        GzCase{"other_name_gz", "a.gz", gzfix::Member(kText), seq::ReadStatus::Complete, kNames, "", 4},
        GzCase{"empty_named_gz", "empty.fasta.gz", "", seq::ReadStatus::Complete, ""},
        GzCase{"empty_member", "e.gz", gzfix::Member(""), seq::ReadStatus::Complete, ""},
        GzCase{"unfinished_entry_inside", "u.embl.gz", gzfix::Member("ID   open\nXX\n"), seq::ReadStatus::Unfinished,
               "open:"},
        GzCase{"cut", "cut.fasta.gz", gzfix::Member(kText).substr(0, 30), seq::ReadStatus::Failed, "", kCut},
        GzCase{"cut_in_the_second_member", "cut2.gz",
               Members(kText, {40}).substr(0, gzfix::Member(kText.substr(0, 40)).size() + 12),
               seq::ReadStatus::Failed, "", kCut},
        GzCase{"damaged_check", "bad.gz", Flip(gzfix::Member(kText), gzfix::Member(kText).size() - 5),
               seq::ReadStatus::Failed, "", kCut},
        GzCase{"damaged_data", "bad2.gz", Flip(gzfix::Member(kText), 14), seq::ReadStatus::Failed, "", kCut},
        GzCase{"junk_after_the_member", "junk.gz", gzfix::Member(kText) + "\n\n", seq::ReadStatus::Failed, "", kCut},
        GzCase{"signature_only", "sig.gz", "\x1f\x8b", seq::ReadStatus::Failed, "", kCut},
        GzCase{"zero_byte_inside", "zero.gz", gzfix::Member(std::string(">z\nAC\0GT\n", 9)), seq::ReadStatus::Failed,
               "", kZero},
        GzCase{"zero_byte_plain", "zero.fasta", std::string(">z\nAC\0GT\n", 9), seq::ReadStatus::Failed, "", kZero}),
    [](const ::testing::TestParamInfo<GzCase>& info) { return std::string(info.param.label); });

// A big entry across many blocks of text reads the same from a compressed
// file as from the plain one, and its letters get no room to spare beyond
// what the reader allows a big entry.
TEST(GzBig, SameAsPlain)
{
    std::string text = ">big\n";
    std::uint32_t x = 3;
    // 6 MiB of bytes, with a newline at each i where i % 71 == 70, give 88612 lines and 6202844
    // letters.
    for (std::size_t i = 0; i < (std::size_t(6) << 20); ++i) {
        x = x * 1103515245u + 12345u;
        text.push_back(i % 71 == 70 ? '\n' : "acgtn"[(x >> 16) % 5]);
    }
    text += "\n>small\nAC\n";
    std::string base = (fs::temp_directory_path() / "vantrel-gzbig-XXXXXX").string();
    ASSERT_NE(::mkdtemp(base.data()), nullptr);
    const std::string plain = base + "/big.fasta";
    const std::string packed = base + "/big.fasta.gz";
    std::ofstream(plain, std::ios::binary) << text;
    // The compressed copy holds the same text.
    std::ofstream(packed, std::ios::binary) << gzfix::Member(text, 1);

    seq::EntryList a;
    seq::EntryList b;
    ASSERT_EQ(seq::ReadFile(plain, seq::FileFormat::Fasta, a).status, seq::ReadStatus::Complete);
    // The code comes from "big.fasta", the name without ".gz", matching the Fasta code used for
    // the plain file.
    ASSERT_EQ(seq::ReadFile(packed, seq::FormatCodeForPath(packed), b).status, seq::ReadStatus::Complete);
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b.View(0).Name, "big");
    // EXPECT_TRUE rather than EXPECT_EQ, so a mismatch does not print millions of letters.
    EXPECT_TRUE(b.View(0).Sequence == a.View(0).Sequence);
    EXPECT_EQ(b.View(1).Sequence, "AC");
    // Edit gives a reference to the stored letters, so their capacity can be read.
    const std::string& letters = b.Edit(0).Sequence;
    // For 6202844 letters the limit is 6202844 + 775355 + 8388608 = 15366807 bytes.
    EXPECT_LE(letters.capacity(), letters.size() + letters.size() / 8 + (std::size_t(8) << 20));
    fs::remove_all(base);
}

}  // namespace
