// The entry list over stores: entries read in place give what records give,
// marks stay beside their entries through every list operation, and a store
// lives exactly as long as an entry that came from it is listed.
#include <gtest/gtest.h>

#include <algorithm>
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
        out += std::string(e.Name) + "|" + coretest::KindName(e.Type) + "|" + coretest::FormatName(e.FileFormat) + "|";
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

// Reads `text` in blocks of `block` bytes, taking the finished entries
// after each block as a streaming caller does; the entry being read moves
// to a fresh store each time.
seq::ReadStatus ReadInBatches(const std::string& text, std::size_t block, seq::EntryList& out, int& batches)
{
    seq::Reader reader(seq::FileFormat::Text, {}, seq::Reader::Holding::Batches);
    for (std::size_t at = 0; at < text.size(); at += block) {
        reader.Feed(text.data() + at, std::min(block, text.size() - at));
        seq::EntryList batch;
        reader.TakeFinished(batch);
        batches += batch.empty() ? 0 : 1;
        out.Append(std::move(batch));
    }
    return reader.Finish(out);
}

struct StoreCase {
    const char* what;
    std::string text;
    seq::ReadStatus status;
    std::string entries;  // as Describe gives them
};

class StoreReads : public ::testing::TestWithParam<StoreCase> {};

// Whatever an entry holds, its bytes come back from the store as read:
// lengths past one byte of length, empty lines and names, entries cut
// short, all kinds side by side; read whole or in batches that move the
// entry being read from store to store.
TEST_P(StoreReads, GiveTheEntriesAsRead)
{
    const StoreCase& c = GetParam();
    seq::EntryList whole;
    EXPECT_EQ(seq::ReadText(c.text, seq::FileFormat::Text, whole).status, c.status);
    EXPECT_EQ(DescribeViews(whole), c.entries);
    for (std::size_t block : {std::size_t(1), std::size_t(7), std::size_t(4096)}) {
        seq::EntryList batched;
        int batches = 0;
        EXPECT_EQ(ReadInBatches(c.text, block, batched, batches), c.status) << block;
        EXPECT_EQ(DescribeViews(batched), c.entries) << "blocks of " << block;
    }
    // Records made from the store hold the same bytes.
    for (std::size_t i = 0; i < whole.size(); ++i) {
        whole.Edit(i);
        EXPECT_TRUE(whole.HasRecord(i));
    }
    EXPECT_EQ(Describe(whole), c.entries);
}

const std::string kLongName(300, 'n');
const std::string kLongLine = "DE   " + std::string(20000, 'd');
const std::string kLongLetters(130, 'A');

INSTANTIATE_TEST_SUITE_P(
    Cases, StoreReads,
    ::testing::Values(
        StoreCase{"fasta entries", ">a one\nACGT\nacgt\n>\n\n>b\nNNNN\n", seq::ReadStatus::Complete,
                  "a one|fasta|txt|SQ|ACGTACGT\n|fasta|txt|SQ|\nb|fasta|txt|SQ|NNNN\n"},
        StoreCase{"embl with empty lines", "ID   e1\n\nXX\n\nSQ   x\nac gt 4\n//\n", seq::ReadStatus::Complete,
                  "e1|embl|txt|;XX;;SQ   x|ACGT\n"},
        StoreCase{"long name and line", "ID   " + kLongName + "\n" + kLongLine + "\nSQ\n" + kLongLetters + "\n//\n",
                  seq::ReadStatus::Complete, kLongName + "|embl|txt|" + kLongLine + ";SQ|" + kLongLetters + "\n"},
        // An EMBL-style entry runs on to its SQ line, over "//" and "ID".
        StoreCase{"no name, no letters", "ID\n//\nID   b\nSQ\n//\nID   c\nSQ\n//\n", seq::ReadStatus::Complete,
                  "|embl|txt|//;ID   b;SQ|\nc|embl|txt|SQ|\n"},
        StoreCase{"genbank and contig",
                  "LOCUS       g1 4 bp\nDEFINITION  d.\nORIGIN\n  1 acgt\n//\nLOCUS       c1\nCONTIG      join(x)\n//\n",
                  seq::ReadStatus::Complete, "g1 4 bp|genbank|txt|DEFINITION  d.;ORIGIN|ACGT\nc1|genbank|txt|CONTIG      join(x)|\n"},
        StoreCase{"cut in the letters", "ID   x\nSQ\nacgt\nac", seq::ReadStatus::Unfinished, "x|embl|txt|SQ|\n"},
        StoreCase{"cut before its sq line", "ID   e\nSQ\nac\n//\nID   x\nXX\nDE   d\n", seq::ReadStatus::Unfinished,
                  "e|embl|txt|SQ|AC\nx|embl|txt|XX;DE   d|\n"},
        StoreCase{"letters left out", ">r\nACGURYKM-.*acgu\n", seq::ReadStatus::Complete, "r|fasta|txt|SQ|ACGACG\n"}),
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

// Each entry as "name:mark", in list order.
std::vector<std::string> Listed(const seq::EntryList& list)
{
    std::vector<std::string> out;
    EXPECT_EQ(list.Marks().size(), list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        out.push_back(std::string(list.View(i).Name) + ":" + std::to_string(list.Mark(i)));
    return out;
}

using Names = std::vector<std::string>;

// Entries of stores and records mixed: every operation moves, keeps or
// drops each mark with its entry.
TEST(EntryList, MarksStayBesideTheirEntries)
{
    seq::EntryList list;
    ASSERT_EQ(seq::ReadText(">s0\nA\n>s1\nC\n>s2\nG\n", seq::FileFormat::Fasta, list).status, seq::ReadStatus::Complete);
    list.Add(Record("r3"), 0);
    list.Add(Record("r4"));
    EXPECT_EQ(Listed(list), (Names{"s0:1", "s1:1", "s2:1", "r3:0", "r4:1"}));

    seq::EntryList second;
    ASSERT_EQ(seq::ReadText(">t0\nT\n>t1\nTT\n", seq::FileFormat::Fasta, second).status, seq::ReadStatus::Complete);
    second.SetMark(0, 0);
    list.Append(std::move(second));
    EXPECT_TRUE(second.empty());
    EXPECT_TRUE(second.Marks().empty());
    EXPECT_EQ(Listed(list), (Names{"s0:1", "s1:1", "s2:1", "r3:0", "r4:1", "t0:0", "t1:1"}));
    EXPECT_EQ(list.View(6).Sequence, "TT");

    list.SetMark(1, 0);
    list.Remove(2);
    EXPECT_EQ(Listed(list), (Names{"s0:1", "s1:0", "r3:0", "r4:1", "t0:0", "t1:1"}));

    // An edited entry is the record from then on; its neighbours stay in place.
    list.Edit(1).Sequence = "GGGG";
    EXPECT_TRUE(list.HasRecord(1));
    EXPECT_FALSE(list.HasRecord(0));
    EXPECT_EQ(list.View(1).Sequence, "GGGG");
    EXPECT_EQ(list.View(0).Sequence, "A");

    EXPECT_EQ(list.RemoveMarked(), 3u);
    EXPECT_EQ(Listed(list), (Names{"s1:0", "r3:0", "t0:0"}));
    EXPECT_EQ(list.View(0).Sequence, "GGGG");
    EXPECT_EQ(list.RemoveMarked(), 0u);

    list.Clear();
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(list.Marks().empty());
    list.Add(Record("again"));
    EXPECT_EQ(Listed(list), (Names{"again:1"}));
}

// Removing every marked entry gives what removing each in turn from the last
// down gives, for every pattern of marks over a few entries.
TEST(EntryList, RemoveMarkedIsRemovingEachFromTheLast)
{
    constexpr unsigned kEntries = 5;
    for (unsigned pattern = 0; pattern < (1u << kEntries); ++pattern) {
        seq::EntryList fast, slow;
        for (unsigned i = 0; i < kEntries; ++i) {
            const auto mark = static_cast<std::int16_t>((pattern >> i) & 1);
            fast.Add(Record("e" + std::to_string(i)), mark);
            slow.Add(Record("e" + std::to_string(i)), mark);
        }
        for (std::size_t i = slow.size(); i-- > 0;)
            if (slow.Mark(i) == 1)
                slow.Remove(i);
        fast.RemoveMarked();
        EXPECT_EQ(Listed(fast), Listed(slow)) << "marks " << pattern;
    }
}

std::shared_ptr<seq::EntryStore> StoreOf(std::initializer_list<const char*> names)
{
    auto store = std::make_shared<seq::EntryStore>(seq::FileFormat::Fasta, "SQ");
    for (const char* name : names) {
        store->Begin(seq::Kind::Fasta, name, true);
        char* room = store->LetterRoom(2);
        room[0] = 'A';
        room[1] = 'C';
        store->Added(2);
        store->End();
    }
    return store;
}

// A store goes with the last entry that came from it, however the entries
// leave, and an entry given a record of its own still counts: a view taken
// of a store's entry stays valid while that entry is listed, whatever is
// edited meanwhile.
TEST(EntryList, StoreLivesWhileAnEntryFromItIsListed)
{
    auto store = StoreOf({"a", "b", "c"});
    std::weak_ptr<seq::EntryStore> watch = store;
    seq::EntryList list;
    list.Adopt(std::move(store));
    ASSERT_EQ(Listed(list), (Names{"a:1", "b:1", "c:1"}));

    list.Remove(0);
    list.ForgetRemoved();
    const seq::EntryView c = list.View(1);
    list.Edit(0).Name = "B";  // b, now a record of its own
    list.Edit(1);             // and c
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(c.Name, "c");  // read from the store, still there
    EXPECT_EQ(c.Sequence, "AC");
    EXPECT_EQ(list.View(0).Name, "B");
    EXPECT_EQ(list.View(1).Info.size(), 1u);
    EXPECT_EQ(list.View(1).Info.front(), "SQ");

    // Moved to another list, the records still hold their store.
    seq::EntryList other;
    other.Add(Record("x"));
    other.Append(std::move(list));
    EXPECT_FALSE(watch.expired());
    other.Remove(1);
    other.ForgetRemoved();
    EXPECT_FALSE(watch.expired());
    other.Remove(1);
    EXPECT_FALSE(watch.expired());  // kept by the removal, to be put back
    other.ForgetRemoved();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(Listed(other), (Names{"x:1"}));
}

// Removing the marked entries, once forgotten, and clearing let stores go
// as removing one does.
TEST(EntryList, StoresGoWithRemovalsAndClear)
{
    auto first = StoreOf({"a", "b"});
    auto second = StoreOf({"c"});
    std::weak_ptr<seq::EntryStore> watchFirst = first, watchSecond = second;
    seq::EntryList list;
    list.Adopt(std::move(first));
    list.Adopt(std::move(second));
    list.Edit(0);
    list.SetMark(2, 0);
    EXPECT_EQ(list.RemoveMarked(), 2u);
    EXPECT_FALSE(watchFirst.expired());
    list.ForgetRemoved();
    EXPECT_TRUE(watchFirst.expired());
    EXPECT_FALSE(watchSecond.expired());
    list.Edit(0);
    list.Clear();
    EXPECT_TRUE(watchSecond.expired());
}

// A moved list hands over its entries, marks and stores; the one moved from
// is empty and usable.
TEST(EntryList, MovesHandEverythingOver)
{
    auto store = StoreOf({"a", "b"});
    std::weak_ptr<seq::EntryStore> watch = store;
    seq::EntryList list;
    list.Adopt(std::move(store));
    list.SetMark(1, 0);
    list.Edit(0);
    seq::EntryList moved(std::move(list));
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(Listed(moved), (Names{"a:1", "b:0"}));
    seq::EntryList assigned;
    assigned.Add(Record("old"));
    assigned = std::move(moved);
    EXPECT_EQ(Listed(assigned), (Names{"a:1", "b:0"}));
    EXPECT_TRUE(moved.empty());
    moved.Add(Record("new"));
    EXPECT_EQ(Listed(moved), (Names{"new:1"}));
    assigned.Remove(1);
    assigned.ForgetRemoved();
    EXPECT_FALSE(watch.expired());  // a's record still came from it
    assigned.Remove(0);
    assigned.ForgetRemoved();
    EXPECT_TRUE(watch.expired());
}

// A list of records "name:letters" with the given marks.
seq::EntryList ListOf(std::initializer_list<std::pair<const char*, const char*>> entries, std::vector<int> marks = {})
{
    seq::EntryList list;
    std::size_t i = 0;
    for (const auto& [name, letters] : entries) {
        auto e = Record(name);
        e->Sequence = letters;
        e->Type = name[0] == 'f' ? seq::Kind::Fasta : seq::Kind::Embl;
        list.Add(std::move(e), static_cast<std::int16_t>(i < marks.size() ? marks[i] : 1));
        ++i;
    }
    return list;
}

// Each sort is stable and keeps every mark with its entry; the original
// order comes back after any number of sorts, with entries added between
// them last, in the order they were added.
TEST(EntryListOrder, SortsAreStableAndTheOriginalOrderComesBack)
{
    seq::EntryList list = ListOf({{"eB", "AAA"}, {"fA", "A"}, {"eA", "AAA"}, {"fB", ""}, {"eA", "A"}}, {1, 0, 0, 1, 0});
    const Names original = Listed(list);
    const struct {
        seq::EntryList::SortKey key;
        Names want;
    } cases[] = {
        {seq::EntryList::SortKey::Identifier, {"eA:0", "eA:0", "eB:1", "fA:0", "fB:1"}},
        {seq::EntryList::SortKey::Length, {"fB:1", "fA:0", "eA:0", "eB:1", "eA:0"}},
        {seq::EntryList::SortKey::Kind, {"eB:1", "eA:0", "eA:0", "fA:0", "fB:1"}},
    };
    for (const auto& c : cases) {
        const std::vector<std::size_t> from = list.Sort(c.key);
        const Names sorted = Listed(list);
        EXPECT_EQ(sorted, c.want) << static_cast<int>(c.key);
        // Each entry is the one that stood where the sort says it came from.
        ASSERT_EQ(from.size(), original.size());
        for (std::size_t i = 0; i < from.size(); ++i)
            EXPECT_EQ(sorted[i], original[from[i]]);
        EXPECT_FALSE(list.OriginalOrder().empty());
        EXPECT_EQ(Listed(list), original);
        EXPECT_TRUE(list.OriginalOrder().empty());  // in order already: nothing moves
    }
    // Stable: sorting by identifier after length keeps equal names by length.
    list.Sort(seq::EntryList::SortKey::Length);
    list.Sort(seq::EntryList::SortKey::Identifier);
    EXPECT_EQ(list.View(0).Sequence, "A");
    EXPECT_EQ(list.View(1).Sequence, "AAA");

    // Added while sorted, erased while sorted: the original order is still the one of adding.
    list.Add(Record("eC"), 0);
    list.Remove(2);  // eB
    list.Sort(seq::EntryList::SortKey::Kind);
    list.Add(Record("fC"), 1);
    list.OriginalOrder();
    EXPECT_EQ(Listed(list), (Names{"fA:0", "eA:0", "fB:1", "eA:0", "eC:0", "fC:1"}));
}

// Each kind of removal is put back where it stood, with its marks; an
// entry of a store kept for that keeps its store.
TEST(EntryListUndo, RemovedEntriesComeBackWhereTheyStood)
{
    for (const char* how : {"one", "marked", "all"}) {
        SCOPED_TRACE(how);
        seq::EntryList list;
        ASSERT_EQ(seq::ReadText(">s0\nA\n>s1\nC\n", seq::FileFormat::Fasta, list).status, seq::ReadStatus::Complete);
        list.Append(ListOf({{"r2", "G"}, {"r3", "T"}, {"r4", "TT"}}, {0, 1, 0}));
        list.SetMark(0, 0);
        list.Edit(1).Name = "s1 edited";
        const Names before = Listed(list);
        EXPECT_FALSE(list.CanRestore());
        const std::string how_ = how;
        if (how_ == "one")
            list.Remove(1);
        else if (how_ == "marked")
            EXPECT_EQ(list.RemoveMarked(), 2u);
        else
            list.RemoveAll();
        EXPECT_TRUE(list.CanRestore());
        EXPECT_LT(list.size(), before.size());
        list.Restore();
        EXPECT_FALSE(list.CanRestore());
        EXPECT_EQ(Listed(list), before);
        EXPECT_EQ(list.View(0).Sequence, "A");  // read from its store, still there
    }
}

// A removal is replaced by the next and let go when forgotten; one taken
// back after a sort goes back to the places it stood, and the original
// order knows where it belongs.
TEST(EntryListUndo, OneRemovalIsKeptAndKnowsItsOrder)
{
    auto store = StoreOf({"a", "b"});
    std::weak_ptr<seq::EntryStore> watch = store;
    seq::EntryList list = ListOf({{"x", "A"}, {"y", "A"}});
    list.Adopt(std::move(store));  // x y a b
    list.Remove(2);
    list.Remove(2);  // replaces the first: a is let go for good
    EXPECT_FALSE(watch.expired());
    list.ForgetRemoved();
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(list.CanRestore());
    list.Restore();  // nothing to take back
    EXPECT_EQ(Listed(list), (Names{"x:1", "y:1"}));

    seq::EntryList sorted = ListOf({{"d", "A"}, {"c", "A"}, {"b", "A"}, {"a", "A"}}, {1, 0, 1, 0});
    EXPECT_EQ(sorted.RemoveMarked(), 2u);  // d and b, from places 0 and 2
    sorted.Sort(seq::EntryList::SortKey::Identifier);  // a c
    sorted.Restore();
    EXPECT_EQ(Listed(sorted), (Names{"d:1", "a:0", "b:1", "c:0"}));
    sorted.OriginalOrder();
    EXPECT_EQ(Listed(sorted), (Names{"d:1", "c:0", "b:1", "a:0"}));

    // Removed while sorted, taken back after the original order.
    sorted.Sort(seq::EntryList::SortKey::Identifier);  // a b c d
    sorted.Remove(0);
    sorted.OriginalOrder();  // d c b
    sorted.Restore();
    EXPECT_EQ(Listed(sorted), (Names{"a:0", "d:1", "c:0", "b:1"}));
    sorted.OriginalOrder();
    EXPECT_EQ(Listed(sorted), (Names{"d:1", "c:0", "b:1", "a:0"}));
}

// Restore changes the places RestoreSpan gives and no others, and the span
// begins and ends with entries put back: for every pattern of marks over a
// few entries, put back in place or after a sort.
TEST(EntryListUndo, RestoreChangesOnlyItsSpan)
{
    constexpr unsigned kEntries = 5;
    for (unsigned pattern = 1; pattern < (1u << kEntries); ++pattern) {
        for (bool sorted : {false, true}) {
            SCOPED_TRACE("marks " + std::to_string(pattern) + (sorted ? ", sorted" : ""));
            seq::EntryList list;
            for (unsigned i = 0; i < kEntries; ++i)
                list.Add(Record(std::string(1, static_cast<char>('e' - i))), static_cast<std::int16_t>((pattern >> i) & 1));
            list.RemoveMarked();
            if (sorted)
                list.Sort(seq::EntryList::SortKey::Identifier);
            const Names before = Listed(list);
            const seq::EntryList::Span span = list.RestoreSpan();
            list.Restore();
            const Names after = Listed(list);
            ASSERT_EQ(after.size(), kEntries);
            ASSERT_EQ(before.size() + span.after - span.before, kEntries);
            ASSERT_GT(span.after, 0u);
            for (std::size_t i = 0; i < span.at; ++i)
                EXPECT_EQ(after[i], before[i]);
            for (std::size_t i = 0; span.at + span.before + i < before.size(); ++i)
                EXPECT_EQ(after[span.at + span.after + i], before[span.at + span.before + i]);
            EXPECT_EQ(list.Mark(span.at), 1);
            EXPECT_EQ(list.Mark(span.at + span.after - 1), 1);
        }
    }
}

// However many files the list has held, each entry reads from its own
// store, keeps its file's name (edited or not) and its place in the order
// of adding, while stores whose entries have all gone are let go.
TEST(EntryList, ManyStoresKeepTheirEntriesNamesAndOrder)
{
    seq::EntryList list;
    Names kept;
    std::vector<std::string> sources, letters;
    constexpr int kFiles = 300;
    for (int f = 0; f < kFiles; ++f) {
        const std::string a = "a" + std::to_string(f), b = "b" + std::to_string(f);
        seq::EntryList read;
        read.Adopt(StoreOf({a.c_str(), b.c_str()}));
        if (f % 10 == 0)
            read.Edit(0).Name += "*";  // a record before the file is named
        read.NameSources("file" + std::to_string(f));
        list.Append(std::move(read));
        if (f % 10 != 0) {
            list.Remove(list.size() - 1);
            list.Remove(list.size() - 1);
            list.ForgetRemoved();
            continue;
        }
        // Every other b kept is edited; the rest read from their stores.
        const bool edited = f % 20 == 0;
        if (edited)
            list.Edit(list.size() - 1).Sequence = "G";
        kept.push_back(a + "*:1");
        kept.push_back(b + ":1");
        letters.push_back("AC");
        letters.push_back(edited ? "G" : "AC");
        sources.insert(sources.end(), 2, "file" + std::to_string(f));
        if (f == kFiles / 2)
            list.Sort(seq::EntryList::SortKey::Length);
    }
    list.OriginalOrder();
    EXPECT_EQ(Listed(list), kept);
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list.Source(i), sources[i]) << i;
        EXPECT_EQ(list.View(i).Sequence, letters[i]) << i;
    }
}

TEST(EntryListFind, FindsNamesHoldingTheTextIgnoringCase)
{
    const seq::EntryList list = ListOf({{"NM_001256799", ""}, {"chr7 part", ""}, {"Chr7", ""}, {"x", ""}, {"\xe9" "chr", ""}});
    const struct {
        const char* text;
        std::vector<std::size_t> found;
    } cases[] = {
        {"chr7", {1, 2}},
        {"CHR", {1, 2, 4}},
        {"nm_001256799", {0}},
        {"256799x", {}},
        {"x", {3}},
        {"", {0, 1, 2, 3, 4}},
        {"\xc9", {}},  // only A to Z fold
    };
    for (const auto& c : cases)
        EXPECT_EQ(list.Find(c.text), c.found) << c.text;
}

}  // namespace
