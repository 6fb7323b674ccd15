// The entry list over stores: entries read in place give what records give,
// slots move and empty as unique_ptr slots do, and a store lives exactly as
// long as one of its entries is listed.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "seq/EntryStore.h"
#include "seq/Reader.h"

namespace {

using coretest::Describe;

// The same line per entry as Describe, read through views only: no record is made.
std::string DescribeViews(const seq::EntryList& entries)
{
    std::string out;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_FALSE(entries.HasRecord(i)) << "entry " << i << " was given a record";
        const seq::EntryView e = entries.View(i);
        out += std::string(e.Name) + "|" + std::to_string(static_cast<int>(e.Type)) + "|" +
               std::to_string(static_cast<int>(e.FileFormat)) + "|";
        std::size_t n = 0;
        for (std::string_view line : e.Info)
            out += (n++ ? ";" : "") + std::string(line);
        EXPECT_EQ(n, e.Info.size());
        if (!e.Info.empty()) {
            EXPECT_EQ(e.Info.back(), e.Info[e.Info.size() - 1]);
        }
        out += "|" + std::string(e.Sequence) + "\n";
    }
    return out;
}

seq::ReadStatus ReadAsRecords(const std::string& text, seq::EntryList& out)
{
    seq::Reader reader(seq::FileFormat::Text, {}, seq::Reader::Holding::Records);
    reader.Feed(text.data(), text.size());
    return reader.Finish(out);
}

struct StoreCase {
    const char* what;
    std::string text;
};

class StoreReads : public ::testing::TestWithParam<StoreCase> {};

// Whatever an entry holds, its bytes come back from the store as a record
// of its own would hold them: lengths past one byte of length, empty lines
// and names, entries cut short, all kinds side by side.
TEST_P(StoreReads, GivesWhatRecordsGive)
{
    const StoreCase& c = GetParam();
    seq::EntryList stored, records;
    const seq::ReadStatus status = seq::ReadText(c.text, seq::FileFormat::Text, stored);
    EXPECT_EQ(ReadAsRecords(c.text, records), status) << c.what;
    const std::string expected = Describe(records);
    EXPECT_EQ(DescribeViews(stored), expected) << c.what;
    EXPECT_EQ(Describe(stored), expected) << c.what;  // now as records made from the store
    for (std::size_t i = 0; i < stored.size(); ++i)
        EXPECT_TRUE(stored.HasRecord(i));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoreReads,
    ::testing::Values(
        StoreCase{"fasta entries", ">a one\nACGT\nacgt\n>\n\n>b\nNNNN\n"},
        StoreCase{"embl with empty lines", "ID   e1\n\nXX\n\nSQ   x\nac gt 4\n//\n"},
        StoreCase{"long name and line", "ID   " + std::string(300, 'n') + "\nDE   " + std::string(20000, 'd') +
                                            "\nSQ\n" + std::string(130, 'a') + "\n//\n"},
        StoreCase{"no letters, no lines", "ID\n//\nID   b\nSQ\n//\n"},
        StoreCase{"genbank and contig", "LOCUS       g1 4 bp\nDEFINITION  d.\nORIGIN\n  1 acgt\n//\n"
                                        "LOCUS       c1\nCONTIG      join(x)\n//\n"},
        StoreCase{"cut in the letters", "ID   x\nSQ\nacgt\nac"},
        StoreCase{"cut before its sq line", ">f\nAC\nID   x\nXX\nDE   d\n"},
        StoreCase{"letters left out", ">r\nACGURYKM-.*acgu\n"}),
    [](const ::testing::TestParamInfo<StoreCase>& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

std::unique_ptr<seq::SeqUnit> Record(const std::string& name)
{
    auto e = seq::NewEntry();
    e->Name = name;
    e->Sequence = "ACGT";
    return e;
}

std::vector<std::string> Names(const seq::EntryList& list)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < list.size(); ++i)
        names.push_back(list[i] ? std::string(list.View(i).Name) : "-");
    return names;
}

// Slots of stores and slots of records mixed, moved, emptied and appended
// behave as the slots of a vector of unique_ptr do.
TEST(EntryList, SlotsMoveAndEmptyAsPointersDo)
{
    seq::EntryList list;
    ASSERT_EQ(seq::ReadText(">s0\nA\n>s1\nC\n>s2\nG\n", seq::FileFormat::Fasta, list), seq::ReadStatus::Complete);
    list.push_back(Record("r3"));
    seq::EntryList second;
    ASSERT_EQ(seq::ReadText(">t0\nT\n>t1\nTT\n", seq::FileFormat::Fasta, second), seq::ReadStatus::Complete);
    list.Append(std::move(second));
    EXPECT_TRUE(second.empty());
    EXPECT_EQ(Names(list), (std::vector<std::string>{"s0", "s1", "s2", "r3", "t0", "t1"}));
    EXPECT_EQ(list.View(5).Sequence, "TT");

    list[0] = std::move(list[4]);  // frees s0, empties slot 4
    EXPECT_EQ(Names(list), (std::vector<std::string>{"t0", "s1", "s2", "r3", "-", "t1"}));
    list[1] = std::move(list[1]);  // onto itself: nothing changes
    EXPECT_EQ(list.View(1).Name, "s1");
    list.Erase(4);
    list.erase(list.begin());
    EXPECT_EQ(Names(list), (std::vector<std::string>{"s1", "s2", "r3", "t1"}));

    // A record asked for is the entry from then on; its neighbours stay in place.
    list[1]->Sequence = "GGGG";
    EXPECT_TRUE(list.HasRecord(1));
    EXPECT_FALSE(list.HasRecord(0));
    EXPECT_EQ(list.View(1).Sequence, "GGGG");
    EXPECT_EQ(list.View(0).Sequence, "C");

    std::unique_ptr<seq::SeqUnit> taken = list[3].release();
    EXPECT_EQ(taken->Name, "t1");
    EXPECT_FALSE(list[3]);
    list.pop_back();
    list.resize(2);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"s1", "s2"}));
    list.push_back(std::move(list[0]));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"-", "s2", "s1"}));
}

// A store goes with the last of its entries, however they leave: freed,
// given a record, or released.
TEST(EntryList, StoreLivesWhileOneOfItsEntriesIsListed)
{
    auto store = std::make_shared<seq::EntryStore>(seq::FileFormat::Fasta, "SQ");
    for (const char* name : {"a", "b", "c"}) {
        store->Begin(seq::Kind::Fasta, name, true);
        char* room = store->LetterRoom(2);
        room[0] = 'A';
        room[1] = 'C';
        store->Added(2);
        store->End();
    }
    std::weak_ptr<seq::EntryStore> watch = store;
    seq::EntryList list;
    list.Adopt(std::move(store));
    ASSERT_EQ(Names(list), (std::vector<std::string>{"a", "b", "c"}));

    list[0].reset();
    EXPECT_EQ(list[1]->Name, "b");  // now a record of its own
    EXPECT_FALSE(watch.expired());
    std::unique_ptr<seq::SeqUnit> c = list[2].release();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(c->Name, "c");
    EXPECT_EQ(c->Sequence, "AC");
    EXPECT_EQ(list.View(1).Info.size(), 1u);
    EXPECT_EQ(list.View(1).Info.front(), "SQ");
}

}  // namespace
