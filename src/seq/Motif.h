// Motifs of base codes, searched in a sequence's letters on both strands.
//
// A motif is written in the codes A, C, G, T, U (read as T) and the IUPAC
// codes N, R, Y, K, M, S, W, B, D, H, V, in either case; blanks and tabs in it
// are ignored. Each code stands for a set of bases, and so does each sequence
// letter: A, C, G, T (and U) one base each, N all four, an IUPAC letter of a
// record that keeps them the bases it names. A code matches a letter when
// the letter's set lies within the code's set, so motif R (A or G) matches A,
// G and R, motif N matches every letter, a sequence letter N, which may be
// any base, matches only motif N, and a letter R matches R, D, V or N.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace seq {

// Sets of bases as bits: A 1, C 2, G 4, T 8.
using BaseSet = std::uint8_t;

// The set a motif code stands for, 0 for a character that is no code.
BaseSet MotifCodeSet(unsigned char code);

struct Motif {
    std::vector<BaseSet> shown;    // the codes' sets, first to last
    std::vector<BaseSet> reverse;  // the sets of the motif's reverse complement
    std::size_t size() const { return shown.size(); }
};

struct MotifParse {
    std::optional<Motif> motif;  // set when the text is a motif
    // Where the text is no motif: the byte offset of the first character that
    // is no code, or npos when the text holds no code at all.
    std::size_t badAt = npos;
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
};

MotifParse ParseMotif(std::string_view text);

enum class Strand { Shown, Reverse, Both };
enum class Direction { Next, Previous };

struct MotifMatch {
    std::size_t first = 0;   // 0-based index of its first letter
    std::size_t length = 0;
    Strand strand = Strand::Shown;  // Both when the letters match the motif and its reverse complement
    bool wrapped = false;    // found only after passing the end (Next) or the start (Previous)
};

// True when `motif` (on the shown strand, or its reverse complement) matches
// the letters of `letters` from index `at` on.
bool MatchesAt(std::string_view letters, std::size_t at, const std::vector<BaseSet>& sets);

// The match that comes next from letter index `from` in `direction`:
// Next finds the first match beginning at `from` or later, Previous the last
// one beginning before `from`; either goes on from the other end when it
// finds none, and says so. Nothing when the motif matches nowhere.
std::optional<MotifMatch> FindMotif(std::string_view letters, const Motif& motif, std::size_t from,
                                    Direction direction);

}  // namespace seq
