// Base counts, G+C content and the translation by the standard code.
#include <gtest/gtest.h>

#include <string>

#include "seq/Composition.h"
#include "seq/features/GeneticCode.h"

namespace {

TEST(Composition, CountsTheLettersByBase)
{
    const seq::BaseCounts counts = seq::CountBases("acgtnNx 12GC-u");
    EXPECT_EQ(counts.a, 1u);
    EXPECT_EQ(counts.c, 2u);
    EXPECT_EQ(counts.g, 2u);
    EXPECT_EQ(counts.t, 1u);
    EXPECT_EQ(counts.n, 2u);
    EXPECT_EQ(counts.Letters(), 8u);
    EXPECT_EQ(counts.Known(), 6u);
    // In UTF-16 a character beyond ASCII is no letter, whatever its low byte
    // (U+0141 ends in 0x41, an A).
    const seq::BaseCounts wide = seq::CountBases(std::u16string_view(u"G\u0141\u00e9c"));
    EXPECT_EQ(wide.Letters(), 2u);
    EXPECT_EQ(wide.Gc(), 2u);
}

// Every byte value, and runs of one base longer than the counters' blocks:
// the bytes are counted as the same text in UTF-16 is.
TEST(Composition, EveryByteCountedAsItsCharacter)
{
    std::string bytes;
    for (int round = 0; round < 3; ++round)
        for (int b = 0; b < 256; ++b)
            bytes += static_cast<char>(b);
    bytes += std::string(700, 'g') + std::string(300, 'N') + "xA";
    const std::u16string wide(bytes.begin(), bytes.end());
    const seq::BaseCounts narrow = seq::CountBases(bytes);
    const seq::BaseCounts same = seq::CountBases(std::u16string_view(wide));
    EXPECT_EQ(narrow.a, same.a);
    EXPECT_EQ(narrow.c, same.c);
    EXPECT_EQ(narrow.g, same.g);
    EXPECT_EQ(narrow.t, same.t);
    EXPECT_EQ(narrow.n, same.n);
    EXPECT_EQ(narrow.g, 706u);
    EXPECT_EQ(narrow.n, 306u);
    EXPECT_EQ(narrow.a, 7u);
}

TEST(Composition, GcPercentOfTheKnownBases)
{
    const struct {
        const char* letters;
        double percent;
    } table[] = {{"GGCA", 75}, {"ATAT", 0}, {"GCN", 100}, {"GANN", 50}, {"NNNN", -1}, {"", -1}};
    for (const auto& row : table)
        EXPECT_DOUBLE_EQ(seq::GcPercent(seq::CountBases(row.letters)), row.percent) << row.letters;

    seq::BaseCounts sum = seq::CountBases("GGCA");
    sum += seq::CountBases("TTTT");
    EXPECT_DOUBLE_EQ(seq::GcPercent(sum), 37.5);
    sum -= seq::CountBases("GGCA");
    EXPECT_EQ(sum.Letters(), 4u);
}

TEST(Composition, TranslatesInFrameOneByTheStandardCode)
{
    const struct {
        const char* letters;
        const char* protein;
    } table[] = {
        {"", ""},
        {"ATG", "M"},
        {"atggcc", "MA"},
        {"TAATAGTGA", "***"},
        // One codon for each amino acid and more than one for some.
        {"TTTTTACTGATAATGGTGTCCAGTAGGCCCACTGCATATCACCAGAATAAAGATGAGTGTTGGCGAGGG",
         "FLLIMVSSRPTAYHQNKDECWRG"},
        {"ATGN", "MX"},          // an incomplete codon at the end
        {"ATGNNN", "MX"},        // a codon with N
        {"GCN", "A"},            // but one that every base makes alanine is alanine
        {"RAY", "X"},            // AAC, AAT, GAC, GAT: N or D
        {"TTy", "F"},            // in either case
        {"MGR", "R"},            // AGA, AGG, CGA, CGG
        {"UUA", "L"},            // U reads as T
        {"AT", "X"},
        {"A", "X"},
        {"AT GC", "XX"},         // what is no base makes its codon unknown
    };
    for (const auto& row : table)
        EXPECT_EQ(seq::Translate(row.letters), row.protein) << row.letters;

    // 61 letters: twenty codons and the one letter left over.
    std::string letters;
    for (int i = 0; i < 20; ++i)
        letters += "GGC";
    EXPECT_EQ(seq::Translate(letters + "A"), std::string(20, 'G') + "X");
}

}  // namespace
