// What a run of sequence letters holds: its bases and their translation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace seq {

// The sequence letters of a text by base: a, c, g, t, n in either case;
// every other character counts for nothing.
struct BaseCounts {
    std::size_t a = 0, c = 0, g = 0, t = 0, n = 0;

    std::size_t Letters() const { return a + c + g + t + n; }
    std::size_t Gc() const { return g + c; }
    // The bases known: N, which may be any of them, is left out.
    std::size_t Known() const { return a + c + g + t; }
    BaseCounts& operator+=(const BaseCounts& o);
    BaseCounts& operator-=(const BaseCounts& o);
};

BaseCounts CountBases(std::string_view text);
// The same over UTF-16 text as widgets hold it: a character beyond ASCII is
// no letter.
BaseCounts CountBases(std::u16string_view text);

// G and C in percent of the known bases (A, C, G, T); negative when there
// are none.
double GcPercent(const BaseCounts& counts);
// The same from the number of G and C and of known bases.
double GcPercent(std::uint64_t gc, std::uint64_t known);

// The translation of `letters` in frame 1, from its first letter, by the
// genetic code `aminoAcids`, the amino acid of each of the 64 codons in the
// order TTT, TTC, TTA, TTG, TCT, ... (the bases of each position in the
// order T, C, A, G), as the NCBI tables list them: one amino-acid letter per
// codon, "*" for a stop codon, and for a codon holding N or another IUPAC
// letter the amino acid that every base it may stand for gives (GCN is A),
// else "X"; "X" too for a codon with a character that is no nucleotide
// letter and for an incomplete codon at the end. The standard code's
// translation is features/GeneticCode's Translate(letters).
std::string Translate(std::string_view letters, std::string_view aminoAcids);

// The amino acid of one codon by the code `aminoAcids` (as for Translate),
// its letters any IUPAC nucleotide letters in either case: the one every
// reading of them gives, else 'X'. 'X' for a character that is no letter.
char TranslateCodon(std::string_view codon, std::string_view aminoAcids);

// The place of a codon in that order (0 to 63), or -1 when one of its three
// letters is no base.
int CodonIndex(std::string_view codon);

}  // namespace seq
