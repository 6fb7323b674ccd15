// Reading with entries handed over as they are finished gives the same
// entries as reading whole, and hands them over before the end of the file.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "CoreTestSupport.h"
#include "GzipFixtures.h"
#include "io/InputFile.h"
#include "seq/ReadBatches.h"
#include "seq/Reader.h"

namespace {

using coretest::Describe;

// Reads the file at `path`, handing its entries over batch by batch to `take`
// (on the caller's thread, in file order).
seq::ReadStatus ReadHandingOver(const std::string& path, seq::FileFormat code,
                                std::function<void(seq::EntryList&)> take, seq::Progress progress = {})
{
    seq::ReadOptions options;
    options.progress = std::move(progress);
    io::InputFile file;
    EXPECT_TRUE(file.Open(path));
    return seq::ReadBatches(file, code, options, take).status;
}

struct Case {
    const char* what;
    std::string text;
    seq::ReadStatus status;
};

class Streaming : public ::testing::TestWithParam<Case> {};

TEST_P(Streaming, GivesWhatReadingWholeGives)
{
    const Case& c = GetParam();
    coretest::TempFolder folder;
    const std::string path = folder.Write("case.txt", c.text);
    seq::EntryList whole;
    ASSERT_EQ(seq::ReadFile(path, seq::FileFormat::Fasta, whole).status, c.status);

    seq::EntryList streamed;
    int batches = 0;
    const seq::ReadStatus status = ReadHandingOver(path, seq::FileFormat::Fasta, [&](seq::EntryList& batch) {
        ++batches;
        streamed.Append(std::move(batch));
    });
    EXPECT_EQ(status, c.status);
    if (c.status != seq::ReadStatus::Failed) {
        EXPECT_EQ(Describe(streamed), Describe(whole));
    }
}

std::string ManyEntries()
{
    // Over two read blocks of mixed entries, a FASTA entry last.
    std::string text;
    for (int i = 0; i < 30000; ++i) {
        if (i % 3 == 0)
            text += "ID   e" + std::to_string(i) + "\nXX\nSQ   s\nacgt acgt 8\n//\n";
        else
            text += ">f" + std::to_string(i) + " x\r\nACGTNACGTNACGTNACGTNACGTNACGTNACGTNACGTNACGTN\r\nGG\r\n";
    }
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Streaming,
    ::testing::Values(Case{"empty", "", seq::ReadStatus::Complete},
                      Case{"one FASTA entry", ">a\nAC\nGT", seq::ReadStatus::Complete},
                      Case{"EMBL then FASTA", "ID   x\nSQ\nac\n//\n>y\nGG\n", seq::ReadStatus::Complete},
                      Case{"cut short", ">a\nAC\nID   x\nXX\n", seq::ReadStatus::Complete},
                      Case{"EMBL cut short", ">a\nAC\n>b\nT\nID   x\n", seq::ReadStatus::Complete},
                      Case{"unfinished EMBL", "ID   x\nXX\nSQ\nacgt\n", seq::ReadStatus::Unfinished},
                      Case{"zero byte", std::string(">a\nA\0C\n", 7), seq::ReadStatus::Failed},
                      Case{"many entries", ManyEntries(), seq::ReadStatus::Complete}),
    [](const ::testing::TestParamInfo<Case>& info) {
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST(Streaming, HandsEntriesOverBeforeTheEnd)
{
    coretest::TempFolder folder;
    const std::string path = folder.Write("many.txt", ManyEntries());
    seq::EntryList whole;
    ASSERT_EQ(seq::ReadFile(path, seq::FileFormat::Embl, whole).status, seq::ReadStatus::Complete);
    int batches = 0;
    std::size_t entries = 0;
    ASSERT_EQ(ReadHandingOver(path, seq::FileFormat::Embl,
                                     [&](seq::EntryList& batch) {
                                         ++batches;
                                         entries += batch.size();
                                     }),
              seq::ReadStatus::Complete);
    EXPECT_EQ(entries, whole.size());
    EXPECT_GT(batches, 1);
}

// The progress hook hears of the bytes read of the file's size, from 0 up to
// the whole; stopping it at any call appends nothing, also to a list that
// already holds entries, for a read whole and one handing entries over.
TEST(Progress, CountsTheFileAndAStopAppendsNothing)
{
    const std::string text = ManyEntries();
    coretest::TempFolder folder;
    const std::string path = folder.Write("many.embl", text);
    const std::uint64_t size = text.size();
    for (int stopAt : {0, 1, 2, -1}) {
        for (bool streaming : {false, true}) {
            std::vector<std::pair<std::uint64_t, std::uint64_t>> calls;
            const seq::Progress progress = [&](std::uint64_t done, std::uint64_t total) {
                calls.emplace_back(done, total);
                return static_cast<int>(calls.size()) - 1 != stopAt;
            };
            seq::EntryList out;
            out.Add(seq::NewEntry());
            std::size_t handed = 0;
            const seq::ReadStatus status =
                streaming ? ReadHandingOver(
                                path, seq::FileFormat::Embl, [&](seq::EntryList& batch) { handed += batch.size(); },
                                progress)
                          : seq::ReadFile(path, seq::FileFormat::Embl, out, {{}, progress}).status;
            SCOPED_TRACE("stop at call " + std::to_string(stopAt) + (streaming ? ", streaming" : ""));
            ASSERT_FALSE(calls.empty());
            EXPECT_EQ(calls.front(), std::make_pair(std::uint64_t(0), size));
            for (std::size_t i = 1; i < calls.size(); ++i) {
                EXPECT_GT(calls[i].first, calls[i - 1].first);
                EXPECT_EQ(calls[i].second, size);
            }
            if (stopAt < 0) {
                EXPECT_EQ(status, seq::ReadStatus::Complete);
                EXPECT_EQ(calls.back().first, size);
                EXPECT_GT(calls.size(), 2u);
                EXPECT_GT(streaming ? handed : out.size() - 1, 0u);
            } else {
                EXPECT_EQ(status, seq::ReadStatus::Cancelled);
                EXPECT_EQ(calls.size(), static_cast<std::size_t>(stopAt) + 1);
                EXPECT_EQ(out.size(), 1u);
            }
        }
    }
}

// A compressed file of many blocks read in batches: the text inflated from
// a block must not land where compressed bytes still wait to be inflated.
TEST(Streaming, CompressedFileOfManyBlocksGivesWhatReadingWholeGives)
{
    // Lines drawn from a few, so that a block inflates to much more text
    // than a block.
    std::mt19937 random(7);
    std::vector<std::string> lines(8);
    for (std::string& line : lines) {
        for (int i = 0; i < 60; ++i)
            line += "ACGT"[random() % 4];
        line += '\n';
    }
    std::string text;
    while (text.size() < (std::size_t(24) << 20)) {
        text += ">e" + std::to_string(text.size()) + "\n";
        for (int line = 0; line < 20; ++line)
            text += lines[random() % lines.size()];
    }
    coretest::TempFolder folder;
    const std::string path = folder.Write("many.fasta.gz", gzfix::Member(text));
    seq::EntryList whole;
    ASSERT_EQ(seq::ReadText(text, seq::FileFormat::Fasta, whole).status, seq::ReadStatus::Complete);
    seq::EntryList streamed;
    ASSERT_EQ(ReadHandingOver(path, seq::FileFormat::Fasta,
                              [&](seq::EntryList& batch) { streamed.Append(std::move(batch)); }),
              seq::ReadStatus::Complete);
    EXPECT_EQ(streamed.size(), whole.size());
    EXPECT_EQ(Describe(streamed), Describe(whole));
}

// Records handed back are filled again: nothing a record held before (more
// annotation lines, a longer name or sequence) shows in the entry read into it.
TEST(Streaming, ReusedRecordsReadAsFreshOnes)
{
    std::string used;
    for (int i = 0; i < 4; ++i)
        used += "ID   a rather long name of an old entry " + std::to_string(i) +
                "\nXX\nDE   one line\nDE   two lines\nFT   three lines\nSQ   s\n" + std::string(300, 'g') + "\n//\n";
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"FASTA entries", ">a\nAC\n>\n>third one\nTT\n"},
        {"EMBL with fewer lines", "ID   x\nSQ\nac\n//\nID   y\nXX\nSQ\n//\n"},
        {"EMBL cut before its SQ line", "ID   x\nXX\nDE   d\n"},
        {"EMBL cut in its letters", "ID   x\nXX\nSQ\nacgt\n"},
    };
    for (const auto& c : cases) {
        seq::EntryList fresh;
        const seq::ReadStatus status = seq::ReadText(c.text, seq::FileFormat::Embl, fresh).status;
        seq::EntryList old;
        ASSERT_EQ(seq::ReadText(used, seq::FileFormat::Embl, old).status, seq::ReadStatus::Complete);
        seq::Reader reader(seq::FileFormat::Embl);
        reader.Reuse(old);
        EXPECT_TRUE(old.empty());
        reader.Feed(c.text.data(), c.text.size());
        seq::EntryList again;
        EXPECT_EQ(reader.Finish(again), status) << c.what;
        EXPECT_EQ(Describe(again), Describe(fresh)) << c.what;
    }
}

// A caller that leaves the records in the batch gets them filled again for
// later batches; each batch still holds exactly the entries read.
TEST(Streaming, RecordsLeftInTheBatchAreReused)
{
    coretest::TempFolder folder;
    const std::string path = folder.Write("many.txt", ManyEntries());
    seq::EntryList whole;
    ASSERT_EQ(seq::ReadFile(path, seq::FileFormat::Embl, whole).status, seq::ReadStatus::Complete);
    std::string streamed;
    int batches = 0;
    ASSERT_EQ(ReadHandingOver(path, seq::FileFormat::Embl,
                                     [&](seq::EntryList& batch) {
                                         ++batches;
                                         streamed += Describe(batch);
                                     }),
              seq::ReadStatus::Complete);
    EXPECT_GT(batches, 1);
    EXPECT_EQ(streamed, Describe(whole));
}

}  // namespace
