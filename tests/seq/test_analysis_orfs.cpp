// ORFs in six frames against a slow reference that reads every start codon
// on to its stop, on both strands, linear and across the origin.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "seq/analysis/Orfs.h"

namespace sa = seq::analysis;
using seq::features::FindGeneticCode;

namespace {

// Reverses the letters, then swaps A with T and C with G; any other letter, such as N or a
// lower-case base, is kept as it is.
std::string ReverseComplement(const std::string& s)
{
    std::string out(s.rbegin(), s.rend());
    for (char& c : out)
        c = c == 'A' ? 'T' : c == 'T' ? 'A' : c == 'C' ? 'G' : c == 'G' ? 'C' : c;
    return out;
}

// Numbers a codon from 0 to 63, first base most significant, with T as 0, C as 1, A as 2, and G or
// any other letter as 3; ATG gives 2*16+0*4+3 = 35. Positions are taken modulo the size, so a
// codon starting at n-1 reads letters n-1, 0 and 1; this is how the reference reads across the
// origin.
int CodonIndex(const std::string& s, std::size_t at)
{
    auto base = [](char c) { return c == 'T' ? 0 : c == 'C' ? 1 : c == 'A' ? 2 : 3; };
    const std::size_t n = s.size();
    return base(s[at % n]) * 16 + base(s[(at + 1) % n]) * 4 + base(s[(at + 2) % n]);
}

using Key = std::tuple<std::size_t, std::size_t, bool, int>;  // lowest, length, reverse, frame

// Sums up a list for a failure message: its count and its first key, with "lower" for the reverse
// strand.
std::string Text(const std::vector<Key>& keys)
{
    if (keys.empty())
        return "none";
    const Key& k = keys.front();
    return std::to_string(keys.size()) + ", first lowest " + std::to_string(std::get<0>(k)) + " length "
           + std::to_string(std::get<1>(k)) + (std::get<2>(k) ? " lower" : " upper") + " frame "
           + std::to_string(std::get<3>(k));
}

// Every start read codon by codon to its stop; then, unless nested, the
// longest of those sharing a stop.
std::vector<Key> Reference(const std::string& letters, const sa::OrfOptions& o)
{
    // The table must be one FindGeneticCode knows, as its result is used without a check; the
    // tests pass only 1 and 11.
    const seq::features::GeneticCode& code = *FindGeneticCode(o.table);
    const std::size_t n = letters.size();
    std::vector<Key> out;
    // The lower strand is scanned as the reverse complement, so a position there counts from the
    // upper strand's end.
    for (const bool reverse : {false, true}) {
        const std::string s = reverse ? ReverseComplement(letters) : letters;
        // Keyed by the stop's position modulo n, so starts that reach one stop from either side of
        // the origin fall in one group.
        std::map<std::size_t, std::vector<std::pair<std::size_t, std::size_t>>> byStop;
        // On a circle every position can begin a codon; on a linear sequence only those with three
        // letters left.
        for (std::size_t i = 0; o.circular ? i < n : i + 3 <= n; ++i) {
            const int c = CodonIndex(s, i);
            if (o.alternativeStarts ? !code.IsStart(c) : c != CodonIndex("ATG", 0))
                continue;
            // Reads in frame from the start. A start with no stop in reach adds nothing.
            for (std::size_t j = i;; j += 3) {
                // On a circle an ORF may be at most n letters long, so the reading never goes
                // round twice.
                if (o.circular ? j + 3 - i > n : j + 3 > n)
                    break;
                if (code.IsStop(CodonIndex(s, j))) {
                    // Keeps the start and the length counted through the stop.
                    byStop[j % n].push_back({i, j + 3 - i});
                    break;
                }
            }
        }
        for (auto& [stop, orfs] : byStop) {
            // Starts sharing a stop differ in length, so the longest-first order is fully fixed
            // even though the sort is not stable.
            std::sort(orfs.begin(), orfs.end(), [](auto& a, auto& b) { return a.second > b.second; });
            for (std::size_t k = 0; k < (o.nested ? orfs.size() : 1); ++k) {
                const auto [first, length] = orfs[k];
                // Without nesting only the longest is checked, so a stop whose longest ORF is too
                // short gives nothing.
                if (length < o.minLength)
                    continue;
                // Maps the reverse-strand span to upper-strand letters n-first-length onward,
                // wrapping on a circle. For the lower strand of 42 letters in the test below:
                // first 4, length 36, so (84-4-36)%42 = 2, which is letter 3.
                const std::size_t lowest = reverse ? (2 * n - first - length) % n : first;
                // Frame 1 to 3 from the start's offset modulo 3, negative on the lower strand: a
                // first of 4 gives -2.
                out.emplace_back(lowest, length, reverse, static_cast<int>(first % 3 + 1) * (reverse ? -1 : 1));
            }
        }
    }
    // Sorted to match Found, because set_difference needs both inputs sorted.
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<Key> Found(const std::string& letters, const sa::OrfOptions& o)
{
    std::vector<Key> out;
    for (const sa::Orf& f : sa::FindOrfs(letters, o))
        out.emplace_back(f.lowest, f.length, f.reverse, f.frame);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

// The fixed seed makes the letters the same on every run. Sizes 300, 301 and 302 cover each
// remainder modulo 3, which decides how frames line up across the origin.
TEST(Orfs, AgreeWithTheSlowReferenceInSixFramesLinearAndCircular)
{
    std::mt19937 random(26);
    for (const std::size_t size : {300u, 301u, 302u, 1000u, 1001u}) {
        std::string letters;
        for (std::size_t i = 0; i < size; ++i)
            letters += "ACGT"[random() % 4];
        for (const bool circular : {false, true})
            for (const bool nested : {false, true})
                for (const int table : {1, 11}) {
                    sa::OrfOptions o;
                    o.minLength = 30;
                    o.circular = circular;
                    o.nested = nested;
                    o.table = table;
                    o.alternativeStarts = table == 11;
                    const std::vector<Key> expected = Reference(letters, o);
                    // Makes sure the random letters hold ORFs at all, so that an empty result
                    // cannot agree with an empty reference.
                    EXPECT_FALSE(expected.empty());
                    const std::vector<Key> found = Found(letters, o);
                    std::vector<Key> missing, extra;
                    std::set_difference(expected.begin(), expected.end(), found.begin(), found.end(),
                                        std::back_inserter(missing));
                    std::set_difference(found.begin(), found.end(), expected.begin(), expected.end(),
                                        std::back_inserter(extra));
                    EXPECT_TRUE(missing.empty() && extra.empty())
                        << size << (circular ? " circular" : " linear") << (nested ? " nested" : "") << " table "
                        << table << ": missing " << Text(missing) << "; extra " << Text(extra);
                }
    }
}

TEST(Orfs, AcrossTheOriginOnTheLowerStrandAndWithN)
{
    // ATG AAA x10 TAA, its last 15 letters before the origin's other side.
    const std::string orf = "ATG" + std::string("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAA") + "TAA";
    // 15 + 30 + 21 = 66 letters. The ORF starts at letter 46 and its stop ends at letter 15, so
    // only a circle holds it whole.
    const std::string letters = orf.substr(21) + std::string(30, 'C') + orf.substr(0, 21);
    sa::OrfOptions o;
    o.minLength = 30;
    EXPECT_TRUE(sa::FindOrfs(letters, o).empty());
    o.circular = true;
    std::vector<sa::Orf> found = sa::FindOrfs(letters, o);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(sa::OrfLocation(found[0], letters.size()), "join(46..66,1..15)");
    EXPECT_EQ(found[0].frame, 1);  // (46 - 1) mod 3 + 1
    // 36 letters make 12 codons; the stop is not counted.
    EXPECT_EQ(found[0].AminoAcids(), 11u);
    EXPECT_EQ(sa::OrfTranslation(found[0], letters, 1), "MKKKKKKKKKK");
    EXPECT_EQ(sa::OrfLetters(found[0], letters), orf);

    // The same ORF on the lower strand of a linear sequence.
    const std::string lower = "CC" + ReverseComplement(orf) + "CCCC";
    found = sa::FindOrfs(lower, sa::OrfOptions{30});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(sa::OrfLocation(found[0], lower.size()), "complement(3..38)");
    EXPECT_EQ(found[0].frame, -(4 % 3 + 1));  // its start 4 letters from the end
    // On the lower strand the start is the upper end of the range.
    EXPECT_EQ(found[0].StartLetter(lower.size()), 38u);
    EXPECT_EQ(sa::OrfTranslation(found[0], lower, 1), "MKKKKKKKKKK");

    // A codon with N neither stops nor starts an ORF; it reads as X.
    const std::string withN = "ATG" + std::string("AAAAAATANAAAAAAAAAAAAAAAAAAAAA") + "TAA";
    found = sa::FindOrfs(withN, sa::OrfOptions{30});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(sa::OrfTranslation(found[0], withN, 1), "MKKXKKKKKKK");
    EXPECT_TRUE(sa::FindOrfs("NTG" + std::string(30, 'A') + "TAA", sa::OrfOptions{30}).empty());
}

TEST(Orfs, MinimumLengthNestedStartsAndCodes)
{
    // Two starts sharing a stop: the longer alone, both with "Nested".
    const std::string letters = "ATGAAAATGAAAAAAAAAAAATAG";
    sa::OrfOptions o;
    o.minLength = 12;
    ASSERT_EQ(sa::FindOrfs(letters, o).size(), 1u);
    EXPECT_EQ(sa::FindOrfs(letters, o)[0].length, 24u);
    o.nested = true;
    EXPECT_EQ(sa::FindOrfs(letters, o).size(), 2u);
    o.minLength = 25;
    EXPECT_TRUE(sa::FindOrfs(letters, o).empty());
    // TTG starts only with the alternative starts of code 11.
    const std::string ttg = "TTGAAAAAAAAATAA";
    sa::OrfOptions alt{12};
    alt.table = 11;
    EXPECT_TRUE(sa::FindOrfs(ttg, alt).empty());
    alt.alternativeStarts = true;
    EXPECT_EQ(sa::FindOrfs(ttg, alt).size(), 1u);
    // TGA stops in code 1 and codes W in code 4.
    sa::OrfOptions standard{9};
    // ATG AAA TGA: code 1 stops after 9 letters, while code 4 reads on to the TAA, for 15 letters.
    ASSERT_EQ(sa::FindOrfs("ATGAAATGAAAATAA", standard).size(), 1u);
    EXPECT_EQ(sa::FindOrfs("ATGAAATGAAAATAA", standard)[0].length, 9u);
    sa::OrfOptions mito{9, 4};
    ASSERT_EQ(sa::FindOrfs("ATGAAATGAAAATAA", mito).size(), 1u);
    EXPECT_EQ(sa::FindOrfs("ATGAAATGAAAATAA", mito)[0].length, 15u);
    EXPECT_EQ(sa::OrfTranslation(sa::FindOrfs("ATGAAATGAAAATAA", mito)[0], "ATGAAATGAAAATAA", 4), "MKWK");
    EXPECT_EQ(sa::GeneticCodeNumbers().size(), 27u);
    // An unknown code number gives no ORFs.
    EXPECT_TRUE(sa::FindOrfs(letters, sa::OrfOptions{12, 7}).empty()) << "7 is no code";
}

// The entry's code is a transl_table number only when every CDS gives the same one. A
// disagreement, a CDS without the qualifier, no CDS at all, or an unknown number such as 7 gives
// 1.
TEST(Orfs, TheCodeTheEntrysCdsFeaturesAgreeOn)
{
    // Builds an EMBL-style unit with one CDS per element; an empty string makes a CDS without
    // transl_table.
    auto entry = [](std::vector<std::string> tables) {
        seq::SeqUnit unit;
        unit.Type = seq::Kind::Embl;
        unit.Info.push_back("FH   Key             Location/Qualifiers");
        for (const std::string& t : tables) {
            unit.Info.push_back("FT   CDS             1..30");
            if (!t.empty())
                unit.Info.push_back("FT                   /transl_table=" + t);
        }
        unit.Info.push_back("SQ   Sequence 30 BP;");
        return unit;
    };
    EXPECT_EQ(sa::EntryGeneticCode(entry({"11", "11"})), 11);
    EXPECT_EQ(sa::EntryGeneticCode(entry({"11", "4"})), 1);
    EXPECT_EQ(sa::EntryGeneticCode(entry({"11", ""})), 1);
    EXPECT_EQ(sa::EntryGeneticCode(entry({})), 1);
    EXPECT_EQ(sa::EntryGeneticCode(entry({"7"})), 1);
}
