// The letter rule every stored sequence passes through.
#include <gtest/gtest.h>

#include <string>

#include "seq/Letters.h"

namespace {

// One row of the table: the text, the mode passed on as `std::int16_t` (1 complements each kept
// base, 0 keeps it), and the letters expected back.
struct CleanCase {
    const char* text;
    int mode;
    const char* expected;
};

class CleanSequenceTest : public ::testing::TestWithParam<CleanCase> {};

TEST_P(CleanSequenceTest, KeepsOnlyBasesInOrder)
{
    const CleanCase& c = GetParam();
    EXPECT_EQ(seq::CleanSequence(c.text, static_cast<std::int16_t>(c.mode)), c.expected);
}

// Under this rule only A, C, G, T and N are kept, upper-cased and in their order. U, R, Y, gaps,
// digits, white space and bytes above 127 are all dropped, so the "URY-urx" rows give nothing in
// either mode.
INSTANTIATE_TEST_SUITE_P(
    Table, CleanSequenceTest,
    ::testing::Values(
        CleanCase{"acgtn", 0, "ACGTN"},
        CleanCase{"gatcctccat atacaacggt 60", 0, "GATCCTCCATATACAACGGT"},
        CleanCase{"AACG", 1, "TTGC"},  // complemented in place, not reversed
        CleanCase{"acgtn", 1, "TGCAN"},
        CleanCase{"N", 1, "N"},
        CleanCase{"URY-urx", 0, ""},
        CleanCase{"URY-urx", 1, ""},
        CleanCase{"", 0, ""},
        CleanCase{"  12 345\t", 0, ""},
        CleanCase{"A\tC\rG\nT", 0, "ACGT"},
        // Bytes above 127 never become letters (Latin-1 and UTF-8 accents).
        CleanCase{"\xe0\xc0\xc3\xa1g", 0, "G"}));

TEST(Letters, AppendCleanAddsToWhatIsThere)
{
    std::string out = "AC";
    // Kept letters go after the "AC" already there. In the next call, mode 1 turns "a" into T.
    seq::AppendClean(out, "g t-x n", 0);
    EXPECT_EQ(out, "ACGTN");
    seq::AppendClean(out, "a", 1);
    EXPECT_EQ(out, "ACGTNT");
}

TEST(Letters, ReverseComplementReversesTheComplement)
{
    EXPECT_EQ(seq::ReverseComplement("AACGN"), "NCGTT");
    EXPECT_EQ(seq::ReverseComplement(""), "");
}

TEST(Letters, CountLettersCountsWhatCleanKeeps)
{
    // Six: four bases and two N. The digits, spaces and U are not counted.
    EXPECT_EQ(seq::CountLetters("acgt nn 12 U"), 6u);
}

}  // namespace
