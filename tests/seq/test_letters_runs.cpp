// The letter rule on long runs: whole upper-case lines take a fast path and
// everything else the tables, so the two must agree wherever a line changes
// from one kind of text to the other (and across the block sizes inside).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "seq/Letters.h"

namespace {

// The rule written out byte by byte.
std::string Expected(const std::string& text, int mode)
{
    std::string out;
    for (char ch : text) {
        char u = ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 32) : ch;
        const char* bases = "ACGTN";
        const char* complements = "TGCAN";
        for (int i = 0; i < 5; ++i)
            if (u == bases[i])
                out.push_back(mode == 1 ? complements[i] : bases[i]);
    }
    return out;
}

TEST(LetterRuns, AgreeWithTheRuleForEveryMixAndLength)
{
    // Alphabets from plain FASTA letters to EMBL-style lines and noise.
    const std::string alphabets[] = {"ACGT", "ACGTN", "acgtn 0123456789", "ACGTacgtNn-*. U\r\t", "ACGTACGTACGTACGTx"};
    std::uint64_t state = 12345;
    auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<unsigned>(state >> 33);
    };
    for (const std::string& alphabet : alphabets) {
        for (std::size_t length : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 33u, 60u, 100u, 1023u, 1024u, 1025u, 5000u}) {
            std::string text;
            for (std::size_t i = 0; i < length; ++i)
                text.push_back(alphabet[next() % alphabet.size()]);
            for (int mode : {0, 1}) {
                std::string out = "NN";
                seq::AppendClean(out, text, static_cast<std::int16_t>(mode));
                ASSERT_EQ(out, "NN" + Expected(text, mode)) << "alphabet '" << alphabet << "' length " << length;
            }
        }
    }
}

// The IUPAC set written out byte by byte.
std::string ExpectedIupac(const std::string& text, int mode)
{
    std::string out;
    const std::string letters = "ACGTURYKMSWBDHVN";
    const std::string complements = "TGCAAYRMKSWVHDBN";
    for (char ch : text) {
        const char u = ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 32) : ch;
        const std::size_t i = letters.find(u);
        if (u != 0 && i != std::string::npos)
            out.push_back(mode == 1 ? complements[i] : letters[i]);
    }
    return out;
}

TEST(LetterRuns, TheIupacSetAgreesWithItsRuleAndCountsTheSameLeftOut)
{
    // Runs of bases with ambiguity codes among them, as in annotated records.
    const std::string alphabets[] = {"ACGTACGTACGTR", "acgtnrykmswbdhvu 0123456789", "ACGTRYacgtry-*.x\r"};
    std::uint64_t state = 99;
    auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<unsigned>(state >> 33);
    };
    for (const std::string& alphabet : alphabets) {
        for (std::size_t length : {1u, 15u, 16u, 17u, 33u, 100u, 1025u, 5000u}) {
            std::string text;
            for (std::size_t i = 0; i < length; ++i)
                text.push_back(alphabet[next() % alphabet.size()]);
            for (int mode : {0, 1}) {
                seq::LeftOut leftOut;
                std::string out = "NN";
                seq::AppendClean(out, text, static_cast<std::int16_t>(mode), &leftOut, seq::LetterSet::Iupac);
                ASSERT_EQ(out, "NN" + ExpectedIupac(text, mode)) << "alphabet '" << alphabet << "' length " << length;
                std::uint64_t others = 0;
                for (char c : text)
                    others += static_cast<unsigned char>(c) > 32 && (c < '0' || c > '9') && ExpectedIupac(std::string(1, c), 0).empty();
                EXPECT_EQ(leftOut.total, others);
            }
            std::string room(text.size(), '\0');
            const std::size_t n = seq::CleanInto(room.data(), text, nullptr, seq::LetterSet::Iupac);
            EXPECT_EQ(room.substr(0, n), ExpectedIupac(text, 0));
        }
    }
}

TEST(LetterRuns, ALongPlainRunThenOneOtherByte)
{
    // The byte that ends the fast path at each position of a 16-byte group.
    for (std::size_t at = 0; at < 40; ++at) {
        std::string text(40, 'G');
        text[at] = 'a';
        EXPECT_EQ(seq::CleanSequence(text, 0), std::string(at, 'G') + "A" + std::string(39 - at, 'G'));
        text[at] = '7';
        EXPECT_EQ(seq::CleanSequence(text, 0), std::string(39, 'G'));
    }
}

}  // namespace
