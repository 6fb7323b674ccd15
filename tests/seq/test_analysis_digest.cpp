// Digests of one, two and three enzymes, linear and circular.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "seq/analysis/Digest.h"
#include "seq/analysis/Enzymes.h"
#include "seq/analysis/SiteSearch.h"

namespace sa = seq::analysis;

namespace {

// A fragment reduced to comparable values: the 1-based start and end, the length, and the enzymes
// at each cut joined by commas, empty at a linear end.
struct Piece {
    std::size_t start, end, length;
    std::string left, right;
    bool operator==(const Piece& o) const
    {
        return start == o.start && end == o.end && length == o.length && left == o.left && right == o.right;
    }
};

std::ostream& operator<<(std::ostream& os, const Piece& p)
{
    return os << p.start << ".." << p.end << " (" << p.length << ") " << p.left << "|" << p.right;
}

std::string Names(const std::vector<const sa::Enzyme*>& enzymes)
{
    std::string out;
    for (const sa::Enzyme* e : enzymes)
        out += (out.empty() ? "" : ",") + std::string(e->name);
    return out;
}

std::vector<Piece> DigestOf(const std::vector<std::string>& names, const std::string& letters, bool circular)
{
    std::vector<const sa::Enzyme*> enzymes;
    for (const std::string& n : names)
        enzymes.push_back(sa::FindEnzyme(n));
    // Sites are found in circular or linear mode and passed to Digest with the sequence length.
    const std::vector<sa::Fragment> fragments =
        sa::Digest(sa::SiteSearch(enzymes).Run(letters, {circular, false, nullptr}), letters.size(), circular);
    std::vector<Piece> out;
    std::size_t total = 0;
    for (const sa::Fragment& f : fragments) {
        out.push_back({f.start, f.end, f.length, Names(f.left), Names(f.right)});
        total += f.length;
    }
    // The lengths must add up to the sequence on a circle too, where a wrapped fragment such as
    // 41..10 counts 35 + 10 = 45.
    EXPECT_EQ(total, letters.size()) << "the fragments add up to the sequence";
    return out;
}

// EcoRI cuts before 11 and 41, BamHI before 26, HindIII before 56 (of 75).
const std::string kLetters = std::string(9, 'T') + "GAATTC" + std::string(9, 'T') + "GGATCC" + std::string(9, 'T')
                             + "GAATTC" + std::string(9, 'T') + "AAGCTT" + std::string(15, 'T');

}  // namespace

TEST(Digest, LinearAndCircularWithOneTwoAndThreeEnzymes)
{
    ASSERT_EQ(kLetters.size(), 75u);
    const struct {
        std::vector<std::string> enzymes;
        bool circular;
        std::vector<Piece> fragments;
    } cases[] = {
        {{"EcoRI"}, false, {{1, 10, 10, "", "EcoRI"}, {11, 40, 30, "EcoRI", "EcoRI"}, {41, 75, 35, "EcoRI", ""}}},
        {{"EcoRI"}, true, {{11, 40, 30, "EcoRI", "EcoRI"}, {41, 10, 45, "EcoRI", "EcoRI"}}},
        {{"BamHI"}, false, {{1, 25, 25, "", "BamHI"}, {26, 75, 50, "BamHI", ""}}},
        // Cut once, a circle is one fragment of full length from the cut.
        {{"BamHI"}, true, {{26, 25, 75, "BamHI", "BamHI"}}},
        {{"EcoRI", "BamHI"},
         false,
         {{1, 10, 10, "", "EcoRI"}, {11, 25, 15, "EcoRI", "BamHI"}, {26, 40, 15, "BamHI", "EcoRI"}, {41, 75, 35, "EcoRI", ""}}},
        {{"HindIII", "EcoRI", "BamHI"},
         true,
         {{11, 25, 15, "EcoRI", "BamHI"},
          {26, 40, 15, "BamHI", "EcoRI"},
          {41, 55, 15, "EcoRI", "HindIII"},
          {56, 10, 30, "HindIII", "EcoRI"}}},
        {{"HindIII", "EcoRI", "BamHI"},
         false,
         {{1, 10, 10, "", "EcoRI"},
          {11, 25, 15, "EcoRI", "BamHI"},
          {26, 40, 15, "BamHI", "EcoRI"},
          {41, 55, 15, "EcoRI", "HindIII"},
          {56, 75, 20, "HindIII", ""}}},
        // No cut: the whole sequence.
        {{"NotI"}, false, {{1, 75, 75, "", ""}}},
        {{"NotI"}, true, {{1, 75, 75, "", ""}}},
        // Two enzymes cutting at the same letter share the end.
        {{"BamHI", "BstYI"}, false, {{1, 25, 25, "", "BamHI,BstYI"}, {26, 75, 50, "BamHI,BstYI", ""}}},
    };
    for (const auto& c : cases) {
        std::string label;
        for (const std::string& e : c.enzymes)
            label += e + " ";
        EXPECT_EQ(DigestOf(c.enzymes, kLetters, c.circular), c.fragments) << label << (c.circular ? "circular" : "linear");
    }
}

// EcoRI's site G^AATTC is split here: the G is the last letter, 26, and AATTC is letters 1..5. The
// cut falls after the G, so the one fragment runs 1..26.
TEST(Digest, ACircleCutAtLetterOneEndsAtItsLastLetter)
{
    // EcoRI across the origin, cutting before letter 1.
    const std::string letters = "AATTC" + std::string(20, 'T') + "G";
    const std::vector<Piece> pieces = DigestOf({"EcoRI"}, letters, true);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0], (Piece{1, 26, 26, "EcoRI", "EcoRI"}));
}
