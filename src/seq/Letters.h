// The letter rule every stored sequence passes through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "seq/LeftOut.h"
#include "seq/LetterSet.h"

namespace seq {

// Upper-cases `text` and keeps only A, C, G, T and N, in order. With mode 1
// each kept base is complemented in place (A<->T, C<->G, N stays); nothing is
// reversed.
std::string CleanSequence(std::string_view text, std::int16_t mode);

// The same in a letter set: LetterSet::Iupac keeps every IUPAC nucleotide
// letter, upper-cased, and mode 1 complements each (A<->T, C<->G, U->A,
// R<->Y, K<->M, B<->V, D<->H; S, W and N stay).
std::string CleanSequence(std::string_view text, std::int16_t mode, LetterSet set);

// Appends CleanSequence(text, mode, set) to `out` without a temporary. With
// `leftOut`, also counts what was dropped other than digits and blanks.
void AppendClean(std::string& out, std::string_view text, std::int16_t mode, LeftOut* leftOut = nullptr,
                 LetterSet set = LetterSet::Plain);

// Writes CleanSequence(text, 0, set) to `out`, which has room for
// text.size() bytes, and returns how many letters it wrote.
std::size_t CleanInto(char* out, std::string_view text, LeftOut* leftOut = nullptr, LetterSet set = LetterSet::Plain);

// The number of letters CleanSequence(text, 0, set) would keep.
std::size_t CountLetters(std::string_view text, LetterSet set = LetterSet::Plain);

// True for a letter the set keeps: a, c, g, t, n in either case, and in the
// IUPAC set u, r, y, k, m, s, w, b, d, h, v too.
bool IsSequenceLetter(unsigned char c, LetterSet set = LetterSet::Plain);

// The reverse complement of letters already kept by a letter set: each IUPAC
// letter complemented (A C G T N as the letter rule complements them), the
// order reversed; any other byte is dropped.
std::string ReverseComplement(std::string_view letters);

}  // namespace seq
