// The NCBI genetic codes, by their /transl_table number.
#pragma once

#include <string>
#include <string_view>

namespace seq::features {

struct GeneticCode {
    int id = 0;
    // The amino acid of each codon and whether it may start a protein ('M')
    // or stop one ('*'), both in the order TTT, TTC, TTA, TTG, TCT, ...
    std::string_view aminoAcids;
    std::string_view starts;

    bool IsStart(int codon) const { return codon >= 0 && starts[static_cast<std::size_t>(codon)] == 'M'; }
    // A stop codon; in the codes where a codon is both a stop and an amino
    // acid (27, 28, 31) it stops only at the end.
    bool IsStop(int codon) const
    {
        return codon >= 0
               && (aminoAcids[static_cast<std::size_t>(codon)] == '*' || starts[static_cast<std::size_t>(codon)] == '*');
    }
    // The amino acid of a codon whose letters may stand for several bases
    // (the IUPAC letters R, Y, K, M, S, W, B, D, H, V, N; U as T) or be
    // missing (a codon of fewer than three letters, as a CDS's incomplete
    // last one): the amino acid when every reading gives the same one,
    // else 'X'.
    char AminoAcidOf(std::string_view codon) const;
};

// The code numbered `id` (1 to 6, 9 to 16, 21 to 33); none for a number
// the NCBI tables do not define.
const GeneticCode* FindGeneticCode(int id);

}  // namespace seq::features

namespace seq {

// The translation of `letters` in frame 1, from its first letter, by the
// standard genetic code: one amino-acid letter per codon, "*" for a stop
// codon, and for a codon holding N or another IUPAC letter the amino acid
// that every base it may stand for gives (GCN is A), else "X"; "X" too for a
// codon with a character that is no nucleotide letter and for an incomplete
// codon at the end.
std::string Translate(std::string_view letters);

}  // namespace seq
