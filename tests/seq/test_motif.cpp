// Motifs of base codes: reading them, which letters each code matches, and
// the search on both strands with its wrap at the ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "seq/Motif.h"

namespace {

using seq::Direction;
using seq::Strand;

struct ParseCase {
    const char* text;
    std::size_t size;   // codes read, 0 when it is no motif
    std::size_t badAt;  // MotifParse::npos when there is no bad character
};

class ParseMotifTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseMotifTest, ReadsCodesOrNamesTheFirstBadCharacter)
{
    const ParseCase& c = GetParam();
    const seq::MotifParse parse = seq::ParseMotif(c.text);
    EXPECT_EQ(parse.motif ? parse.motif->size() : 0u, c.size);
    EXPECT_EQ(parse.badAt, c.badAt);
}

constexpr std::size_t npos = seq::MotifParse::npos;

INSTANTIATE_TEST_SUITE_P(
    Table, ParseMotifTest,
    ::testing::Values(ParseCase{"GAATTC", 6, npos}, ParseCase{"gaAttc", 6, npos},
                      ParseCase{"acgtunrykmswbdhv", 16, npos},
                      ParseCase{"GA AT\tTC", 6, npos},  // blanks and tabs are ignored
                      ParseCase{"", 0, npos}, ParseCase{"  \t", 0, npos},
                      ParseCase{"GAXC", 0, 2}, ParseCase{"GA-C", 0, 2}, ParseCase{"1", 0, 0},
                      ParseCase{"GA\nC", 0, 2}, ParseCase{"G\xC3\xA9", 0, 1}));

TEST(Motif, ReverseIsTheReverseComplementOfTheCodes)
{
    const auto rac = seq::ParseMotif("RAC").motif;
    const auto gty = seq::ParseMotif("GTY").motif;
    ASSERT_TRUE(rac && gty);
    EXPECT_EQ(rac->reverse, gty->shown);
    // U is read as T.
    EXPECT_EQ(seq::ParseMotif("acgu").motif->shown, seq::ParseMotif("ACGT").motif->shown);
}

// A code matches a letter when the letter's bases lie within the code's, so
// a sequence letter N matches only the code N.
TEST(Motif, EachCodeMatchesTheLettersItStandsFor)
{
    const struct {
        const char* code;
        const char* matches;  // of the letters A C G T N
    } table[] = {{"A", "A"},    {"C", "C"},    {"G", "G"},    {"T", "T"},    {"U", "T"},     {"R", "AG"},
                 {"Y", "CT"},   {"K", "GT"},   {"M", "AC"},   {"S", "CG"},   {"W", "AT"},    {"B", "CGT"},
                 {"D", "AGT"},  {"H", "ACT"},  {"V", "ACG"},  {"N", "ACGTN"}, {"r", "AG"}};
    for (const auto& row : table) {
        const auto motif = seq::ParseMotif(row.code).motif;
        ASSERT_TRUE(motif) << row.code;
        std::string got;
        for (char letter : std::string("ACGTN"))
            if (seq::MatchesAt(std::string(1, letter), 0, motif->shown))
                got += letter;
        EXPECT_EQ(got, row.matches) << "code " << row.code;
        // Lower-case letters match as upper-case ones do.
        for (char letter : std::string("acgtn"))
            EXPECT_EQ(seq::MatchesAt(std::string(1, letter), 0, motif->shown),
                      got.find(static_cast<char>(letter - 'a' + 'A')) != std::string::npos);
    }
    // What is no letter never matches, not even N.
    EXPECT_FALSE(seq::MatchesAt(" ", 0, seq::ParseMotif("N").motif->shown));
    EXPECT_FALSE(seq::MatchesAt("AC", 1, seq::ParseMotif("CA").motif->shown));  // runs past the end
}

struct FindCase {
    const char* name;
    const char* letters;
    const char* motif;
    std::size_t from;
    Direction direction;
    bool found;
    std::size_t first;
    Strand strand;
    bool wrapped;
};

class FindMotifTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindMotifTest, FindsWhatComesNextOnEitherStrand)
{
    const FindCase& c = GetParam();
    const auto motif = seq::ParseMotif(c.motif).motif;
    ASSERT_TRUE(motif);
    const auto match = seq::FindMotif(c.letters, *motif, c.from, c.direction);
    ASSERT_EQ(match.has_value(), c.found);
    if (!match)
        return;
    EXPECT_EQ(match->first, c.first);
    EXPECT_EQ(match->length, motif->size());
    EXPECT_EQ(match->strand, c.strand);
    EXPECT_EQ(match->wrapped, c.wrapped);
}

// GAC stands at index 2 on the shown strand; at index 8 stands GTC, whose
// reverse complement is GAC.
constexpr const char* kTwo = "AAGACAAAGTCAA";
constexpr Direction Next = Direction::Next, Previous = Direction::Previous;

INSTANTIATE_TEST_SUITE_P(
    Table, FindMotifTest,
    ::testing::Values(
        FindCase{"next_from_start", kTwo, "GAC", 0, Next, true, 2, Strand::Shown, false},
        FindCase{"next_at_a_match", kTwo, "GAC", 2, Next, true, 2, Strand::Shown, false},
        FindCase{"next_on_the_reverse_strand", kTwo, "GAC", 3, Next, true, 8, Strand::Reverse, false},
        FindCase{"next_wraps_past_the_end", kTwo, "GAC", 9, Next, true, 2, Strand::Shown, true},
        FindCase{"next_from_the_end", kTwo, "GAC", 13, Next, true, 2, Strand::Shown, true},
        FindCase{"next_from_beyond_the_end", kTwo, "GAC", 500, Next, true, 2, Strand::Shown, true},
        FindCase{"previous_from_the_end", kTwo, "GAC", 13, Previous, true, 8, Strand::Reverse, false},
        FindCase{"previous_before_a_match", kTwo, "GAC", 8, Previous, true, 2, Strand::Shown, false},
        FindCase{"previous_wraps_past_the_start", kTwo, "GAC", 2, Previous, true, 8, Strand::Reverse, true},
        FindCase{"previous_from_the_start", kTwo, "GAC", 0, Previous, true, 8, Strand::Reverse, true},
        FindCase{"lower_case_motif", kTwo, "gtc", 0, Next, true, 2, Strand::Reverse, false},
        FindCase{"iupac_on_the_reverse_strand", kTwo, "RAC", 3, Next, true, 8, Strand::Reverse, false},
        // GNC is its own reverse complement: GAC matches on both strands.
        FindCase{"iupac_on_both_strands", kTwo, "GNC", 0, Next, true, 2, Strand::Both, false},
        FindCase{"palindrome", "AAGAATTCAA", "GAATTC", 0, Next, true, 2, Strand::Both, false},
        FindCase{"sequence_n_is_no_a", "AANAA", "A", 2, Next, true, 3, Strand::Shown, false},
        FindCase{"sequence_n_only_by_n", "AANAA", "N", 2, Next, true, 2, Strand::Both, false},
        FindCase{"lower_case_letters", "aagacaa", "GAC", 0, Next, true, 2, Strand::Shown, false},
        FindCase{"the_only_match_found_again", kTwo, "CAAAG", 5, Next, true, 4, Strand::Shown, true},
        FindCase{"at_the_very_end", kTwo, "TCAA", 0, Next, true, 9, Strand::Shown, false},
        FindCase{"not_found", kTwo, "CCC", 0, Next, false, 0, Strand::Shown, false},
        FindCase{"not_found_backwards", kTwo, "CCC", 5, Previous, false, 0, Strand::Shown, false},
        FindCase{"longer_than_the_letters", "ACG", "ACGT", 0, Next, false, 0, Strand::Shown, false},
        FindCase{"no_letters", "", "A", 0, Next, false, 0, Strand::Shown, false}),
    [](const ::testing::TestParamInfo<FindCase>& info) { return std::string(info.param.name); });

// On a longer text the search goes sixteen places at a time; it must find
// what a plain walk over every place finds, in either direction, from
// anywhere, with lower-case letters and N among the letters.
TEST(Motif, FindsWhatAPlainWalkFinds)
{
    std::string letters;
    std::uint32_t state = 12345;
    for (int i = 0; i < 1000; ++i) {
        state = state * 1103515245u + 12345u;
        letters += "ACGTACGTACGTACGTNacgt"[(state >> 16) % 21];
    }
    auto plain = [&](const seq::Motif& motif, std::size_t from, Direction direction) {
        const std::size_t starts = letters.size() - motif.size() + 1;
        std::vector<std::size_t> order;
        if (direction == Direction::Next) {
            for (std::size_t i = std::min(from, starts); i < starts; ++i)
                order.push_back(i);
            for (std::size_t i = 0; i < std::min(from, starts); ++i)
                order.push_back(i);
        } else {
            for (std::size_t i = std::min(from, starts); i-- > 0;)
                order.push_back(i);
            for (std::size_t i = starts; i-- > std::min(from, starts);)
                order.push_back(i);
        }
        for (std::size_t i : order)
            if (seq::MatchesAt(letters, i, motif.shown) || seq::MatchesAt(letters, i, motif.reverse))
                return std::optional<std::size_t>(i);
        return std::optional<std::size_t>();
    };
    for (const char* text : {"GATTACA", "GNNC", "RYKM", "ACGTN", "NNNN", "A", "WW", "GAATTC", "CCCCCC", "TGCAT",
                             "BDHV", "ttaNNcg"}) {
        const auto motif = seq::ParseMotif(text).motif;
        ASSERT_TRUE(motif);
        for (std::size_t from : {0, 1, 15, 16, 17, 31, 500, 983, 999, 1000})
            for (Direction direction : {Next, Previous}) {
                const auto found = seq::FindMotif(letters, *motif, from, direction);
                const auto expected = plain(*motif, from, direction);
                ASSERT_EQ(found.has_value(), expected.has_value()) << text << " from " << from;
                if (!found)
                    continue;
                EXPECT_EQ(found->first, *expected) << text << " from " << from;
                const bool shown = seq::MatchesAt(letters, found->first, motif->shown);
                const bool reverse = seq::MatchesAt(letters, found->first, motif->reverse);
                EXPECT_EQ(found->strand, shown && reverse ? Strand::Both : shown ? Strand::Shown : Strand::Reverse);
            }
    }
}

}  // namespace
