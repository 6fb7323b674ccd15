// Replays, without libFuzzer, every input the location fuzzer keeps: its
// seeds and the cases it found, through the same checks (fuzz/checks/); and
// holds the slow reference itself to cases worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "LocationChecks.h"
#include "LocationReference.h"

namespace {

namespace fs = std::filesystem;
using fuzzcheck::RefEdit;
using fuzzcheck::RefEffect;
using fuzzcheck::RefLocation;

// The folder of this source file, so the corpus folders are found from the source tree and not
// from the working directory.
const fs::path kHere = fs::path(__FILE__).parent_path();

// Replays every regular file in a folder through the fuzzer's checks.
void replay(const fs::path& folder)
{
    std::vector<fs::path> files;
    for (const auto& item : fs::directory_iterator(folder))
        if (item.is_regular_file())
            files.push_back(item.path());
    // Sorted so failures are reported in the same order on every run.
    std::sort(files.begin(), files.end());
    // An empty folder fails here, so a corpus that lost its files cannot pass with nothing
    // checked.
    ASSERT_FALSE(files.empty()) << folder;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(in), {});
        // CheckLocationInput returns an empty string when every check holds, or otherwise a
        // message, which is printed with the file's name.
        EXPECT_EQ(fuzzcheck::CheckLocationInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                  "")
            << file.filename();
    }
}

TEST(FuzzLocations, SeedsHold)
{
    // The fuzzer's seed corpus, two levels above this folder.
    replay(kHere / ".." / ".." / "fuzz" / "corpus-location");
}

TEST(FuzzLocations, FoundCasesHold)
{
    // The inputs the fuzzer found, kept beside this test.
    replay(kHere / "fuzz_location_regressions");
}

// Either describes what the slow reader returns or gives "no location" when it returns nothing.
std::string slowRead(const std::string& text)
{
    const auto read = fuzzcheck::SlowReadLocation(text);
    return read ? fuzzcheck::DescribeLocation(*read) : "no location";
}

TEST(FuzzLocations, SlowReaderReadsTheDefinitionsForms)
{
    // Each row gives the text and its description: the join kind, then each part as kind, first,
    // last, strand, any older end form, and "in" with the accession for a remote part.
    const struct {
        const char* text;
        const char* parts;
    } table[] = {
        {"467", "none [base 467 467 +]"},
        {"<1..>888", "none [range <1 >888 +]"},
        {"102.110", "none [within 102 110 +]"},
        {"123^124", "none [site 123 124 +]"},
        {"J00194.1:100..202", "none [range 100 202 + in J00194.1]"},
        {"complement(join(2691..4571,4918..5163))", "join [range 4918 5163 -; range 2691 4571 -]"},
        {"join(complement(4918..5163),complement(2691..4571))", "join [range 4918 5163 -; range 2691 4571 -]"},
        {"complement(order(1..2,complement(join(3..4,5..6))))", "order [range 3 4 +; range 5 6 +; range 1 2 -]"},
        {"join( 1..2,\r\n 3 )", "join [range 1 2 +; base 3 3 +]"},
        {"join(5)", "none [base 5 5 +]"},
        {"<5^6", "no location"},
        {"0..5", "no location"},
        {"18446744073709551616", "no location"},
        {"join()", "no location"},
        {"complement(1,2)", "no location"},
        {"1..2)", "no location"},
        {"one-of(1888,1901)..2200", "none [range 1888 2200 + one-of(1888,1901)]"},
        {"(122.133)..(204.221)", "none [range 122 221 + (122.133) (204.221)]"},
        {"(110.102)", "none [base 102 110 + (110.102)]"},
        {"<one-of(1,2)..5", "no location"},
        {"one-of(1,2)^5", "no location"},
        {"join(1..100,gap(50),gap(),gap(unk10),151..300)",
         "join [range 1 100 +; gap gap(50) +; gap gap() +; gap gap(unk10) +; range 151 300 +]"},
        {"gap(5", "no location"},
        {"replace(400..432,\"\")", "no location"},
    };
    for (const auto& row : table)
        EXPECT_EQ(slowRead(row.text), row.parts) << row.text;
    // 64 nested complements, an even count, so the strand comes back as +.
    std::string deep = "1";
    for (int i = 0; i < 64; ++i)
        deep = "complement(" + deep + ")";
    EXPECT_EQ(slowRead(deep), "none [base 1 1 +]");
    // The same 64 complements inside join read as no location, so that one extra level is refused.
    EXPECT_EQ(slowRead("join(" + deep + ")"), "no location");
}

TEST(FuzzLocations, SlowWriterGivesTheWritersForms)
{
    // Both ways of writing a reversed join come out as complement(join(…)).
    for (const std::string text :
         {"join(complement(4918..5163),complement(2691..4571))", "complement(join(2691..4571,4918..5163))"})
        EXPECT_EQ(fuzzcheck::SlowWriteLocation(*fuzzcheck::SlowReadLocation(text)),
                  "complement(join(2691..4571,4918..5163))");
    // Leading zeros are dropped, so 007 prints as 7.
    EXPECT_EQ(fuzzcheck::SlowWriteLocation(*fuzzcheck::SlowReadLocation("order(complement(J1:5),007..8)")),
              "order(complement(J1:5),7..8)");
    const std::string older = "complement(join(gap(5),one-of(1,3)..(7.9)))";
    // One-of and within ends, together with a gap, are written back exactly as read.
    EXPECT_EQ(fuzzcheck::SlowWriteLocation(*fuzzcheck::SlowReadLocation(older)), older);
    // The complement of a gap alone is written as the bare gap.
    EXPECT_EQ(fuzzcheck::SlowWriteLocation(*fuzzcheck::SlowReadLocation("complement(gap(5))")), "gap(5)");
}

// The reference's moves, worked out by hand, on linear and circular entries;
// the effect as cut, touched, left as written.
TEST(FuzzLocations, SlowMoverFollowsTheLetters)
{
    using K = RefEdit::Kind;
    // An edit is {kind, position, count, entry length}. An insertion at 12 of 3 letters stretches
    // 10..20 to 10..23, while one at 20 falls after the range and leaves it as it is. Removing 10
    // letters at 5 takes out 6..15, so <10..>20 becomes <6..>10 and is cut. A reversal of 100
    // letters maps x to 101 - x: <5..>20 becomes <81..>96 on the - strand.
    const struct {
        const char* text;
        RefEdit edit;
        bool circular;
        const char* after;
        const char* effect;
    } table[] = {
        {"10..20", {K::Insert, 12, 3, 100}, false, "none [range 10 23 +]", "010"},
        {"10..20", {K::Insert, 20, 3, 100}, false, "none [range 10 20 +]", "000"},
        {"10..20", {K::Insert, 9, 3, 100}, false, "none [range 13 23 +]", "000"},
        {"<10..>20", {K::Remove, 5, 10, 100}, false, "none [range <6 >10 +]", "110"},
        {"join(10..20,30)", {K::Remove, 25, 10, 100}, false, "none [range 10 20 +]", "110"},
        {"123^124", {K::Insert, 123, 5, 200}, false, "none [site 123 124 +]", "000"},
        {"145^177", {K::Insert, 150, 5, 200}, false, "none [site 145 182 +]", "000"},
        {"<5..>20", {K::Reverse, 0, 0, 100}, false, "none [range <81 >96 -]", "000"},
        {"join(1..5,J1:7)", {K::Remove, 0, 3, 10}, false, "join [range 1 2 +; base 7 7 + in J1]", "110"},
        // What cannot be moved stays whole.
        {"join(5,90..120)", {K::Reverse, 0, 0, 100}, false, "join [base 5 5 +; range 90 120 +]", "001"},
        {"join(5,18446744073709551615)", {K::Insert, 1, 1, 10}, false,
         "join [base 6 6 +; base 18446744073709551615 18446744073709551615 +]", "000"},
        {"join(1..3,one-of(10,20)..50)", {K::Remove, 15, 10, 100}, false,
         "join [range 1 3 +; range 10 50 + one-of(10,20)]", "001"},
        // Older forms move as letters; gaps stay, turned round by the reverse complement.
        {"(10.20)..50", {K::Insert, 15, 5, 100}, false, "none [range 10 55 + (10.25)]", "010"},
        {"(10.20)..50", {K::Reverse, 0, 0, 100}, false, "none [range 51 91 - (81.91)]", "000"},
        {"join(1..10,gap(5))", {K::Reverse, 0, 0, 10}, false, "join [range 1 10 -; gap gap(5) +]", "000"},
        // Over the origin of a circular entry of 100 letters.
        {"90..10", {K::Insert, 0, 5, 100}, true, "none [range 95 15 +]", "010"},
        {"90..10", {K::Insert, 100, 5, 100}, true, "none [range 90 10 +]", "010"},
        {"1..100", {K::Insert, 100, 5, 100}, true, "none [range 1 100 +]", "000"},
        {"90..10", {K::Remove, 85, 10, 100}, true, "none [range 86 10 +]", "110"},
        {"90..10", {K::Remove, 5, 10, 100}, true, "none [range 80 5 +]", "110"},
        {"<90..>10", {K::Remove, 10, 90, 100}, true, "none [range 1 >10 +]", "110"},
        {"90..10", {K::Reverse, 0, 0, 100}, true, "none [range 91 11 -]", "000"},
        {"100^1", {K::Insert, 0, 5, 100}, true, "none [site 105 1 +]", "000"},
    };
    for (const auto& row : table) {
        RefEffect e;
        const RefLocation after =
            fuzzcheck::SlowMoveLocation(*fuzzcheck::SlowReadLocation(row.text), row.edit, row.circular, e);
        EXPECT_EQ(fuzzcheck::DescribeLocation(after), row.after) << row.text;
        // The effect is three digits, in the order cut, touched, left as written.
        const std::string effect{e.cut ? '1' : '0', e.touched ? '1' : '0', e.leftAsWritten ? '1' : '0'};
        EXPECT_EQ(effect, row.effect) << row.text;
    }
}

}  // namespace
